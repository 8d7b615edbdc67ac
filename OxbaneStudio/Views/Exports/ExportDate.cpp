#include "OxbaneStudio/Views/Exports/ExportDate.h"

namespace OxbaneStudio {

namespace {

// What stands between the weekday and the rest of a long date.
bool isSeparator(QChar c)
{
    return c.isSpace() || c == u',' || c == u'\u060C';
}

QString trimmedOfSeparators(QString format)
{
    while (!format.isEmpty() && isSeparator(format.back()))
        format.chop(1);
    while (!format.isEmpty() && isSeparator(format.front()))
        format.remove(0, 1);
    return format;
}

// Date and time stand side by side with a comma in most scripts; Chinese, Japanese and Korean set
// them apart with a space alone, and Arabic has a comma of its own.
QString dateTimeGlue(const QLocale& locale)
{
    switch (locale.script()) {
    case QLocale::HanScript:
    case QLocale::SimplifiedHanScript:
    case QLocale::TraditionalHanScript:
    case QLocale::JapaneseScript:
    case QLocale::KoreanScript:
    case QLocale::HangulScript:
        return QStringLiteral(" ");
    case QLocale::ArabicScript:
        return QStringLiteral("\u060C ");
    default:
        return QStringLiteral(", ");
    }
}

// Qt knows a long and a short date, not the abbreviated one between them ("Dec 29, 2026"). The long
// format carries the locale's order of day, month and year, its words and its punctuation; without
// the weekday and with the month's short name it reads as the abbreviated style does: "MMM d, yyyy"
// in English, "d. MMM yyyy" in German, "yyyy年M月d日" in Japanese.
QString abbreviatedDateFormat(const QLocale& locale)
{
    const QString longFormat = locale.dateFormat(QLocale::LongFormat);
    QString format;
    bool afterWeekday = false;
    for (qsizetype i = 0; i < longFormat.size();) {
        const QChar c = longFormat[i];
        if (c == u'\'') {
            // A quoted word ('de', 'г'.) is copied whole; '' inside it is a quote.
            qsizetype end = i + 1;
            while (end < longFormat.size()) {
                if (longFormat[end] == u'\'') {
                    if (end + 1 < longFormat.size() && longFormat[end + 1] == u'\'') {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            format += longFormat.mid(i, end + 1 - i);
            i = end + 1;
            afterWeekday = false;
            continue;
        }
        qsizetype run = 1;
        while (i + run < longFormat.size() && longFormat[i + run] == c)
            ++run;
        if (c == u'd' && run >= 3) {
            afterWeekday = true;
        } else if (afterWeekday && isSeparator(c)) {
            // the weekday's own separator goes with it
        } else {
            afterWeekday = false;
            format += c == u'M' && run == 4 ? QStringLiteral("MMM") : longFormat.mid(i, run);
        }
        i += run;
    }
    // A weekday at the end leaves the separator before it.
    return trimmedOfSeparators(format);
}

} // namespace

QString exportDateText(const QDateTime& date, const QLocale& locale)
{
    return locale.toString(date.date(), abbreviatedDateFormat(locale)) + dateTimeGlue(locale) +
           locale.toString(date.time(), QLocale::ShortFormat);
}

} // namespace OxbaneStudio
