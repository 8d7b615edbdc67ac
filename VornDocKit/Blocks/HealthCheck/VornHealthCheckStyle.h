#pragma once
// The health check card's display decisions: the trimmed path for the head, method and the three timings
// as chips in that order (verbatim, no duration parsed), the empty arm and the one sentence it reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <optional>

namespace VornDocKit {

using VornHealthCheckChip = VornDocFactChip;

struct VornHealthCheckStyle {
    std::optional<QString> path;
    QList<VornHealthCheckChip> chips;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Health Check"); }
    static QString glyph() { return QStringLiteral("shield"); }
    static QString headSymbol() { return QStringLiteral("shield"); }
    static QString emptyDetail() { return QStringLiteral("no path, no timings"); }
    static const QStringList& chipOrder();

    static std::optional<QString> value(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

    static VornHealthCheckStyle resolve(const std::optional<QString>& path, const std::optional<QString>& method,
                                        const std::optional<QString>& grace, const std::optional<QString>& interval,
                                        const std::optional<QString>& timeout);

    friend bool operator==(const VornHealthCheckStyle&, const VornHealthCheckStyle&) = default;
};

namespace VornHealthCheckMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
} // namespace VornHealthCheckMetrics

} // namespace VornDocKit
