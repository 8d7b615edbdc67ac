/*
 * Computes the logo's edge, caption choice and spoken label from the authored alt and size,
 * without touching a widget. resolve() settles the clamped side first, because the clamp flag and
 * the caption choice are both read from it. The phase is carried through and changes nothing else,
 * so a caller may resolve with any phase to learn the size or label.
 */
#include "VornDocKit/Blocks/Logo/VornLogoStyle.h"

namespace VornDocKit {

namespace LogoM = VornLogoMetrics;

double VornLogoStyle::sideFor(std::optional<std::uint32_t> size)
{
    if (!size) return LogoM::defaultSize;
    const double authored = static_cast<double>(*size);
    if (authored <= LogoM::minSize) return LogoM::minSize;
    if (authored > LogoM::maxSize) return LogoM::maxSize;
    return authored;
}

QString VornLogoStyle::accessibilityLabelFor(const std::optional<QString>& alt)
{
    const QString trimmed = alt ? alt->trimmed() : QString();
    return trimmed.isEmpty() ? fallbackLabel : trimmed;
}

VornLogoStyle VornLogoStyle::resolve(Phase phase, const std::optional<QString>& alt, std::optional<std::uint32_t> size)
{
    VornLogoStyle style;
    style.phase = phase;
    style.side = sideFor(size);
    // Compares the result with the request: 8 becomes 24 and counts as clamped, 24 stays 24 and
    // does not, and an absent size never counts.
    style.isClamped = size && style.side != static_cast<double>(*size);
    style.accessibilityLabel = accessibilityLabelFor(alt);
    style.showsMissingCaption = style.side >= LogoM::captionMinSide && alt && !alt->trimmed().isEmpty();
    return style;
}

namespace VornLogoPhases {

QString rawValue(VornLogoStyle::Phase phase)
{
    switch (phase) {
    case VornLogoStyle::Phase::loading: return QStringLiteral("loading");
    case VornLogoStyle::Phase::loaded: return QStringLiteral("loaded");
    case VornLogoStyle::Phase::missing: return QStringLiteral("missing");
    }
    return {};
}

std::optional<VornLogoStyle::Phase> fromRaw(QStringView raw)
{
    for (const VornLogoStyle::Phase phase : all())
        if (raw == rawValue(phase)) return phase;
    return std::nullopt;
}

const QList<VornLogoStyle::Phase>& all()
{
    // fromRaw searches this list, so a phase left out of it could not be read back.
    static const QList<VornLogoStyle::Phase> phases{VornLogoStyle::Phase::loading, VornLogoStyle::Phase::loaded, VornLogoStyle::Phase::missing};
    return phases;
}

} // namespace VornLogoPhases

} // namespace VornDocKit
