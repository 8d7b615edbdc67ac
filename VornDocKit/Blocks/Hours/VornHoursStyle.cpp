/*
 * Turns authored opening-hours rows into the finished words and flags an hours card draws. resolve
 * drives the other helpers: it settles the heading and caption, makes one line for each row in
 * authored order, then joins the spoken label out of those results, so the label has to come last.
 * Nothing is kept between calls but the constant table of weekday names.
 */
#include "VornDocKit/Blocks/Hours/VornHoursStyle.h"

#include <QStringList>

namespace VornDocKit {

const QList<QString>& VornHoursStyle::dayNames()
{
    static const QList<QString> names{QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                                      QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                      QStringLiteral("Saturday")};
    return names;
}

std::optional<QString> VornHoursStyle::trimmed(const std::optional<QString>& text)
{
    const QString word = text ? text->trimmed() : QString();
    // Blank text counts as absent, so resolve has only presence to test.
    return word.isEmpty() ? std::nullopt : std::optional<QString>(word);
}

QString VornHoursStyle::titleFor(const std::optional<QString>& title) { return trimmed(title).value_or(defaultTitle()); }

bool VornHoursStyle::isClosed(const VornHoursRow& row)
{
    return !row.opens || row.text.trimmed().compare(closedWord(), Qt::CaseInsensitive) == 0;
}

QString VornHoursStyle::dayLabel(const VornHoursRow& row)
{
    if (const QString label = row.label.trimmed(); !label.isEmpty()) return label;
    // The table has seven entries, so a number outside 0 to 6 must not index it and gives an empty
    // word.
    return row.day >= 0 && row.day <= 6 ? dayNames()[row.day] : QString();
}

bool VornHoursStyle::isToday(const VornHoursRow& row, std::optional<int> today) { return today && *today == row.day; }

VornHoursStyle VornHoursStyle::resolve(const std::optional<QString>& title, const std::optional<QString>& timezone,
                                       const QList<VornHoursRow>& rows, std::optional<int> today)
{
    VornHoursStyle style;
    style.title = titleFor(title);
    // Recorded for the caption only: no decision reads it.
    style.timezone = trimmed(timezone);
    for (int index = 0; index < rows.size(); ++index) {
        const VornHoursRow& row = rows[index];
        const QString hours = row.text.trimmed();
        VornHoursLine line{index, dayLabel(row), hours.isEmpty() ? closedWord() : hours, isToday(row, today), isClosed(row)};
        if (line.isToday && !style.todayIndex) style.todayIndex = index;
        style.closedCount += line.isClosed;
        style.lines << line;
    }
    style.isEmpty = rows.isEmpty();
    QStringList parts{style.title};
    if (style.timezone) parts << *style.timezone;
    if (style.todayIndex) {
        const VornHoursLine& line = style.lines[*style.todayIndex];
        parts << QStringLiteral("today ") + line.dayLabel + QStringLiteral(", ") + line.hoursText;
    }
    // Title Hours, zone UTC and a Monday row reading 9-5 give "Hours — UTC — today Monday, 9-5".
    style.accessibilityLabel = parts.join(QStringLiteral(" \u2014 "));
    return style;
}

} // namespace VornDocKit
