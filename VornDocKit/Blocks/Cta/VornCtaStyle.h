#pragma once
// What the call-to-action pill decides before it draws: its ground, the colour of its words and mark,
// whether its edge is stroked and how thick, and whether the trailing mark shows. Pure.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornCtaMetrics {
inline constexpr qreal paddingHorizontal = 20;
inline constexpr qreal paddingVertical = 12;
inline constexpr qreal minWidth = 160;
inline constexpr qreal labelIconSpacing = 6;
inline constexpr qreal strokeWidth = 1.5;
inline constexpr qreal rowPaddingVertical = 8;
} // namespace VornCtaMetrics

struct VornCtaStyle {
    enum class Fill : quint8 { accent, clear };
    enum class Tint : quint8 { onAccent, accent };

    Fill fill = Fill::accent;
    Tint tint = Tint::onAccent;
    bool showsOutline = false;
    qreal strokeWidth = 0;
    bool showsIcon = false;

    // A secondary pill's outline is the theme's border, never thinner than 1.5 (a border that is no
    // number gives 1.5).
    static VornCtaStyle resolve(bool isPrimary, bool hasIcon, qreal borderWidth);

    friend bool operator==(const VornCtaStyle&, const VornCtaStyle&) = default;
};

QString rawValue(VornCtaStyle::Fill fill);
QString rawValue(VornCtaStyle::Tint tint);
std::optional<VornCtaStyle::Fill> ctaFillFromRaw(QStringView raw);
std::optional<VornCtaStyle::Tint> ctaTintFromRaw(QStringView raw);

} // namespace VornDocKit
