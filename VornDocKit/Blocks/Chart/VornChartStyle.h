#pragma once
// Every display decision of the chart card: the head's word and symbol, the sparkline a chart without a
// scene previews as, which lines show, whether the laid-out scene is drawn, and what the card reads as.
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

namespace VornChartMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double sparklineHeight = 96;
inline constexpr double axisWidth = 1;
inline constexpr double lineWidth = 2;
inline constexpr double barWidthRatio = 0.6;
inline constexpr double barMinimumHeight = 2;
inline constexpr double barCornerRadius = 2;
inline constexpr double barFillOpacity = 0.85;
// Between the head's label and its source.
inline constexpr double headSpacing = 8;
}  // namespace VornChartMetrics

struct VornChartStyle {
    enum class Preview { line, bar };

    QString kind;
    QString label;
    QString symbol;
    Preview preview = Preview::line;
    bool showsSource = false;
    bool showsPeriod = false;
    bool drawsCanvas = false;
    QString accessibilityLabel;

    friend bool operator==(const VornChartStyle&, const VornChartStyle&) = default;

    static VornChartStyle resolve(const QString& kind, const QString& source, const std::optional<QString>& period,
                                  bool hasCanvas);
    // The word with its first character upper-cased.
    static QString headWord(const QString& word);
    static QString symbolFor(const QString& kind);
    static double barCentre(int index, int count, double width);
    // The sparkline's values: the same shape for every chart without a scene.
    static const std::array<double, 8>& sample();
};

QString rawValue(VornChartStyle::Preview preview);
std::optional<VornChartStyle::Preview> chartPreviewFromRaw(QStringView raw);

} // namespace VornDocKit
