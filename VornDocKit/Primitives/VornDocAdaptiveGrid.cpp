/*
 * Lays out child widgets in equal columns, row after row. New cells, a new look, a resize and a
 * cell's layout request all end in arrange, which hands the stored look and cells to boxes, where
 * the geometry is computed. heightForWidth runs the same calculation without moving anything, so
 * the height promised to the host agrees with the rows placed later. Except on a plain resize,
 * updateGeometry comes first so that the host asks for sizes again.
 */
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"

#include <QEvent>

#include <cmath>

namespace VornDocKit {

namespace {

int cellHeight(const QWidget* cell, int width)
{
    if (cell->hasHeightForWidth()) return cell->heightForWidth(width);
    return std::max(cell->sizeHint().height(), cell->minimumHeight());
}

} // namespace

VornDocAdaptiveGrid::VornDocAdaptiveGrid(Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void VornDocAdaptiveGrid::setCells(const QList<QWidget*>& cells)
{
    // A cell present in both lists survives, so cells can be reordered or added to; the others are
    // deleted at once.
    for (QWidget* old : cells_)
        if (!cells.contains(old)) delete old;
    cells_ = cells;
    for (QWidget* cell : cells_) {
        cell->setParent(this);
        // Qt hides a widget when its parent changes, so each cell has to be shown explicitly.
        cell->show();
    }
    updateGeometry();
    arrange(width(), true);
}

void VornDocAdaptiveGrid::setLook(Look look)
{
    look_ = look;
    updateGeometry();
    arrange(width(), true);
}

int VornDocAdaptiveGrid::adaptiveColumns(double width, double columnMinimum, double spacing)
{
    if (!(columnMinimum > 0) || !std::isfinite(width)) return 1;
    // One spacing is added to the width because n columns have only n - 1 gaps: width 400, minimum
    // 120 and spacing 12 give 412 / 132, so 3 columns (384 wide).
    return std::max(1, static_cast<int>(std::floor((width + spacing) / (columnMinimum + spacing))));
}

int VornDocAdaptiveGrid::columnsAt(const Look& look, double width)
{
    if (look.fixedColumns > 0) return look.fixedColumns;
    return adaptiveColumns(width, look.columnMinimum, look.columnSpacing);
}

std::vector<QRect> VornDocAdaptiveGrid::boxes(const Look& look, qsizetype count, int width, const std::function<int(qsizetype, int)>& height,
                                              int* total, bool placing)
{
    std::vector<QRect> boxes;
    if (total) *total = 0;
    if (count <= 0) return boxes;
    if (placing) boxes.reserve(size_t(count));
    const int columns = columnsAt(look, width);
    const double spacing = look.columnSpacing;
    const double columnWidth = std::max(look.cellMinimum, (width - (columns - 1) * spacing) / columns);
    double top = 0;
    // The step is at least 1, since columnsAt never returns less, so the loop ends.
    for (qsizetype first = 0; first < count; first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, count);
        int rowHeight = 0;
        // Measured at the width rounded down; no box below is narrower than that.
        for (qsizetype i = first; i < last; ++i) rowHeight = std::max(rowHeight, height(i, static_cast<int>(columnWidth)));
        for (qsizetype i = first; placing && i < last; ++i) {
            const double left = double(i - first) * (columnWidth + spacing);
            // Both edges are rounded rather than the width, so errors don't add up: 100 pixels in
            // 3 columns without spacing give widths 33, 34 and 33.
            const int x = static_cast<int>(std::round(left));
            const int right = static_cast<int>(std::round(left + columnWidth));
            boxes.emplace_back(x, static_cast<int>(std::round(top)), right - x, height(i, right - x));
        }
        top += rowHeight;
        if (last < count) top += look.rowSpacing;
    }
    // Rounded up so that fractional row spacing can't cut off the last row.
    if (total) *total = static_cast<int>(std::ceil(top));
    return boxes;
}

int VornDocAdaptiveGrid::arrange(int width, bool place) const
{
    int total = 0;
    const std::vector<QRect> placed =
        boxes(look_, cells_.size(), width, [this](qsizetype cell, int cellWidth) { return cellHeight(cells_[cell], cellWidth); }, &total, place);
    // When only measuring, `placed` is empty and must not be indexed.
    if (place)
        for (qsizetype i = 0; i < cells_.size(); ++i) cells_[i]->setGeometry(placed[size_t(i)]);
    return total;
}

int VornDocAdaptiveGrid::heightForWidth(int width) const { return arrange(width, false); }

QSize VornDocAdaptiveGrid::sizeHint() const
{
    if (cells_.isEmpty()) return {0, 0};
    // One row of cells at their natural widths.
    int width = 0;
    // Columns are equally wide, so the widest cell sets the width of all of them.
    for (const QWidget* cell : cells_) width = std::max(width, cell->sizeHint().width());
    const int columns = look_.fixedColumns > 0 ? look_.fixedColumns : static_cast<int>(cells_.size());
    width = static_cast<int>(std::max<double>(width, look_.columnMinimum)) * columns +
            static_cast<int>((columns - 1) * look_.columnSpacing);
    return {width, heightForWidth(width)};
}

QSize VornDocAdaptiveGrid::minimumSizeHint() const
{
    if (cells_.isEmpty()) return {0, 0};
    // An adaptive grid can wrap down to a single column; a fixed one needs all its columns and
    // gaps.
    const int columns = look_.fixedColumns > 0 ? look_.fixedColumns : 1;
    const int width = static_cast<int>(std::ceil(columns * look_.cellMinimum + (columns - 1) * look_.columnSpacing));
    return {width, 0};
}

void VornDocAdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool VornDocAdaptiveGrid::event(QEvent* event)
{
    // A cell that changed its size asks again: lay out anew, and let the host know the height moved.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::event(event);
}

} // namespace VornDocKit
