/*
 * Maps between rows or columns and positions, for painting, hit testing and scrolling. Row tops
 * come from a multiplication when the rows share rowHeight, and otherwise from the rowOffsets
 * table that the constructor sums up from rowHeights. Columns are found by adding up widths from
 * the gutter's right edge. The table is filled only in the constructor, so changing rowHeights or
 * rowCount afterwards would leave it out of step.
 */
#include "VornDocKit/Profiles/Workbook/SheetGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace VornDocKit {

// widths is declared before frozenColumns and so is initialised first; the clamp therefore reads
// the size of the list already moved into the member.
SheetGridGeometry::SheetGridGeometry(QList<qreal> widths_, int rowCount_, int frozenColumns_, qreal rowHeight_,
                                     qreal gutterWidth_, qreal lettersHeight_, qreal headingHeight_,
                                     std::optional<QList<qreal>> rowHeights_)
    : widths(std::move(widths_)), rowCount(std::max(rowCount_, 0)),
      frozenColumns(std::clamp(frozenColumns_, 0, static_cast<int>(widths.size()))), rowHeight(rowHeight_),
      gutterWidth(gutterWidth_), lettersHeight(lettersHeight_), headingHeight(headingHeight_), rowHeights(std::move(rowHeights_))
{
    if (!rowHeights) return;
    QList<qreal>& heights = *rowHeights;
    for (qreal& h : heights) h = std::max(h, rowHeight);
    if (heights.size() > rowCount) heights.resize(rowCount);
    while (heights.size() < rowCount) heights.append(rowHeight);
    rowOffsets.reserve(rowCount + 1);
    qreal running = 0;
    rowOffsets.append(0);
    // Heights 32, 48 and 32 give the offsets 0, 32, 80 and 112; the last entry is the height of
    // the whole body.
    for (const qreal h : std::as_const(heights)) rowOffsets.append(running += h);
}

qreal SheetGridGeometry::bodyHeight() const
{
    if (rowHeights) return rowOffsets.isEmpty() ? 0 : rowOffsets.back();
    return rowHeight * rowCount;
}

QSizeF SheetGridGeometry::contentSize() const
{
    qreal total = gutterWidth;
    for (const qreal w : widths) total += w;
    return {total, headerHeight() + bodyHeight()};
}

qreal SheetGridGeometry::frozenWidth() const
{
    qreal total = gutterWidth;
    for (int c = 0; c < std::min(frozenColumns, columnCount()); ++c) total += widths[c];
    return total;
}

qreal SheetGridGeometry::x(int column) const
{
    qreal edge = gutterWidth;
    const int end = std::min(column, columnCount());
    for (int c = 0; c < end; ++c) edge += widths[c];
    return edge;
}

qreal SheetGridGeometry::width(int column) const
{
    return column >= 0 && column < columnCount() ? widths[column] : 0;
}

qreal SheetGridGeometry::y(int row) const
{
    if (row == SheetSelection::headerRow) return lettersHeight;
    if (!rowHeights) return headerHeight() + rowHeight * row;
    const auto last = static_cast<int>(rowOffsets.size()) - 1;
    // One past the last row is allowed and gives the bottom of the body; rows further out are
    // clamped to the nearest entry.
    return headerHeight() + rowOffsets[std::min(std::max(row, 0), last)];
}

qreal SheetGridGeometry::height(int row) const
{
    if (row == SheetSelection::headerRow) return headingHeight;
    if (rowHeights && row >= 0 && row < rowHeights->size()) return (*rowHeights)[row];
    return rowHeight;
}

QRectF SheetGridGeometry::rect(int row, int column) const { return {x(column), y(row), width(column), height(row)}; }

std::optional<int> SheetGridGeometry::row(qreal yy) const
{
    const qreal local = yy - headerHeight();
    if (local < 0 || rowCount < 1) return std::nullopt;
    if (rowHeights) {
        if (rowOffsets.isEmpty() || local >= rowOffsets.back()) return std::nullopt;
        if (rowCount == 1) return 0;
        // Finds the last row whose top is at or above local. With offsets 0, 32, 80, 112 and local
        // 40, mid 1 (32) moves lo to 1, then mid 2 (80) moves hi to 1: row 1. Rounding mid up lets
        // the loop end when hi is lo + 1.
        int lo = 0;
        int hi = rowCount - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (rowOffsets[mid] > local) hi = mid - 1;
            else lo = mid;
        }
        return lo;
    }
    if (rowHeight <= 0) return std::nullopt;
    const double r = std::floor(local / rowHeight);
    // Compared as a floating-point number before the cast, so a point far below the grid cannot
    // overflow an int.
    if (r < rowCount) return static_cast<int>(r);
    return std::nullopt;
}

