/*
 * Decides what a citation shows and how it is announced, and maps variants to and from their
 * names.
 */
#include "VornDocKit/Blocks/Cite/VornCiteStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

QString rawValue(VornCiteVariant variant)
{
    return variant == VornCiteVariant::chip ? QStringLiteral("chip") : QStringLiteral("definition");
}

// Searches with rawValue(), so the two directions cannot disagree. The match is exact: "Chip"
// gives nullopt.
std::optional<VornCiteVariant> vornCiteVariant(const QString& raw)
{
    for (VornCiteVariant variant : allVornCiteVariants)
        if (rawValue(variant) == raw) return variant;
    return std::nullopt;
}

VornCiteStyle VornCiteStyle::resolve(const QString& key, const QString& formatted, VornCiteVariant variant)
{
    VornCiteStyle style;
    // Trimmed before the emptiness test, so a line of only spaces or newlines also falls back to
    // the key.
    const QString line = trimSpacesTabsAndNewlines(formatted).toString();
    const QString trimmedKey = trimBlanks(key).toString();
    style.text = line.isEmpty() ? trimmedKey : line;
    style.label = trimmedKey.isEmpty() ? QStringLiteral("Reference") : QStringLiteral("Reference ") + trimmedKey;
    style.variant = variant;
    style.draws = variant == VornCiteVariant::chip;
    return style;
}

} // namespace VornDocKit
