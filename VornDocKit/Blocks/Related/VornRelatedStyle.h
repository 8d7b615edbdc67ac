#pragma once
// What the `::related` card decides from its references: which lines exist, what each is labelled,
// whether it is live and what activating it does, the count in the head and how the head is spoken.
// Pure: the same items always give the same style.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

// One reference as authored.
struct VornRelatedItem {
    std::optional<QString> title = std::nullopt;
    QString href;
    std::optional<QString> relation = std::nullopt;
    friend bool operator==(const VornRelatedItem&, const VornRelatedItem&) = default;
};

// One cross-reference line as drawn; lines are told apart by `index`.
struct VornRelatedRow {
    int index = 0;
    QString label;
    QString href;
    std::optional<QString> relation;
    bool showsHref = false;
    bool isLive = false;
    QString hint;
    int id() const { return index; }
    friend bool operator==(const VornRelatedRow&, const VornRelatedRow&) = default;
};

struct VornRelatedStyle {
    QList<VornRelatedRow> rows;
    int referenceCount = 0;
    int liveCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Related"); }
    static QString emptyCountSentence() { return QStringLiteral("No references"); }
    static QString emptyDetail() { return QStringLiteral("no cross-references"); }
    static QString refusedHref() { return QStringLiteral("#"); }
    static QString glyph() { return QStringLiteral("link"); }
    static QString headSymbol() { return QStringLiteral("link"); }

    static VornRelatedStyle resolve(const QList<VornRelatedItem>& items);
    // Trimmed of white space and line breaks; absent when nothing is left.
    static std::optional<QString> text(const std::optional<QString>& text);
    // Not empty and not the parser's refusal "#", after trimming.
    static bool isLive(const QString& href);
    // What activating the target does, in words, under the kit's one link rule; empty when it does nothing.
    static QString hint(const QString& href);
    // "No references", "1 reference", "3 references".
    static QString countSentenceFor(int count);

    friend bool operator==(const VornRelatedStyle&, const VornRelatedStyle&) = default;
};

namespace VornRelatedMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double rowSpacing = 8;
inline constexpr double rowGlyphSize = 13;
inline constexpr double rowGlyphSpacing = 8;
inline constexpr double rowTextSpacing = 2;
inline constexpr double relationSpacing = 6;
inline constexpr int labelLineLimit = 2;
} // namespace VornRelatedMetrics

} // namespace VornDocKit
