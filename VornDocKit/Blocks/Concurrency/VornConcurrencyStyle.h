/*
 * Holds the card's resolved state as a value that can be compared, next to its fixed words and
 * sizes. resolve() fills the fields together from the inputs. A default-constructed style is
 * already flagged empty, but its count sentence and spoken label stay blank until resolve() sets
 * them.
 */
#pragma once
// The concurrency card's display decisions: type, the two limits and forced HTTPS as chips in that order,
// two to a row, their count, the empty arm and the one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <cstdint>
#include <optional>

namespace VornDocKit {

using VornConcurrencyChip = VornDocFactChip;

struct VornConcurrencyStyle {
    QList<VornConcurrencyChip> chips;
    // The content of `chips` again, cut for layout: four chips give two rows of two, three give a
    // row of two and a row of one.
    QList<QList<VornConcurrencyChip>> chipRows;
    // Equal to chips.size(), so a fact that draws no chip is not counted.
    qsizetype limitCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Concurrency"); }
    // Heads the filled card, while headSymbol() goes to the placard; the two names are not
    // interchangeable.
    static QString glyph() { return QStringLiteral("zap"); }
    static QString headSymbol() { return QStringLiteral("bolt"); }
    static QString emptyDetail() { return QStringLiteral("no limits declared"); }
    static QString emptyCountSentence() { return QStringLiteral("No limits"); }
    static QString httpsForced() { return QStringLiteral("forced"); }
    // Affects chipRows alone; the count and the spoken label do not depend on it.
    static constexpr int chipsPerRow = 2;
    static const QStringList& chipOrder();

    static QString word(const std::optional<QString>& text) { return VornDocCardWords::word(text); }
    static QString numberWord(std::optional<std::uint32_t> number) { return VornDocCardWords::numberWord(number); }
    // Both forms of the noun go in because the count can be one, as when only a type is given.
    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("limit"), QStringLiteral("limits"));
    }

    static VornConcurrencyStyle resolve(const std::optional<QString>& concurrencyType, std::optional<std::uint32_t> hardLimit,
                                        std::optional<std::uint32_t> softLimit, bool forceHttps);

    friend bool operator==(const VornConcurrencyStyle&, const VornConcurrencyStyle&) = default;
};

namespace VornConcurrencyMetrics {
// These are aliases of the shared card metrics: a change there moves this card too, and a size
// meant for this card alone has to replace its alias here.
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipRowSpacing = VornDocCardMetrics::chipRowSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
} // namespace VornConcurrencyMetrics

} // namespace VornDocKit
