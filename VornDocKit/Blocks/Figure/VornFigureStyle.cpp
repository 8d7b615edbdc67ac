/*
 * Decides how a figure shows and reads from its phase and texts, with no widget involved, so the
 * figure and its gallery page share the same answers. rawValue and figurePhaseFromRaw convert a
 * phase to its word and back.
 */
#include "VornDocKit/Blocks/Figure/VornFigureStyle.h"

namespace VornDocKit {

VornFigureStyle VornFigureStyle::resolve(Phase phase, const std::optional<QString>& caption, const std::optional<QString>& alt)
{
    return {phase, caption && !caption->isEmpty(), accessibilityLabelFor(alt, caption)};
}

QString VornFigureStyle::accessibilityLabelFor(const std::optional<QString>& alt, const std::optional<QString>& caption)
{
    if (alt && !alt->isEmpty()) return *alt;
    if (caption && !caption->isEmpty()) return *caption;
    return QStringLiteral("Image");
}

QString rawValue(VornFigureStyle::Phase phase)
{
    switch (phase) {
    case VornFigureStyle::Phase::loading: return QStringLiteral("loading");
    case VornFigureStyle::Phase::loaded: return QStringLiteral("loaded");
    case VornFigureStyle::Phase::missing: break;
    }
    return QStringLiteral("missing");
}

std::optional<VornFigureStyle::Phase> figurePhaseFromRaw(QStringView raw)
{
    // Compares against rawValue itself, so both directions share one set of words. The match is
    // exact: "loaded" gives a phase, "Loaded" gives none.
    for (const auto phase : allFigurePhases)
        if (raw == rawValue(phase)) return phase;
    return std::nullopt;
}

} // namespace VornDocKit
