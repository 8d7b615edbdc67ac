/*
 * Turns the pill's two flags and the theme's border width into one style value, and its enums into
 * words and back. Each reader accepts exactly the words its rawValue writes, case included, and
 * gives none for the rest.
 */
#include "VornDocKit/Blocks/Cta/VornCtaStyle.h"

#include <cmath>

namespace VornDocKit {

VornCtaStyle VornCtaStyle::resolve(bool isPrimary, bool hasIcon, qreal borderWidth)
{
    if (isPrimary) return {Fill::accent, Tint::onAccent, false, 0, hasIcon};
    // The test for NaN comes first because std::max would return a NaN given as its first
    // argument. A border of 3 stays 3, one of 0.5 becomes 1.5.
    const qreal stroke = std::isnan(borderWidth) ? VornCtaMetrics::strokeWidth : std::max(borderWidth, VornCtaMetrics::strokeWidth);
    return {Fill::clear, Tint::accent, true, stroke, hasIcon};
}

QString rawValue(VornCtaStyle::Fill fill) { return fill == VornCtaStyle::Fill::accent ? QStringLiteral("accent") : QStringLiteral("clear"); }

QString rawValue(VornCtaStyle::Tint tint) { return tint == VornCtaStyle::Tint::onAccent ? QStringLiteral("onAccent") : QStringLiteral("accent"); }

std::optional<VornCtaStyle::Fill> ctaFillFromRaw(QStringView raw)
{
    if (raw == u"accent") return VornCtaStyle::Fill::accent;
    if (raw == u"clear") return VornCtaStyle::Fill::clear;
    return std::nullopt;
}

std::optional<VornCtaStyle::Tint> ctaTintFromRaw(QStringView raw)
{
    if (raw == u"onAccent") return VornCtaStyle::Tint::onAccent;
    if (raw == u"accent") return VornCtaStyle::Tint::accent;
    return std::nullopt;
}

} // namespace VornDocKit
