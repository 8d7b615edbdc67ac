#pragma once
// Every display decision of the metric tile, and its geometry. The figure, unit and trend are printed as
// authored; the only numbers read out of them are the ones the trend chip's direction and the gauge need.
#include "Platform/ViewKit/ColorScheme.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornMetricStyle {
    enum class Trend : quint8 { up, down, flat, neutral };
    static constexpr std::array allTrends{Trend::up, Trend::down, Trend::flat, Trend::neutral};

    static QString rawValue(Trend trend);
    // The four raw values exactly.
    static std::optional<Trend> trendFromRaw(const QString& raw);
    // The direction an authored trend text reads: "+…", "up", "up …" rise; "-…", "down", "down …" fall;
    // "flat" and "==" are level; anything else (a typographic minus too) is neutral. Trimmed, case folded.
    static Trend trendFrom(const QString& text);
    static QString symbol(Trend trend);
    // The platform's green, red, gray and accent.
    static QColor tint(Trend trend, Platform::ViewKit::Scheme scheme);

    // The first number in an authored text: commas dropped, then the first run of digits and points
    // (a "-" may open it); none when that run does not read as a number ("--5", "1.2.3", a lone "-").
    static std::optional<double> number(const std::optional<QString>& text);
    // How far the figure lies between floor and ceiling, clamped to 0…1; none without a readable
    // ceiling and figure, or when the ceiling is not above the floor (an absent floor is 0, for a
    // positive ceiling only).
    static std::optional<double> fraction(const QString& value, const std::optional<QString>& minimum,
                                          const std::optional<QString>& maximum);
    // The gauge's own spoken label: "41 percent of the authored maximum".
    static QString gaugeAccessibilityLabel(double fraction);

    std::optional<Trend> trend;
    bool showsUnit = false;
    std::optional<double> gaugeFraction;

    bool showsTrend() const { return trend.has_value(); }
    bool showsGauge() const { return gaugeFraction.has_value(); }

    static VornMetricStyle resolve(const std::optional<QString>& trend, const std::optional<QString>& unit,
                                   const QString& value, const std::optional<QString>& minimum,
                                   const std::optional<QString>& maximum);

    friend bool operator==(const VornMetricStyle&, const VornMetricStyle&) = default;
};

namespace VornMetricMetrics {
inline constexpr double padding = 18;
inline constexpr double cornerRadius = 12;
inline constexpr double spacing = 16;
inline constexpr double textSpacing = 4;
inline constexpr double valueUnitSpacing = 6;
inline constexpr double valueSize = 34;
inline constexpr double valueMinimumScale = 0.6;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 5;
inline constexpr double chipSpacing = 4;
inline constexpr double chipFillAlpha = 0.15;
inline constexpr double gaugeHeight = 6;
inline constexpr double gaugeTopPadding = 10;
inline constexpr double gaugeTrackAlpha = 0.15;
} // namespace VornMetricMetrics

} // namespace VornDocKit
