#pragma once
// The style card's display decisions: one row per authored override whose key and value are not blank
// (trimmed, a repeated key kept as its own row), the swatch of every value that reads as a hex colour
// (#rgb, #rrggbb or #rrggbbaa, alpha last), the count sentence and the card's spoken label. The card
// lists what a document asks for; the theme is what applies it.
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornStyleProperty {
    QString key;
    QString value;
    friend bool operator==(const VornStyleProperty&, const VornStyleProperty&) = default;
};

struct VornStyleColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;
    QColor color() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(opacity)); }
    friend bool operator==(const VornStyleColor&, const VornStyleColor&) = default;
};

struct VornStyleRow {
    int index = 0;
    QString key;
    QString value;
    std::optional<VornStyleColor> swatch;
    bool isSwatch() const { return swatch.has_value(); }
    // "0·accent": the position keeps a repeated key's rows apart.
    QString id() const { return QString::number(index) + QChar(0x00B7) + key; }
    friend bool operator==(const VornStyleRow&, const VornStyleRow&) = default;
};

struct VornStyleTable {
    QList<VornStyleRow> rows;
    bool isEmpty = true;
    QString countSentence;
    qsizetype swatchCount = 0;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Style"); }
    static QString purpose() { return QStringLiteral("Presentation overrides"); }
    static QString emptySentence() { return QStringLiteral("No overrides are authored"); }
    static QString noneAuthored() { return QStringLiteral("none authored"); }
    static QString glyph() { return QStringLiteral("palette"); }

    static QList<VornStyleRow> rowsOf(const QList<VornStyleProperty>& properties);
    // A "#" then 3, 6 or 8 ASCII hex digits; three are doubled, and a missing alpha is opaque.
    static std::optional<VornStyleColor> color(const QString& text);
    static QString countSentenceOf(qsizetype count);
    static VornStyleTable resolve(const QList<VornStyleProperty>& properties);

    friend bool operator==(const VornStyleTable&, const VornStyleTable&) = default;
};

namespace VornStyleMetrics {
inline constexpr double spacing = 8;
inline constexpr double rowSpacing = 6;
inline constexpr double keyWidth = 96;
inline constexpr double rowLabelSpacing = 8;
inline constexpr double headSpacing = 6;
inline constexpr double headGlyph = 16;
inline constexpr double swatch = 14;
inline constexpr double swatchRadius = 3;
inline constexpr double cardPadding = 12;
inline constexpr double cardRadius = 8;
}  // namespace VornStyleMetrics

}  // namespace VornDocKit
