#pragma once
// One sheet's view settings (sort, filter, hidden columns, dragged widths), held by the host and never
// written into the document, and the pure steps that turn a sheet into what the grid draws. Every
// column number stored here is a data column: a position in the sheet's own headings.
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"

#include <QMap>
#include <QSet>

#include <optional>
#include <utility>

namespace VornDocKit {

struct SheetViewState {
    std::optional<int> sortColumn;
    bool ascending = true;
    QString filter; // as typed, not trimmed
    QSet<int> hidden;
    QMap<int, qreal> widths;

    friend bool operator==(const SheetViewState&, const SheetViewState&) = default;

    static const SheetViewState& untouched();
    bool isUntouched() const { return *this == untouched(); }

    // Unsorted or another column → this one ascending → descending → source order.
    void toggleSort(int column);
    static SheetViewState nextSort(const SheetViewState& state, int column);

    // The data columns below `count` that are not hidden, ascending.
    QList<int> visibleColumns(int count) const;

    // A stable sort by the natural order of the column's cells (a short row reads as an empty cell);
    // ties keep their input order in both directions.
    static SheetRows sorted(const SheetRows& rows, std::optional<int> column, bool ascending);
    // The rows with a visible cell that holds the trimmed text, ignoring case and accents.
    static SheetRows filtered(const SheetRows& rows, const QString& text, const QList<int>& visible);
    // Sorted (when sortable), filtered and cut to the visible columns; every projected row has exactly
    // one cell per projected heading.
    std::pair<QStringList, SheetRows> projected(const QStringList& headers, const SheetRows& rows, bool sortable) const;

    // A text form of the hidden set for hosts that store it: "1,3,4".
    static QSet<int> parseHidden(const std::optional<QString>& text);
    static QString serializeHidden(const QSet<int>& hidden);
};

namespace SheetText {
// Trims the Unicode space separators, tab and the line ends U+000A…U+000D and U+0085.
QString trimmedLines(const QString& text);
// Trims the Unicode space separators and tab only.
QStringView trimmedSpaces(QStringView text);
// Case folded, with the marks that decomposition splits off dropped: "Café" reads "cafe".
QString folded(QStringView text);
// Whether `haystack` holds `needle` ignoring case and accents; `foldedNeedle` is `folded(needle)`.
bool containsFolded(QStringView haystack, QStringView foldedNeedle);
}  // namespace SheetText

}  // namespace VornDocKit
