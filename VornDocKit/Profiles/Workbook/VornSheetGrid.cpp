/*
 * Feeds one value, the props, into a scroll view and grid that are created once. The constructor,
 * setProps(), a colour scheme change and an environment change all end in push(), which hands over
 * the callbacks and the data and then a freshly built geometry. push() can run again at any time
 * with the same props.
 */
#include "VornDocKit/Profiles/Workbook/VornSheetGrid.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>

namespace VornDocKit {

VornSheetGrid::VornSheetGrid(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), scroll_(new SheetGridScrollView)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    setFocusProxy(scroll_);
    connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this, [this] { push(); });
    push();
}

void VornSheetGrid::setProps(Props props)
{
    props_ = std::move(props);
    push();
}

bool VornSheetGrid::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) push();
    return QWidget::event(event);
}

QList<qreal> VornSheetGrid::effectiveWidths(const Props& props)
{
    if (props.widths.size() == props.headers.size()) return props.widths;
    return VornWorkbookStyle::autoColumnWidths(props.headers, props.rows, VornWorkbookMetrics::widthSample);
}

void VornSheetGrid::push()
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    scroll_->apply(environment.vornChrome, environment.scheme());
    SheetGridView* g = scroll_->grid();
    g->onSort = props_.onSort;
    g->onResize = props_.onResize;
    g->onSelectionChange = props_.onSelectionChange;
    g->onCopy = props_.onCopy;
    g->onNearEnd = props_.onNearEnd;
    const QList<qreal> widths = effectiveWidths(props_);
    // The count is never below the rows at hand: the default total of 0 with 40 loaded rows gives
    // 40.
    const int rowCount = std::max(props_.totalRows, static_cast<int>(props_.rows.size()));
    g->setHeaders(props_.headers);
    g->setRows(props_.rows);
    g->setRowOffset(props_.rowOffset);
    g->setTotalRows(rowCount);
    g->setSort(props_.sortColumn, props_.sortAscending);
    g->setWrap(props_.wrap);
    // Left without a value when wrapping is off, so the geometry gets the fixed row height alone.
    // The heights are measured with the same widths and row count that the geometry receives.
    std::optional<QList<qreal>> heights;
    if (props_.wrap) heights = g->wrappedRowHeights(props_.rows, widths, props_.rowOffset, rowCount);
    SheetGridGeometry geometry(widths, rowCount, std::min(props_.frozenColumns, static_cast<int>(props_.headers.size())),
                               VornWorkbookMetrics::rowHeight, VornWorkbookMetrics::gutterWidth, VornWorkbookMetrics::lettersRowHeight,
                               VornWorkbookMetrics::headingRowHeight, std::move(heights));
    // Read before the next line moves the geometry away.
    const QSizeF content = geometry.contentSize();
    g->setGridGeometry(std::move(geometry));
    g->setContentSize(content);
    g->update();
}

}  // namespace VornDocKit
