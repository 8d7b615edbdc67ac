#pragma once
// What the manifest cards have in common; each card's own metrics name the ones it uses.
namespace VornDocKit {

namespace VornDocCardMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double chipSpacing = 6;
inline constexpr double chipRowSpacing = 6;
inline constexpr double chipPaddingHorizontal = 7;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipCornerRadius = 5;
inline constexpr double chipTintAlpha = 0.12;
inline constexpr double keyWidth = 96;
inline constexpr double rowSpacing = 6;
inline constexpr double columnSpacing = 8;
} // namespace VornDocCardMetrics

} // namespace VornDocKit
