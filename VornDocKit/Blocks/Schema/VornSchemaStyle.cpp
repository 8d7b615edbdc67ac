#include "VornDocKit/Blocks/Schema/VornSchemaStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

VornSchemaStyle VornSchemaStyle::resolve(const std::optional<QString>& name, const QList<VornModelField>& fields)
{
    VornSchemaStyle style{VornFieldCardStyle::resolve(name, fields, defaultName())};
    // The head names its kind after the name: "Order schema — 4 fields".
    style.accessibilityLabel = style.name + u' ' + tag() + VornDocCardWords::spokenSeparator() + style.fieldCountLabel.toLower();
    return style;
}

}  // namespace VornDocKit