std::optional<int> SheetGridGeometry::column(qreal xx) const
{
    if (xx < gutterWidth) return std::nullopt;
    qreal edge = gutterWidth;
    for (int c = 0; c < columnCount(); ++c) {
        edge += widths[c];
        if (edge > xx) return c;
    }
    return std::nullopt;
}

SheetSpan SheetGridGeometry::rows(const QRectF& r) const
{
    if (rowCount < 1 || rowHeight <= 0) return {};
    const qreal header = headerHeight();
    if (!rowHeights) {
        // Clamped in floating point first: a rectangle far outside the grid must not overflow an int.
        const int first = static_cast<int>(std::clamp(std::floor((r.top() - header) / rowHeight), 0.0, double(rowCount)));
        // With 32-point rows below a 52-point header, a rectangle from y 100 to 180 gives
        // floor(1.5) = 1 and ceil(4) = 4, thus rows 1 to 3.
        const double ceiling = std::ceil((r.bottom() - header) / rowHeight);
        const int end = std::min(rowCount, std::max(first, static_cast<int>(std::clamp(ceiling, -1.0, double(rowCount)))));
        return {first, end};
    }
    const qreal last = rowOffsets.isEmpty() ? 0 : rowOffsets.back();
    int first = 0;
    if (const auto under = row(std::max(r.top(), header))) first = *under;
    else first = r.top() - header >= last ? rowCount : 0;
    int lastRow = -1;
    if (const auto under = row(r.bottom())) lastRow = *under;
    else lastRow = r.bottom() - header >= last ? rowCount - 1 : -1;
    return {first, std::min(rowCount, std::max(first, lastRow + 1))};
}

SheetSpan SheetGridGeometry::columns(const QRectF& r) const
{
    const int count = columnCount();
    if (count == 0) return {};
    qreal edge = gutterWidth;
    int first = count;
    qreal firstLeft = edge;
    for (int c = 0; c < count; ++c) {
        if (edge + widths[c] > r.left()) {
            first = c;
            firstLeft = edge;
            break;
        }
        edge += widths[c];
    }
    if (first == count) return {count, count};
    int index = first;
    qreal left = firstLeft;
    // With a gutter of 56 and widths 100 and 80, a rectangle from x 150 to 160 touches both
    // columns, whose shared edge is at 156: the span is 0 to 2.
    while (index < count && left < r.right()) {
        left += widths[index];
        ++index;
    }
    return {first, std::min(count, std::max(index, first))};
}

// p is a content point and o the content point at the view's top-left corner. Pinned parts are
// tested by vx and vy, the position on screen; what scrolls is looked up by p. A frozen column is
// pinned only sideways, so its column comes from vx but its row from p.y(). The gutter is tested
// first because it lies inside frozenWidth.
std::optional<SheetGridHit> SheetGridGeometry::hit(QPointF p, QPointF o, qreal handle) const
{
    const qreal vx = p.x() - o.x();
    const qreal vy = p.y() - o.y();
    const bool inHeader = vy >= 0 && vy < headerHeight();
    const bool inPanel = vx >= 0 && vx < frozenWidth();
    if (inPanel && vx < gutterWidth) {
        if (inHeader) return SheetGridHit::corner();
        if (const auto r = row(p.y())) return SheetGridHit::rowNumber(*r);
        return std::nullopt;
    }
    std::optional<int> c;
    qreal xx = 0;
    if (inPanel) {
        xx = vx;
        c = column(vx);
    } else if (p.x() >= gutterWidth) {
        xx = p.x();
        c = column(p.x());
    }
    if (!c) return std::nullopt;
    if (inHeader) {
        if (vy < lettersHeight) return SheetGridHit::letter(*c);
        const qreal right = x(*c) + width(*c);
        return std::abs(xx - right) <= handle ? SheetGridHit::resize(*c) : SheetGridHit::heading(*c);
    }
    if (const auto r = row(p.y())) return SheetGridHit::cell({*r, *c});
    return std::nullopt;
}

}  // namespace VornDocKit
