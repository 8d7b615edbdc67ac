#pragma once
// A painted grid as a screen reader meets it: one table whose cells, the header row first and then each
// body row, are its children, each reachable on its own and read as the name its grid gives it. It is a
// painted view's reading (VornDocPaintedAccessibility) told in rows and cells, so the cells are made only
// when a reader asks for them and go with the grid's next contents. A grid view derives from
// VornDocPaintedTable (beside QWidget) and calls installPaintedTableAccessibility from its constructor.
#include "VornDocKit/Primitives/VornDocPaintedAccessibility.h"

#include <vector>

namespace VornDocKit {

class VornDocPaintedTable : public VornDocPaintedAccessibility {
public:
    // False while the view shows something else (a placard), whose widgets are read as they are.
    virtual bool tableShown() const = 0;
    virtual QString tableName() const { return {}; }
    virtual int tableRowCount() const = 0;
    // Row -1 is the header row.
    virtual qsizetype tableCellCount(int row) const = 0;
    // A null string once the grid no longer holds the cell; an empty cell reads as the empty text.
    virtual QString tableCellName(int row, qsizetype column) const = 0;
    // In screen coordinates.
    virtual QRect tableCellRect(int row, qsizetype column) const = 0;
    // Moves on with every change of the cells.
    virtual quint64 tableGeneration() const = 0;

    bool accessibleItemsShown() const final { return tableShown(); }
    QAccessible::Role accessibleViewRole() const final { return QAccessible::Table; }
    QString accessibleViewName() const final { return tableName(); }
    qsizetype accessibleItemCount() const final;
    QAccessible::Role accessibleItemRole(qsizetype item) const final;
    QString accessibleItemText(qsizetype item, QAccessible::Text text) const final;
    QRect accessibleItemRect(qsizetype item) const final;
    QAccessible::State accessibleItemState(qsizetype item) const final;
    quint64 accessibleItemsGeneration() const final { return tableGeneration(); }

private:
    // The cell at a position of the reading order: its row (-1 the headers) and column.
    std::pair<int, qsizetype> cellOf(qsizetype item) const;
    void follow() const;

    // starts_[r + 1] is the first position of row r's cells (row -1 the headers); the last entry counts them all.
    mutable std::vector<qsizetype> starts_;
    mutable quint64 seen_ = 0;
};

inline void installPaintedTableAccessibility() { installPaintedAccessibility(); }

} // namespace VornDocKit
