/*
 * Maps the flat item positions of the painted reading to rows and columns of a grid. A table of
 * row starts, rebuilt when the grid's generation changes, serves both the count and the lookup.
 */
#include "VornDocKit/Primitives/VornDocPaintedTable.h"

#include <QWidget>

#include <algorithm>

namespace VornDocKit {

void VornDocPaintedTable::follow() const
{
    // A built table has at least one entry, so empty means never built, whatever the generation.
    if (!starts_.empty() && seen_ == tableGeneration()) return;
    seen_ = tableGeneration();
    starts_.assign(1, 0);
    // Three headers and two rows of three give 0, 3, 6, 9.
    for (int row = -1; row < tableRowCount(); ++row) starts_.push_back(starts_.back() + tableCellCount(row));
}

qsizetype VornDocPaintedTable::accessibleItemCount() const
{
    follow();
    return starts_.back();
}

std::pair<int, qsizetype> VornDocPaintedTable::cellOf(qsizetype item) const
{
    follow();
    // The row whose cells hold this position: the last start at or before it.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), item);
    // With 0, 3, 6, 9, item 4 stops at 6, so slot 1: row 0, column 1. Rows without cells are
    // passed over, as the search takes the last of equal starts.
    const qsizetype slot = (after - starts_.begin()) - 1;
    return {static_cast<int>(slot) - 1, item - starts_[static_cast<size_t>(slot)]};
}

QAccessible::Role VornDocPaintedTable::accessibleItemRole(qsizetype item) const
{
    return cellOf(item).first < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QString VornDocPaintedTable::accessibleItemText(qsizetype item, QAccessible::Text text) const
{
    if (text != QAccessible::Name) return {};
    const auto [row, column] = cellOf(item);
    return tableCellName(row, column);
}

QRect VornDocPaintedTable::accessibleItemRect(qsizetype item) const
{
    const auto [row, column] = cellOf(item);
    const QRect onScreen = tableCellRect(row, column);
    const auto* view = dynamic_cast<const QWidget*>(this);
    if (!view || onScreen.isNull()) return {};
    // The grid answers in screen coordinates, but the part's reader maps from the view's own.
    return QRect(view->mapFromGlobal(onScreen.topLeft()), onScreen.size());
}

QAccessible::State VornDocPaintedTable::accessibleItemState(qsizetype) const
{
    QAccessible::State state;
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

} // namespace VornDocKit
