#pragma once
// What the hero image shows in each phase of its load (a pulsing band, the picture, or a missing card),
// whether the missing card carries the alt text, and what the banner reads as. Pure.
#include <QString>

#include <QUrl>

#include <optional>

namespace VornDocKit {

namespace VornHeroImageMetrics {
inline constexpr double cornerRadius = 12;
inline constexpr double placeholderHeight = 220;
inline constexpr double pulseOpacity = 0.5;
inline constexpr double pulseDuration = 1.1;  // seconds, one half of the pulse
inline constexpr double missingSpacing = 6;
} // namespace VornHeroImageMetrics

struct VornHeroImageStyle {
    enum class Phase : quint8 { loading, loaded, missing };

    Phase phase = Phase::loading;
    bool showsMissingCaption = false;
    QString accessibilityLabel;

    static VornHeroImageStyle resolve(Phase phase, const std::optional<QString>& alt);
    // No address: nothing to fetch, the missing card at once.
    static Phase phaseFor(const std::optional<QUrl>& resolved) { return resolved ? Phase::loading : Phase::missing; }
    // The alt as authored when it is not empty (blanks count), else "Hero image".
    static QString accessibilityLabelFor(const std::optional<QString>& alt);

    friend bool operator==(const VornHeroImageStyle&, const VornHeroImageStyle&) = default;
};

QString rawValue(VornHeroImageStyle::Phase phase);
std::optional<VornHeroImageStyle::Phase> heroImagePhaseFromRaw(QStringView raw);
inline constexpr VornHeroImageStyle::Phase allHeroImagePhases[] = {VornHeroImageStyle::Phase::loading, VornHeroImageStyle::Phase::loaded,
                                                                   VornHeroImageStyle::Phase::missing};

} // namespace VornDocKit
