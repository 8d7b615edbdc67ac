/*
 * Reduces the card's optional texts to one plain record of what shows. Missing and blank text are
 * treated alike, and resolve keeps no state, so equal inputs give equal records.
 */
#include "VornDocKit/Blocks/ProductCard/VornProductCardStyle.h"

#include "VornDocKit/Words.h"

#include <algorithm>

namespace VornDocKit {

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text) { return text ? trimSpacesAndTabs(*text).toString() : QString(); }

} // namespace

QString VornProductCardStyle::BadgeTint::name() const { return word ? rawValue(*word) : QStringLiteral("accent"); }

VornProductCardStyle VornProductCardStyle::resolve(const std::optional<QString>& subtitle, const std::optional<QString>& badge,
                                                   const std::optional<QString>& badgeColor, const std::optional<QString>& price,
                                                   const std::optional<QString>& currency, const QString& prose, int featureCount,
                                                   const std::optional<QString>& ctaLabel)
{
    VornProductCardStyle style;
    style.showsSubtitle = !trimmedOrEmpty(subtitle).isEmpty();
    style.showsBadge = !trimmedOrEmpty(badge).isEmpty();
    // The word is read whether or not a badge shows, so the record says what a badge would wear.
    const auto word = VornDocColorWords::named(badgeColor.value_or(QString()));
    // A missing or unknown colour word falls back to the accent.
    style.badgeTint = word ? BadgeTint::of(*word) : BadgeTint::accent();
    style.price = trimmedOrEmpty(price);
    // Reads the trimmed price, and the currency test below reads this flag: " 12 " with "usd" is
    // labelled "12 USD", while a code without a price is kept in the record but not shown.
    style.showsPrice = !style.price.isEmpty();
    style.currency = trimmedOrEmpty(currency).toUpper();
    style.showsCurrency = style.showsPrice && !style.currency.isEmpty();
    // Newlines count as blank here, unlike in the other texts.
    style.showsProse = !trimSpacesTabsAndNewlines(prose).isEmpty();
    // A negative count becomes 0.
    style.featureCount = std::max(featureCount, 0);
    style.showsCta = !trimmedOrEmpty(ctaLabel).isEmpty();
    return style;
}

} // namespace VornDocKit
