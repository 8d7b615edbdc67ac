/*
 * Builds names and text for an export from small steps: sheet joins the lines made by row, row
 * joins the fields made by cell, and cell asks startsFormula before it quotes. fileName puts the
 * stem of the sheet name in front of the date. No state is kept, so the functions can be called in
 * any order.
 */
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"

#include <QTextBoundaryFinder>

namespace VornDocKit {

QString SheetColumnLetters::letter(qint64 index)
{
    if (index < 0) return {};
    QString result;
    qint64 n = index;
    // The last letter comes out first, hence prepend. The minus 1 is there because "A" counts as 0
    // in the last place but as 1 in the places before it. For 27: 27 % 26 = 1 gives "B", then 27 /
    // 26 - 1 = 0 gives "A", so the result is "AB".
    for (;;) {
        result.prepend(QChar(u'A' + static_cast<char16_t>(n % 26)));
        if (n <= 25) break;
        n = n / 26 - 1;
    }
    return result;
}

QStringList SheetColumnLetters::letters(qint64 count)
{
    QStringList result;
    for (qint64 i = 0; i < count; ++i) result << letter(i);
    return result;
}

namespace {
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Sign, digits, an optional fraction and an optional exponent: what a spreadsheet reads as a number and
// never as a formula, so "-5" keeps its sign and its meaning.
bool isPlainNumber(QStringView v)
{
    qsizetype i = 0;
    const qsizetype n = v.size();
    if (i < n && (v[i] == u'+' || v[i] == u'-')) ++i;
    const qsizetype digitsStart = i;
    while (i < n && isDigit(v[i])) ++i;
    if (i == digitsStart) return false;
    if (i < n && v[i] == u'.') {
        const qsizetype fraction = ++i;
        while (i < n && isDigit(v[i])) ++i;
        if (i == fraction) return false;
    }
    if (i < n && (v[i] == u'e' || v[i] == u'E')) {
        ++i;
        if (i < n && (v[i] == u'+' || v[i] == u'-')) ++i;
        const qsizetype exponent = i;
        while (i < n && isDigit(v[i])) ++i;
        if (i == exponent) return false;
    }
    // Anything left over makes it no number: "-5+2" stops at the second sign and so counts as a
    // formula.
    return i == n;
}
}  // namespace

bool SheetCSV::startsFormula(QStringView value)
{
    if (value.isEmpty()) return false;
    const QChar first = value.front();
    const bool leads = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
    return leads && !isPlainNumber(value);
}

QString SheetCSV::cell(const QString& value)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    QString field = startsFormula(value) ? u'\'' + value : value;
    bool quote = false;
    for (const QChar c : std::as_const(field)) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    }
    if (!quote) return field;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

QString SheetCSV::row(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += u',';
        line += cell(fields[i]);
    }
    return line;
}

QString SheetCSV::sheet(const QStringList& headers, const SheetRows& rows)
{
    QString text = row(headers);
    for (const QStringList& fields : rows) {
        text += u'\n';
        text += row(fields);
    }
    return text;
}

QString SheetCSV::stem(const QString& sheetName)
{
    QString mapped;
    mapped.reserve(sheetName.size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, sheetName);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QStringView character = QStringView(sheetName).mid(start, end - start);
        start = end;
        const QChar first = character.front();
        if (character.size() == 1 && (first == u'/' || first == u':' || first == u'\\' || first == QChar(0)))
            mapped += u'-';
        else if (first.isSpace()) // a CR LF is one character and one space
            mapped += u' ';
        else
            mapped += character;
    }
    // Splitting drops empty parts, so runs of spaces and spaces at the ends vanish, while a "-"
    // that replaced a character is kept: "Q1 / Q2" becomes "Q1---Q2".
    const QString joined = mapped.split(u' ', Qt::SkipEmptyParts).join(u'-');
    return joined.isEmpty() ? QStringLiteral("sheet") : joined;
}

QString SheetCSV::fileName(const QString& sheetName, const QDateTime& date, bool filtered, QCalendar calendar)
{
    const QCalendar::YearMonthDay parts = calendar.partsFromDate(date.date());
    // An invalid date has unspecified parts; they are written as zeros, giving 0000-00-00.
    const auto part = [](int value) { return value == QCalendar::Unspecified ? 0 : value; };
    return stem(sheetName) + u'-'
         + QString::asprintf("%04d-%02d-%02d", part(parts.year), part(parts.month), part(parts.day))
         + (filtered ? QStringLiteral("-filtered") : QString()) + QStringLiteral(".csv");
}

}  // namespace VornDocKit
