#pragma once
// The app deploy card's display decisions: region, scale, domain and memory as chips in that order (a
// scale of 0 is a chip: it says the app is scaled to nothing), the other settings as ledger rows, and the
// one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocFactCardStyle.h"

#include <optional>

namespace VornDocKit {

using VornAppDeployChip = VornDocFactChip;

struct VornAppDeployStyle : VornDocFactCardStyle {
    static QString title() { return QStringLiteral("Deploy"); }
    static QString headSymbol() { return QStringLiteral("cloud"); }
    static QString emptyDetail() { return QStringLiteral("no deploy facts declared"); }
    static const QStringList& chipOrder();

    static VornAppDeployStyle resolve(const std::optional<QString>& region, std::optional<std::uint32_t> scale,
                                      const std::optional<QString>& domain, const std::optional<QString>& memory,
                                      const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornAppDeployStyle&, const VornAppDeployStyle&) = default;
};

namespace VornAppDeployMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = 112;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornAppDeployMetrics

} // namespace VornDocKit
