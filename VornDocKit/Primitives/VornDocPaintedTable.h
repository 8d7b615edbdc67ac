#pragma once
// A painted grid as a screen reader meets it: one table whose cells, the header row first and then each
// body row, are its children, each reachable on its own and read as the name its grid gives it. The cells
// are made only when a reader asks for them and go with the grid's next contents, so a large grid costs
// nothing until it is read. A grid view derives from VornDocPaintedTable (beside QWidget) and calls
// installPaintedTableAccessibility from its constructor.
#include <QRect>
#include <QString>

namespace VornDocKit {

class VornDocPaintedTable {
public:
    virtual ~VornDocPaintedTable() = default;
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
};

void installPaintedTableAccessibility();

} // namespace VornDocKit
