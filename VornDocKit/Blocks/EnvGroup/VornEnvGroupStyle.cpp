/*
 * Turns an optional tier and the raw entries into a finished card style. resolve() builds the rows
 * first and takes the counts, the count sentence and the spoken label from them, so the figures
 * match the rows kept and not the entries passed in.
 */
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupStyle.h"

namespace VornDocKit {

QString VornEnvGroupRow::defaultLabel() const { return defaultValue.value_or(VornEnvGroupStyle::absentDefault()); }

QString VornEnvGroupRow::accessibilityLabel() const
{
    return defaultValue ? name + QStringLiteral(", default ") + *defaultValue : name;
}

QList<VornEnvGroupRow> VornEnvGroupStyle::rowsOf(const QList<VornEnvGroupEntry>& entries)
{
    QList<VornEnvGroupRow> rows;
    for (const VornEnvGroupEntry& entry : entries) {
        const QString name = VornDocCardWords::word(entry.name);
        if (name.isEmpty()) continue;
        // The index is the number of rows kept so far, so a dropped entry leaves no gap: blank,
        // PORT, HOST gives PORT 0 and HOST 1.
        rows.append({int(rows.size()), name, VornDocCardWords::present(entry.defaultValue)});
    }
    return rows;
}

VornEnvGroupStyle VornEnvGroupStyle::resolve(const std::optional<QString>& tier, const QList<VornEnvGroupEntry>& entries)
{
    VornEnvGroupStyle style;
    style.tier = tierOf(tier);
    style.rows = rowsOf(entries);
    style.variableCount = int(style.rows.size());
    style.countSentence = countSentenceOf(style.variableCount);
    for (const VornEnvGroupRow& row : std::as_const(style.rows)) style.defaultCount += row.hasDefault() ? 1 : 0;
    style.tierLabel = style.tier.value_or(fallbackTier());
    style.usesFallbackTier = !style.tier;
    style.isEmpty = !style.tier && style.rows.isEmpty();
    // The fallback chip is not spoken: without a tier the label starts with the title alone.
    style.accessibilityLabel = (style.tier ? title() + QStringLiteral(", ") + *style.tier : title()) + VornDocCardWords::spokenSeparator() +
                               style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
