#pragma once
// Every display decision of the figure: the phase of its picture (a pulsing placeholder while it
// loads, the picture, or the missing card), whether the caption line shows, and what it reads as.
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornFigureMetrics {
inline constexpr double spacing = 6;
inline constexpr double cornerRadius = 8;
inline constexpr double placeholderHeight = 180;
inline constexpr double pulseOpacity = 0.5;
inline constexpr double pulseDuration = 1.1;  // seconds, one half-cycle
inline constexpr double missingSpacing = 6;
}  // namespace VornFigureMetrics

struct VornFigureStyle {
    enum class Phase { loading, loaded, missing };

    Phase phase = Phase::loading;
    bool showsCaption = false;
    QString accessibilityLabel;

    friend bool operator==(const VornFigureStyle&, const VornFigureStyle&) = default;

    static VornFigureStyle resolve(Phase phase, const std::optional<QString>& caption, const std::optional<QString>& alt);
    // The alt, else the caption, else "Image"; an empty text counts as none.
    static QString accessibilityLabelFor(const std::optional<QString>& alt, const std::optional<QString>& caption);
};

QString rawValue(VornFigureStyle::Phase phase);
std::optional<VornFigureStyle::Phase> figurePhaseFromRaw(QStringView raw);
inline constexpr VornFigureStyle::Phase allFigurePhases[] = {VornFigureStyle::Phase::loading, VornFigureStyle::Phase::loaded,
                                                             VornFigureStyle::Phase::missing};

} // namespace VornDocKit
