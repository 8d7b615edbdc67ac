/*
 * Splits the cell positions into rows and asks the shared overflow rule whether two cards fit the
 * measured width.
 */
#include "VornDocKit/Blocks/Columns/VornColumnsStyle.h"

#include "VornDocKit/Primitives/VornDocGridOverflow.h"

namespace VornDocKit {

namespace ColumnsM = VornColumnsMetrics;

VornColumnsStyle VornColumnsStyle::resolve(int count, double availableWidth)
{
    VornColumnsStyle style;
    for (int first = 0; first < count; first += ColumnsM::cellsPerRow) {
        QList<int> row;
        for (int i = first; i < std::min(count, first + ColumnsM::cellsPerRow); ++i) row << i;
        style.rows << row;
    }
    // One card never scrolls: the rule sees one column until there are two cards to a row.
    const VornDocGridOverflow overflow = VornDocGridOverflow::resolve(std::min(count, ColumnsM::cellsPerRow), availableWidth,
                                                                      ColumnsM::minColumnWidth, ColumnsM::columnSpacing);
    style.scrolls = overflow.isScrolling();
    if (style.scrolls) style.cellWidth = overflow.cellMinWidth;
    // The count is tested first, so last() is not reached when there are no rows and a single card
    // is not padded. Three cells give {0, 1} and {2}, so the last row pads.
    style.padsLastRow = count > 1 && style.rows.last().size() == 1;
    style.isEmpty = count <= 0;
    return style;
}

} // namespace VornDocKit
