/*
 * Turns the authored label and date, an instant and a zone into what the countdown card shows and
 * speaks. resolve() runs the steps in order: trim, parse, count, word, and then join the spoken
 * label. Each step that yields nothing leaves the later ones empty without failing the whole. The
 * functions keep no state and read no clock, so equal input gives an equal style.
 */
#include "VornDocKit/Blocks/Countdown/VornCountdownStyle.h"

#include <QStringList>

namespace VornDocKit {

std::optional<QString> VornCountdownStyle::trimmed(const std::optional<QString>& text)
{
    // An absent text and a blank one both end as an empty word here, so callers have a single case
    // for "not authored".
    const QString word = text ? text->trimmed() : QString();
    return word.isEmpty() ? std::nullopt : std::optional<QString>(word);
}

std::optional<QDateTime> VornCountdownStyle::dateFrom(const QString& text)
{
    const QString whole = text.trimmed();
    // Starting at the full length means a text without a separator is kept whole. For
    // "2026-03-15T18:30" the cut lands at 10 and leaves the date.
    qsizetype cut = whole.size();
    for (qsizetype at = 0; at < whole.size(); ++at) {
        const QChar c = whole[at];
        if (c == u'T' || c == u't' || c == u' ') {
            cut = at;
            break;
        }
    }
    const QStringView kept = QStringView(whole).left(cut);
    // Ten characters, all ASCII: so a combining mark or a character past the basic plane fails too.
    if (kept.size() != 10) return std::nullopt;
    for (qsizetype at = 0; at < 10; ++at) {
        const bool dash = at == 4 || at == 7;
        if (dash ? kept[at] != u'-' : (kept[at] < u'0' || kept[at] > u'9')) return std::nullopt;
    }
    // The slices hold digits alone by now, so toInt cannot fail. QDate then rejects what the shape
    // lets through, such as 2026-02-30 or the year 0000.
    const QDate date(kept.left(4).toInt(), kept.mid(5, 2).toInt(), kept.mid(8, 2).toInt());
    if (!date.isValid()) return std::nullopt;
    return QDateTime(date, QTime(0, 0), utc());
}

std::optional<qint64> VornCountdownStyle::daysBetween(const QDateTime& now, const QDateTime& target, const QTimeZone& timeZone)
{
    // The zone decides which day it is: 23:30 UTC on 3 March is already 4 March at UTC+1, so 15
    // March is 11 days off there and 12 in UTC. Rebuilding that date as a UTC midnight keeps
    // daylight saving's 23 and 25 hour days out of the division.
    const QDate today = now.toTimeZone(timeZone).date();
    if (!today.isValid() || !target.isValid()) return std::nullopt;
    const QDateTime start(today, QTime(0, 0), utc());
    // Whole days, cut towards zero; the target is itself a midnight, so this is the dates' difference.
    return start.secsTo(target) / 86400;
}

// The sign picks the wording and the magnitude the plural: 1 gives "in 1 day", -3 gives "3 days
// ago".
QString VornCountdownStyle::sentenceFor(qint64 days)
{
    if (days == 0) return todayWord();
    const qint64 magnitude = days < 0 ? -days : days;
    const QString count = QString::number(magnitude) + (magnitude == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
    return days > 0 ? QStringLiteral("in ") + count : count + QStringLiteral(" ago");
}

VornCountdownStyle VornCountdownStyle::resolve(const std::optional<QString>& date, const std::optional<QString>& label,
                                               const std::optional<QDateTime>& now, const QTimeZone& timeZone)
{
    VornCountdownStyle style;
    style.label = trimmed(label);
    style.dateText = trimmed(date);
    if (style.dateText) style.date = dateFrom(*style.dateText);
    if (style.date && now) {
        style.daysRemaining = daysBetween(*now, *style.date, timeZone);
        if (style.daysRemaining) style.sentence = sentenceFor(*style.daysRemaining);
    }
    // Tests the text and not the parsed date, so an unparsable date alone still counts as content.
    style.isEmpty = !style.label && !style.dateText;
    QStringList parts;
    // The order here is the spoken order, for instance "Launch day — 2026-03-15 — in 12 days";
    // absent parts leave no stray dash.
    for (const auto* part : {&style.label, &style.dateText, &style.sentence})
        if (*part) parts << **part;
    style.accessibilityLabel = parts.isEmpty() ? title() : parts.join(QStringLiteral(" \u2014 "));
    return style;
}

} // namespace VornDocKit
