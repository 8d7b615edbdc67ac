/*
 * Turns an optional name and a field list into the values a field card displays, with the model
 * card supplying only its own fallback name.
 */
#include "VornDocKit/Blocks/Model/VornModelStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

VornFieldCardStyle VornFieldCardStyle::resolve(const std::optional<QString>& name, const QList<VornModelField>& fields,
                                               const QString& fallbackName)
{
    VornFieldCardStyle style;
    style.name = VornDocCardWords::present(name).value_or(fallbackName);
    style.rows = VornModelRow::rows(fields, defaultFieldType());
    // The count and the empty flag come from the resolved rows rather than from the input, so they
    // match what is drawn if some fields yield no row.
    style.fieldCount = int(style.rows.size());
    style.isEmpty = style.rows.isEmpty();
    style.fieldCountLabel = VornDocCardWords::countSentence(style.fieldCount, QStringLiteral("field"), QStringLiteral("fields"));
    style.accessibilityLabel = style.name + VornDocCardWords::spokenSeparator() + style.fieldCountLabel.toLower();
    return style;
}

VornModelStyle VornModelStyle::resolve(const std::optional<QString>& name, const QList<VornModelField>& fields)
{
    // VornModelStyle adds no data members, so the base result fills it completely.
    return {VornFieldCardStyle::resolve(name, fields, defaultName())};
}

} // namespace VornDocKit
