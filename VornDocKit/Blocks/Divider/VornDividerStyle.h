#pragma once
// The divider's one decision (a plain rule, or a word between two hairlines) and its geometry.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornDividerStyle {
    bool showsLabel = false;
    // Trimmed of spaces and tabs and upper-cased; empty without a label.
    QString text;
    double paddingVertical = 0;

    static VornDividerStyle resolve(const std::optional<QString>& label);

    friend bool operator==(const VornDividerStyle&, const VornDividerStyle&) = default;
};

namespace VornDividerMetrics {
inline constexpr double hairlineHeight = 0.5;
inline constexpr double labelSpacing = 12;
inline constexpr double labelTracking = 0.8;
inline constexpr double labeledPaddingVertical = 8;
inline constexpr double plainPaddingVertical = 4;
} // namespace VornDividerMetrics

} // namespace VornDocKit
