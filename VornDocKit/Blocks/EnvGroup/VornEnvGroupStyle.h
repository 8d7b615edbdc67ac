/*
 * Plain values carry the card from input to display: entries go in, and resolve() hands back a
 * style holding the rows and the strings derived from them. Nothing here draws or keeps state
 * between calls. A style's derived fields agree with each other only when resolve() filled them,
 * since they are separate public members that nothing keeps in step afterwards.
 */
#pragma once
// The environment group card's display decisions: the trimmed tier or the muted "env" chip, one row per
// variable with a name (blank names dropped, their defaults with them) and its default or "—", the counts,
// the empty arm and the label of its head.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <optional>

namespace VornDocKit {

struct VornEnvGroupEntry {
    QString name;
    std::optional<QString> defaultValue;
    friend bool operator==(const VornEnvGroupEntry&, const VornEnvGroupEntry&) = default;
};

struct VornEnvGroupRow {
    // Position among the kept rows, which can be lower than the entry's position in the input
    // list.
    int index = 0;
    QString name;
    // Empty means there is no default: the row then prints the dash, while its spoken label leaves
    // the default out altogether.
    std::optional<QString> defaultValue;

    int id() const { return index; }
    bool hasDefault() const { return defaultValue.has_value(); }
    QString defaultLabel() const;
    // "PORT, default 8080", or the name alone.
    QString accessibilityLabel() const;
    friend bool operator==(const VornEnvGroupRow&, const VornEnvGroupRow&) = default;
};

struct VornEnvGroupStyle {
    std::optional<QString> tier;
    QString tierLabel;
    // Tells the muted fallback from a tier that is really named "env", since tierLabel reads the
    // same for both.
    bool usesFallbackTier = true;
    QList<VornEnvGroupRow> rows;
    int variableCount = 0;
    // Counts the kept rows that have a default, so it never exceeds variableCount.
    int defaultCount = 0;
    QString countSentence;
    // Needs both parts missing: a tier with no variables, or one variable with no tier, is not
    // empty.
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Environment"); }
    static QString headSymbol() { return QStringLiteral("list.bullet"); }
    static QString glyph() { return QStringLiteral("list"); }
    static QString fallbackTier() { return QStringLiteral("env"); }
    static QString absentDefault() { return QStringLiteral("—"); }
    static QString emptyCountSentence() { return QStringLiteral("No variables"); }
    static QString emptyDetail() { return QStringLiteral("no tier, no variables"); }

    static std::optional<QString> tierOf(const std::optional<QString>& tier) { return VornDocCardWords::present(tier); }
    static QList<VornEnvGroupRow> rowsOf(const QList<VornEnvGroupEntry>& entries);
    static QString countSentenceOf(qsizetype count)
    {
        return VornDocCardWords::countSentence(count, QStringLiteral("variable"), QStringLiteral("variables"));
    }

    static VornEnvGroupStyle resolve(const std::optional<QString>& tier, const QList<VornEnvGroupEntry>& entries);

    friend bool operator==(const VornEnvGroupStyle&, const VornEnvGroupStyle&) = default;
};

namespace VornEnvGroupMetrics {
// Apart from the chip's horizontal padding and the column gap, which are set here, these values
// follow the shared card metrics, so a change there moves this card too.
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = 12;
} // namespace VornEnvGroupMetrics

} // namespace VornDocKit
