#pragma once
// The crates card's display decisions: one row per named crate, trimmed, with its source or none and its
// feature words split at white space, the count sentence and the card's spoken label.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornDocKit {

struct VornCrateEntry {
    QString name;
    std::optional<QString> source;
    std::optional<QString> features;
    friend bool operator==(const VornCrateEntry&, const VornCrateEntry&) = default;
};

struct VornCratesRow {
    std::int64_t index = 0;
    QString name;
    std::optional<QString> source;
    QStringList features;
    std::int64_t id() const { return index; }
    friend bool operator==(const VornCratesRow&, const VornCratesRow&) = default;
};

struct VornCratesStyle {
    QList<VornCratesRow> rows;
    bool isEmpty = true;
    QString countSentence;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Crates"); }
    static QString emptyCountSentence() { return QStringLiteral("No crates"); }
    static QString emptyDetail() { return QStringLiteral("no crates declared"); }
    static QString glyph() { return QStringLiteral("package"); }
    static QString headSymbol() { return QStringLiteral("shippingbox"); }

    static std::optional<QString> source(const std::optional<QString>& text);
    // Every white-space character separates; commas do not.
    static QStringList features(const std::optional<QString>& text);
    static QString countSentenceOf(qsizetype count);
    static VornCratesStyle resolve(const QList<VornCrateEntry>& entries);

    friend bool operator==(const VornCratesStyle&, const VornCratesStyle&) = default;
};

namespace VornCratesMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double rowSpacing = 8;
inline constexpr double rowTextSpacing = 3;
inline constexpr double pillSpacing = 4;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
inline constexpr double cornerRadius = 8;
} // namespace VornCratesMetrics

} // namespace VornDocKit
