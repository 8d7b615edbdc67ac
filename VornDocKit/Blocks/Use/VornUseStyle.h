#pragma once
// The dependency card's display decisions: one row per dependency whose name is not blank (trimmed,
// numbered over the rows kept), its trimmed version or none, its feature names trimmed with the blank
// ones dropped and repeats kept, the count sentence and the card's spoken label.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornCrateDep {
    QString name;
    std::optional<QString> version;
    QStringList features;
    friend bool operator==(const VornCrateDep&, const VornCrateDep&) = default;
};

struct VornUseRow {
    int index = 0;
    QString name;
    std::optional<QString> version;
    QStringList features;
    int id() const { return index; }
    friend bool operator==(const VornUseRow&, const VornUseRow&) = default;
};

struct VornUseStyle {
    QList<VornUseRow> rows;
    bool isEmpty = true;
    QString countSentence;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Dependencies"); }
    static QString emptyCountSentence() { return QStringLiteral("No crates"); }
    static QString emptyDetail() { return QStringLiteral("no crates declared"); }
    static QString glyph() { return QStringLiteral("package"); }
    static QString headSymbol() { return QStringLiteral("shippingbox"); }

    static std::optional<QString> version(const std::optional<QString>& text);
    static QStringList features(const QStringList& names);
    static QString countSentenceOf(qsizetype count);
    static VornUseStyle resolve(const QList<VornCrateDep>& crates);

    friend bool operator==(const VornUseStyle&, const VornUseStyle&) = default;
};

namespace VornUseMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double rowSpacing = 8;
inline constexpr double rowTextSpacing = 3;
inline constexpr double nameSpacing = 6;
inline constexpr double pillSpacing = 4;
inline constexpr double pillPaddingHorizontal = 6;
inline constexpr double pillPaddingVertical = 2;
inline constexpr double pillCornerRadius = 4;
inline constexpr double pillTintAlpha = 0.14;
inline constexpr double cornerRadius = 8;
}  // namespace VornUseMetrics

}  // namespace VornDocKit
