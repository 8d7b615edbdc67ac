#pragma once
// The concurrency card's display decisions: type, the two limits and forced HTTPS as chips in that order,
// two to a row, their count, the empty arm and the one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <cstdint>
#include <optional>

namespace VornDocKit {

using VornConcurrencyChip = VornDocFactChip;

struct VornConcurrencyStyle {
    QList<VornConcurrencyChip> chips;
    QList<QList<VornConcurrencyChip>> chipRows;
    qsizetype limitCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Concurrency"); }
    static QString glyph() { return QStringLiteral("zap"); }
    static QString headSymbol() { return QStringLiteral("bolt"); }
    static QString emptyDetail() { return QStringLiteral("no limits declared"); }
    static QString emptyCountSentence() { return QStringLiteral("No limits"); }
    static QString httpsForced() { return QStringLiteral("forced"); }
    static constexpr int chipsPerRow = 2;
    static const QStringList& chipOrder();

    static QString word(const std::optional<QString>& text) { return VornDocCardWords::word(text); }
    static QString numberWord(std::optional<std::uint32_t> number) { return VornDocCardWords::numberWord(number); }
    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("limit"), QStringLiteral("limits"));
    }

    static VornConcurrencyStyle resolve(const std::optional<QString>& concurrencyType, std::optional<std::uint32_t> hardLimit,
                                        std::optional<std::uint32_t> softLimit, bool forceHttps);

    friend bool operator==(const VornConcurrencyStyle&, const VornConcurrencyStyle&) = default;
};

namespace VornConcurrencyMetrics {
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
} // namespace VornConcurrencyMetrics

} // namespace VornDocKit
