#pragma once
// Every display decision of the `::hours` card: the heading and its time-zone caption, one line per
// authored row (its day word or the weekday's name, its hours as written or "Closed"), which lines are
// today and which are closed, and the one spoken label. Today is an input: the style keeps no clock.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornHoursRow {
    // 0 = Sunday to 6 = Saturday; any other number names no day.
    int day = 0;
    QString label;
    // Minutes after local midnight; no opening time means the day is closed.
    std::optional<int> opens;
    // Carried, never read.
    std::optional<int> closes;
    QString text;
    friend bool operator==(const VornHoursRow&, const VornHoursRow&) = default;
};

struct VornHoursLine {
    int index = 0;
    QString dayLabel;
    QString hoursText;
    bool isToday = false;
    bool isClosed = false;
    int id() const { return index; }
    friend bool operator==(const VornHoursLine&, const VornHoursLine&) = default;
};

struct VornHoursStyle {
    QString title;
    std::optional<QString> timezone;
    QList<VornHoursLine> lines;
    std::optional<int> todayIndex;
    int closedCount = 0;
    bool isEmpty = true;
    QString accessibilityLabel;

    friend bool operator==(const VornHoursStyle&, const VornHoursStyle&) = default;

    static QString defaultTitle() { return QStringLiteral("Hours"); }
    static QString closedWord() { return QStringLiteral("Closed"); }
    static const QList<QString>& dayNames();
    static QString emptyDetail() { return QStringLiteral("no days authored"); }
    static QString glyph() { return QStringLiteral("clock"); }
    static QString headSymbol() { return QStringLiteral("clock"); }

    static VornHoursStyle resolve(const std::optional<QString>& title, const std::optional<QString>& timezone,
                                  const QList<VornHoursRow>& rows, std::optional<int> today);
    static std::optional<QString> trimmed(const std::optional<QString>& text);
    static QString titleFor(const std::optional<QString>& title);
    // No opening time, or hours that read "closed" in any case.
    static bool isClosed(const VornHoursRow& row);
    static QString dayLabel(const VornHoursRow& row);
    static bool isToday(const VornHoursRow& row, std::optional<int> today);
};

namespace VornHoursMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double glyphSize = 15;
inline constexpr double rowSpacing = 6;
inline constexpr double dayWidth = 112;
inline constexpr double columnSpacing = 12;
} // namespace VornHoursMetrics

} // namespace VornDocKit
