#pragma once
// The filter bar's display decisions: one pill per field with its recorded choice (kept only while it
// is still one of the field's options), the footnote naming the data view a host would filter, and the
// wrapping rule the pills are laid out by.
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace VornDocKit {

namespace VornFilterBarMetrics {
inline constexpr qreal spacing = 6;
inline constexpr qreal rowSpacing = 6;
inline constexpr qreal paddingVertical = 4;
inline constexpr qreal pillPaddingHorizontal = 12;
inline constexpr qreal pillPaddingVertical = 6;
inline constexpr qreal pillLabelSpacing = 4;
inline constexpr qreal chevronGlyphSize = 10;
inline constexpr qreal rowHeight = 28;
inline constexpr qreal footnoteSpacing = 6;
inline constexpr qreal chosenFillAlpha = 0.16;
} // namespace VornFilterBarMetrics

struct VornFilterField {
    QString label;
    QString name;
    std::vector<QString> options;

    const QString& id() const { return name; }
    // The parser's rule: lower-cased, every character that is not a letter or a digit an "_", "_"s
    // trimmed from both ends ("Due date" → "due_date").
    static QString derivedName(const QString& label);
    friend bool operator==(const VornFilterField&, const VornFilterField&) = default;
};

struct VornFilterSelection {
    VornFilterField field;
    QString option;
    friend bool operator==(const VornFilterSelection&, const VornFilterSelection&) = default;
};

struct VornFilterBarStyle {
    struct Pill {
        // The name, "#" and the field's position: two fields of one name still draw apart.
        QString id;
        QString label;
        QString name;
        std::vector<QString> options;
        std::optional<QString> selection;
        QString caption;
        bool isChosen = false;
        bool hasOptions = false;
        friend bool operator==(const Pill&, const Pill&) = default;
    };

    std::vector<Pill> pills;
    bool isEmpty = true;
    std::optional<QString> target;
    std::optional<QString> targetDetail;
    int chosenCount = 0;
    bool isWired = false;

    static inline const QString heading = QStringLiteral("Filter bar");
    static inline const QString glyph = QStringLiteral("line.3.horizontal.decrease.circle");

    static VornFilterBarStyle resolve(const std::vector<VornFilterField>& fields, const std::optional<QString>& targetSelector,
                                      const QMap<int, QString>& chosen, bool isWired);
    // "target: " and the trimmed target; none without one.
    static std::optional<QString> targetDetailFor(const std::optional<QString>& target);
    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> named(const std::optional<QString>& text);
    // Rows of indices: a part joins the row while the row stays within `maxWidth` (equal fits), the first
    // part of a row always goes on it. A `maxWidth` of 0 or less, or not finite, is unbounded.
    static std::vector<std::vector<int>> wrap(const std::vector<qreal>& widths, qreal maxWidth, qreal spacing);
    static qreal rowWidth(const std::vector<int>& row, const std::vector<qreal>& widths, qreal spacing);
    friend bool operator==(const VornFilterBarStyle&, const VornFilterBarStyle&) = default;
};

} // namespace VornDocKit
