#pragma once
// The build card's display decisions: base, runtime and edition as chips in that order, the ledger of the
// other build settings, whether the placard shows inside the card, and the one sentence it reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocFactCardStyle.h"

#include <optional>

namespace VornDocKit {

using VornBuildConfigChip = VornDocFactChip;

struct VornBuildConfigStyle : VornDocFactCardStyle {
    static QString title() { return QStringLiteral("Build"); }
    static QString headSymbol() { return QStringLiteral("shippingbox"); }
    static QString emptyDetail() { return QStringLiteral("no build facts declared"); }
    static const QStringList& chipOrder();

    static VornBuildConfigStyle resolve(const std::optional<QString>& base, const std::optional<QString>& runtime,
                                        const std::optional<QString>& edition, const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornBuildConfigStyle&, const VornBuildConfigStyle&) = default;
};

namespace VornBuildConfigMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = VornDocCardMetrics::keyWidth;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornBuildConfigMetrics

} // namespace VornDocKit
