#pragma once
// Spreadsheet column names (A … Z, AA, AB …) and a sheet written as comma-separated text, with the file
// name an export proposes. Pure functions: a sheet is its headings and rows, a row may be ragged.
#include <QCalendar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace VornDocKit {

using SheetRows = QList<QStringList>;

namespace SheetColumnLetters {
// Bijective base 26: 0 is "A", 25 "Z", 26 "AA"; a negative index has no letters.
QString letter(qint64 index);
// The letters of columns 0 … count − 1.
QStringList letters(qint64 count);
}  // namespace SheetColumnLetters

namespace SheetCSV {
// One field. A value that a spreadsheet program would read as a formula (led by "=", "+", "-", "@", a
// tab or a carriage return, and not a plain number) is written behind an apostrophe, so that opening an
// export never runs what a document's author typed; then a value holding a comma, a double quote, a line
// feed or a carriage return is quoted with its double quotes doubled. A null value is the empty field.
QString cell(const QString& value);
// Whether a value is led by a character that starts a formula and is not a plain number.
bool startsFormula(QStringView value);
QString row(const QStringList& fields);
// The heading line (always present, empty when there are no headings), then one line per row with the
// fields that row holds, joined by single line feeds with none after the last.
QString sheet(const QStringList& headers, const SheetRows& rows);
// The sheet name made safe for a file name: "/", ":", "\" and NUL become "-", runs of white space one
// "-"; "sheet" when nothing is left.
QString stem(const QString& sheetName);
// <stem>-<yyyy-mm-dd>[-filtered].csv, the date's day in `calendar` (in local time).
QString fileName(const QString& sheetName, const QDateTime& date, bool filtered, QCalendar calendar = QCalendar());
}  // namespace SheetCSV

}  // namespace VornDocKit
