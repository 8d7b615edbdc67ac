#include "VornDocKit/Blocks/Schema/VornSchemaStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

VornSchemaStyle VornSchemaStyle::resolve(const std::optional<QString>& name, const QList<VornModelField>& fields)
{
    VornSchemaStyle style;
    style.rows = VornModelRow::rows(fields, defaultFieldType());
    style.name = VornDocCardWords::present(name).value_or(defaultName());
    style.fieldCount = int(style.rows.size());
    style.isEmpty = style.fieldCount == 0;
    style.fieldCountLabel = VornDocCardWords::countSentence(style.fieldCount, QStringLiteral("field"), QStringLiteral("fields"));
    style.accessibilityLabel = style.name + u' ' + tag() + VornDocCardWords::spokenSeparator() + style.fieldCountLabel.toLower();
    return style;
}

}  // namespace VornDocKit
