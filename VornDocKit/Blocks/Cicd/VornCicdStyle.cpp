/*
 * Resolves the card's raw provider and properties into one finished style, where the label, count
 * and empty flag all follow from the provider and rows set first.
 */
#include "VornDocKit/Blocks/Cicd/VornCicdStyle.h"

namespace VornDocKit {

VornCicdStyle VornCicdStyle::resolve(const std::optional<QString>& provider, const QList<VornDocLedgerProperty>& properties)
{
    VornCicdStyle style;
    // Shown as authored: no list of known providers, no display names.
    style.provider = providerOf(provider);
    style.providerLabel = style.provider.value_or(fallbackProvider());
    style.usesFallbackProvider = !style.provider;
    style.rows = VornDocLedgerRow::rows(properties);
    style.settingCount = style.rows.size();
    style.countSentence = countSentenceOf(style.settingCount);
    style.isEmpty = !style.provider && style.rows.isEmpty();
    // Only the count is lowercased, so a provider keeps the case it was written in.
    style.accessibilityLabel = (style.provider ? title() + QStringLiteral(", ") + *style.provider : title()) +
                               VornDocCardWords::spokenSeparator() + style.countSentence.toLower();
    return style;
}

} // namespace VornDocKit
