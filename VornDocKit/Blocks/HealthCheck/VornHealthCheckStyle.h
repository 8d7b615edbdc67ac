#pragma once
// The health check card's display decisions: the trimmed path for the head, method and the three timings
// as chips in that order (verbatim, no duration parsed), the empty arm and the one sentence it reads as.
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
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 7;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipCornerRadius = 5;
inline constexpr double chipTintAlpha = 0.12;
} // namespace VornHealthCheckMetrics

} // namespace VornDocKit
