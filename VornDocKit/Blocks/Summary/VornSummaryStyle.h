#pragma once
// The summary card's decisions and geometry: the head and body sizes and the body's line spacing of the
// reading look, and whether the dorIdu reading passes run over the body.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>

#include <optional>

namespace VornDocKit {

namespace VornSummaryMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 8;
inline constexpr double cornerRadius = 10;
inline constexpr double fillAlpha = 0.07;
inline constexpr double strokeAlpha = 0.25;
inline constexpr double strokeWidth = 1;
inline constexpr double dorIduTitleSize = 13;
inline constexpr double dorIduBodySize = 13.5;
} // namespace VornSummaryMetrics

struct VornSummaryStyle {
    // None: the subheadline text style.
    std::optional<double> titleSize;
    // None: the kit's body font.
    std::optional<double> bodySize;
    double bodyLineSpacing = 3;
    bool dorIdu = false;

    QFont titleFont() const;
    QFont bodyFont() const;

    static VornSummaryStyle resolve(VornDocReadingStyle reading);

    friend bool operator==(const VornSummaryStyle&, const VornSummaryStyle&) = default;
};

} // namespace VornDocKit
