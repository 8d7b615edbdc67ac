#pragma once
// Every display decision of the timeline: the entries cleaned in authored order (a blank label has no
// row, a blank when or group is none), a group head wherever the group changes, the spoken row labels,
// the count sentence and the block's summary. Nothing is sorted, merged or read as a date.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornTimelineEntry {
    std::optional<QString> when;
    QString label;
    std::optional<QString> group;
    friend bool operator==(const VornTimelineEntry&, const VornTimelineEntry&) = default;
};

struct VornTimelineRow {
    int index = 0;
    std::optional<QString> when;
    QString label;
    std::optional<QString> group;
    std::optional<QString> groupHead;
    bool isLast = false;
    QString accessibilityLabel;
    friend bool operator==(const VornTimelineRow&, const VornTimelineRow&) = default;
};

namespace VornTimelineMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = 10;
inline constexpr double rowSpacing = 12;
inline constexpr double whenWidth = 76;
inline constexpr double columnSpacing = 10;
inline constexpr double railWidth = 2;
inline constexpr double dotSize = 8;
inline constexpr double dotTopPadding = 5;
inline constexpr double groupTopPadding = 4;
inline constexpr double groupBottomPadding = 6;
} // namespace VornTimelineMetrics

struct VornTimelineStyle {
    static QString headSymbol() { return QStringLiteral("calendar"); }
    static QString glyph() { return QStringLiteral("calendar"); }
    static QString fallbackTitle() { return QStringLiteral("Timeline"); }
    static QString emptyDetail() { return QStringLiteral("no entries"); }
    static QString emptyCountSentence() { return QStringLiteral("No entries"); }

    std::optional<QString> title;
    QList<VornTimelineRow> rows;
    int groupCount = 0;
    QString countSentence;
    bool isEmpty = true;
    QString accessibilityLabel;

    static VornTimelineStyle resolve(const std::optional<QString>& title, const QList<VornTimelineEntry>& entries);
    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> text(const std::optional<QString>& text);
    // The head over a row of `group`: none for no group, or when the previous row's group is the same text.
    static std::optional<QString> groupHead(const std::optional<QString>& group, const std::optional<QString>& previous);
    // "1 of 3: 2026-01, Beta opens", or "1 of 3: Beta opens" without a when.
    static QString spoken(int position, int count, const std::optional<QString>& when, const QString& label);
    static QString countSentenceFor(int count);

    friend bool operator==(const VornTimelineStyle&, const VornTimelineStyle&) = default;
};

} // namespace VornDocKit
