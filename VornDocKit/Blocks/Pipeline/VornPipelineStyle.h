#pragma once
// The pipeline's display decisions: how many steps, whether there is anything to draw, which captions
// show and where the arrows go, and the one sentence a reader hears for the whole flow.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornPipelineStep {
    QString label;
    std::optional<QString> description;
    friend bool operator==(const VornPipelineStep&, const VornPipelineStep&) = default;
};

struct VornPipelineStyle {
    qsizetype count = 0;
    bool isEmpty = true;
    QString accessibilityLabel;

    static VornPipelineStyle resolve(const QList<VornPipelineStep>& steps);
    // "Pipeline: Parse, then Resolve, then Render"; the labels as held, blank ones included; no steps
    // give the empty text.
    static QString label(const QList<VornPipelineStep>& steps);
    // A caption shows unless it is absent or only spaces and tabs (a line break counts as text).
    static bool showsDescription(const VornPipelineStep& step);
    bool showsArrow(qsizetype after) const { return after >= 0 && after < count - 1; }

    friend bool operator==(const VornPipelineStyle&, const VornPipelineStyle&) = default;
};

namespace VornPipelineMetrics {
inline constexpr double chipPadding = 12;
inline constexpr double chipCornerRadius = 8;
inline constexpr double chipSpacing = 4;
inline constexpr double arrowPaddingHorizontal = 8;
inline constexpr double rowPaddingVertical = 2;
inline constexpr double fillAlpha = 0.12;
inline constexpr double strokeWidth = 1;
}  // namespace VornPipelineMetrics

}  // namespace VornDocKit
