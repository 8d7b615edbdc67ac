#pragma once
// What the product card decides before it draws: which of its optional parts show, the badge's tint,
// and the price and currency code as shown (trimmed; the code upper-cased). The title always shows as
// written. Pure.
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornProductCardMetrics {
inline constexpr qreal padding = 16;
inline constexpr qreal contentSpacing = 12;
inline constexpr qreal titleSpacing = 4;
inline constexpr qreal headSpacing = 8;
inline constexpr qreal badgePaddingHorizontal = 10;
inline constexpr qreal badgePaddingVertical = 4;
inline constexpr qreal badgeFillOpacity = 0.15;
inline constexpr qreal priceSpacing = 6;
inline constexpr qreal featureSpacing = 6;
inline constexpr qreal featureMarkSpacing = 8;
inline constexpr qreal ctaPaddingHorizontal = 16;
inline constexpr qreal ctaPaddingVertical = 9;
} // namespace VornProductCardMetrics

struct VornProductCardStyle {
    // The badge's tint: one of the authored colour words, or the theme's accent.
    struct BadgeTint {
        std::optional<VornDocColorWord> word;
        static BadgeTint accent() { return {}; }
        static BadgeTint of(VornDocColorWord colorWord) { return {colorWord}; }
        // The word's raw text, or "accent".
        QString name() const;
        friend bool operator==(const BadgeTint&, const BadgeTint&) = default;
    };

    bool showsSubtitle = false;
    bool showsBadge = false;
    BadgeTint badgeTint;
    bool showsPrice = false;
    QString price;
    bool showsCurrency = false;
    QString currency;
    bool showsProse = false;
    int featureCount = 0;
    bool showsCta = false;

    // The price, then one space and the code when the code shows.
    QString priceLabel() const { return showsCurrency ? price + u' ' + currency : price; }

    static VornProductCardStyle resolve(const std::optional<QString>& subtitle, const std::optional<QString>& badge,
                                        const std::optional<QString>& badgeColor, const std::optional<QString>& price,
                                        const std::optional<QString>& currency, const QString& prose, int featureCount,
                                        const std::optional<QString>& ctaLabel);

    friend bool operator==(const VornProductCardStyle&, const VornProductCardStyle&) = default;
};

} // namespace VornDocKit
