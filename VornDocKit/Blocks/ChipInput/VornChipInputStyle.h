#pragma once
// What the `::chip-input` line decides: its label row, its prompt, the registry footnote shown while the
// line is empty, and the commit rule that turns a draft into a chip (blank and repeated entries, letter
// case ignored, are refused). The source is only named; nothing here looks anything up. Pure.
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornChipInputStyle {
    std::optional<QString> label;
    bool showsLabel = false;
    QString placeholder;
    bool usesFallbackPlaceholder = false;
    QStringList chips;
    std::optional<QString> sourceDetail;
    bool showsSource = false;
    bool canCommit = false;
    std::optional<QString> pending;
    bool isEmpty = true;
    std::optional<QString> action;
    bool isWired = false;

    static QString fallbackPlaceholder() { return QStringLiteral("Add…"); }
    static QString addLabel() { return QStringLiteral("Add"); }
    static QString chipHint() { return QStringLiteral("Takes this chip off the line"); }
    static QString addHint() { return QStringLiteral("Adds what is typed to the line"); }
    static QString closeGlyph() { return QStringLiteral("xmark"); }
    static QString addGlyph() { return QStringLiteral("plus"); }
    static QString removeLabel(const QString& chip) { return QStringLiteral("Remove ") + chip; }

    static VornChipInputStyle resolve(const std::optional<QString>& label, const std::optional<QString>& placeholder,
                                      const std::optional<QString>& source, const QStringList& chips, const QString& draft,
                                      const std::optional<QString>& action, bool isWired);
    // The chip a draft would add to `existing`: the trimmed draft, unless it is blank or already there
    // (compared without regard to letter case).
    static std::optional<QString> commit(const QStringList& existing, const QString& raw);
    static QStringList committing(const QStringList& chips, const QString& raw);
    // Trimmed; absent when blank.
    static std::optional<QString> named(const std::optional<QString>& value);

    friend bool operator==(const VornChipInputStyle&, const VornChipInputStyle&) = default;
};

namespace VornChipInputMetrics {
inline constexpr double spacing = 6;
inline constexpr double fieldPaddingHorizontal = 10;
inline constexpr double fieldPaddingVertical = 8;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 5;
inline constexpr double chipFillAlpha = 0.16;
inline constexpr double closeGlyphSize = 9;
inline constexpr double addGlyphSize = 15;
inline constexpr double chipSpacing = 6;
inline constexpr double chipLabelSpacing = 4;
} // namespace VornChipInputMetrics

} // namespace VornDocKit
