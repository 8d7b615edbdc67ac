/*
 * Turns a load phase and an optional alt text into the values the banner shows, and phases into
 * words and back.
 */
#include "VornDocKit/Blocks/HeroImage/VornHeroImageStyle.h"

namespace VornDocKit {

VornHeroImageStyle VornHeroImageStyle::resolve(Phase phase, const std::optional<QString>& alt)
{
    // The caption flag follows the alt alone, so it is also true in the loading and loaded phases
    // when there is text.
    return {phase, alt && !alt->isEmpty(), accessibilityLabelFor(alt)};
}

QString VornHeroImageStyle::accessibilityLabelFor(const std::optional<QString>& alt)
{
    return alt && !alt->isEmpty() ? *alt : QStringLiteral("Hero image");
}

QString rawValue(VornHeroImageStyle::Phase phase)
{
    switch (phase) {
    case VornHeroImageStyle::Phase::loading: return QStringLiteral("loading");
    case VornHeroImageStyle::Phase::loaded: return QStringLiteral("loaded");
    case VornHeroImageStyle::Phase::missing: break;
    }
    return QStringLiteral("missing");
}

std::optional<VornHeroImageStyle::Phase> heroImagePhaseFromRaw(QStringView raw)
{
    // Compares against rawValue's own words, so the two directions cannot drift apart.
    for (const auto phase : allHeroImagePhases)
        if (rawValue(phase) == raw) return phase;
    return std::nullopt;
}

} // namespace VornDocKit
