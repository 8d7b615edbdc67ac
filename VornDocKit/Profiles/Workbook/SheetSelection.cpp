/*
 * Works out selections as plain values: each operation returns a new selection and leaves its
 * input as it was. Cells pass through the same two upper limits, so a result lies inside the
 * sheet's bounds, or on the heading row at column 0 when the sheet is empty. Extending keeps the
 * anchor and sends the focus elsewhere.
 */
#include "VornDocKit/Profiles/Workbook/SheetSelection.h"

#include <algorithm>
#include <array>

namespace VornDocKit {

namespace {
// Must keep the order of SheetMove's enumerators, since both conversions below go by index.
constexpr std::array moveNames{u"up", u"down", u"left", u"right", u"pageUp", u"pageDown", u"home", u"end"};

// With rowCount 0 this gives −1, the heading row, so an empty sheet still has a selectable row.
int lastRow(const SheetGridBounds& b) { return std::max(b.rowCount - 1, SheetSelection::headerRow); }
int lastCol(const SheetGridBounds& b) { return std::max(b.colCount - 1, 0); }
}  // namespace

QString rawValue(SheetMove move) { return QString::fromUtf16(moveNames[static_cast<size_t>(move)]); }

std::optional<SheetMove> sheetMove(const QString& rawValue)
{
    for (size_t i = 0; i < moveNames.size(); ++i)
        if (rawValue == QStringView(moveNames[i])) return static_cast<SheetMove>(i);
    return std::nullopt;
}

SheetRect SheetSelection::rect() const
{
    return {std::min(anchor.row, focus.row), std::min(anchor.col, focus.col), std::max(anchor.row, focus.row),
            std::max(anchor.col, focus.col)};
}

SheetCell SheetSelection::clamp(SheetCell cell, const SheetGridBounds& bounds)
{
    return {std::min(std::max(cell.row, headerRow), lastRow(bounds)), std::min(std::max(cell.col, 0), lastCol(bounds))};
}

SheetSelection SheetSelection::select(SheetCell cell, const SheetGridBounds& bounds)
{
    const SheetCell c = clamp(cell, bounds);
    return {c, c};
}

SheetSelection SheetSelection::column(int column, const SheetGridBounds& bounds)
{
    const int c = std::min(std::max(column, 0), lastCol(bounds));
    return {{headerRow, c}, {lastRow(bounds), c}};
}

SheetSelection SheetSelection::extended(SheetCell target, const SheetGridBounds& bounds) const
{
    // The anchor is clamped again because the bounds may have shrunk since it was set.
    return {clamp(anchor, bounds), clamp(target, bounds)};
}

SheetSelection SheetSelection::moved(SheetMove move, const SheetGridBounds& bounds, bool extend) const
{
    const int page = std::max(bounds.pageRows, 1);
    SheetCell next = focus;
    switch (move) {
    case SheetMove::up: next.row -= 1; break;
    case SheetMove::down: next.row += 1; break;
    case SheetMove::left: next.col -= 1; break;
    case SheetMove::right: next.col += 1; break;
    case SheetMove::pageUp: next.row -= page; break;
    case SheetMove::pageDown: next.row += page; break;
    case SheetMove::home: next.col = 0; break;
    case SheetMove::end: next.col = lastCol(bounds); break;
    }
    // Steps may overshoot until here: with 10 rows and a page of 20, pageDown from row 3 gives 23,
    // then 9.
    next = clamp(next, bounds);
    return {extend ? clamp(anchor, bounds) : next, next};
}

}  // namespace VornDocKit
