#pragma once
// The build card's display decisions: base, runtime and edition as chips in that order, the ledger of the
// other build settings, whether the placard shows inside the card, and the one sentence it reads as.
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <optional>

namespace VornDocKit {

using VornBuildConfigChip = VornDocFactChip;

struct VornBuildConfigStyle {
    QList<VornBuildConfigChip> chips;
    QList<VornDocLedgerRow> rows;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Build"); }
    static QString headSymbol() { return QStringLiteral("shippingbox"); }
    static QString emptyDetail() { return QStringLiteral("no build facts declared"); }
    static const QStringList& chipOrder();

    static VornBuildConfigStyle resolve(const std::optional<QString>& base, const std::optional<QString>& runtime,
                                        const std::optional<QString>& edition, const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornBuildConfigStyle&, const VornBuildConfigStyle&) = default;
};

namespace VornBuildConfigMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 12;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 7;
inline constexpr double chipPaddingVertical = 2;
inline constexpr double chipCornerRadius = 5;
inline constexpr double chipTintAlpha = 0.12;
inline constexpr double keyWidth = 96;
inline constexpr double rowSpacing = 6;
inline constexpr double columnSpacing = 8;
} // namespace VornBuildConfigMetrics

} // namespace VornDocKit
