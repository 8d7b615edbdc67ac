#include "VornDocKit/Blocks/Model/VornModelStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

VornModelStyle VornModelStyle::resolve(const std::optional<QString>& name, const QList<VornModelField>& fields)
{
    VornModelStyle style;
    const QString trimmed = VornDocCardWords::word(name);
    style.name = trimmed.isEmpty() ? defaultName() : trimmed;
    style.rows = VornModelRow::rows(fields, defaultFieldType());
    style.fieldCount = int(style.rows.size());
    style.isEmpty = style.rows.isEmpty();
    style.fieldCountLabel = VornDocCardWords::countSentence(style.fieldCount, QStringLiteral("field"), QStringLiteral("fields"));
    style.accessibilityLabel = style.name + VornDocCardWords::spokenSeparator() + style.fieldCountLabel.toLower();
    return style;
}

} // namespace VornDocKit
