/*
 * Puts a data table into a document and keeps its footer action up to date. The action is chosen
 * by footerAction() from the adapter's own callback and the host's, which is remembered in host_.
 * New inputs and a changed environment both go through the table's setProps, each with a newly
 * chosen action.
 */
#include "VornDocKit/Blocks/DataTable/DataTableBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPointer>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

DataTableBlockView::DataTableBlockView(std::vector<QString> headers, std::vector<std::vector<QString>> rows, bool sortable,
                                       std::optional<QString> caption, std::vector<QString> total,
                                       std::function<void()> onOpenAsSpreadsheet, QWidget* parent)
    : QWidget(parent), own_(std::move(onOpenAsSpreadsheet))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must come before the table is made, because footerAction() reads host_ while the table's
    // props are being built.
    host_ = VornDocEnvironment::of(this).host.openAsSpreadsheet;
    table_ = new VornDataTable({std::move(headers), std::move(rows), std::move(caption), std::move(total), sortable, footerAction()}, this);
    layout->addWidget(table_);
    // A cell taller than the block leaves the room below it.
    layout->addStretch(1);
}

VornDocSpreadsheetRequest DataTableBlockView::spreadsheetRequest(const std::vector<QString>& headers,
                                                                 const std::vector<std::vector<QString>>& rows,
                                                                 const std::vector<QString>& total,
                                                                 const std::optional<QString>& caption)
{
    return {headers, rows, total, caption};
}

std::function<void()> DataTableBlockView::footerAction()
{
    // The adapter's own callback wins even when the host has one. An empty function means that the
    // footer offers no action.
    if (own_) return own_;
    if (!host_) return {};
    // The table's own payload at the click, in source order whatever the sort.
    return [view = QPointer<DataTableBlockView>(this), host = host_] {
        if (!view) return;
        const VornDataTable::Props& props = view->table_->props();
        host(spreadsheetRequest(props.headers, props.rows, props.total, props.caption));
    };
}

void DataTableBlockView::setInputs(std::vector<QString> headers, std::vector<std::vector<QString>> rows, bool sortable,
                                   std::optional<QString> caption, std::vector<QString> total)
{
    // The action is passed again because setProps takes the whole set of props; leaving it out
    // would drop the footer's action on each update of the document.
    table_->setProps({std::move(headers), std::move(rows), std::move(caption), std::move(total), sortable, footerAction()});
}

bool DataTableBlockView::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocOpenAsSpreadsheet now = VornDocEnvironment::of(this).host.openAsSpreadsheet;
        // The event tells only that something in the environment changed. Comparing first leaves
        // the table alone when the spreadsheet callback is still the same.
        if (!(now == host_)) {
            host_ = now;
            // Starts from the table's present props, so that headers, rows, caption and total stay
            // and the action alone is replaced.
            VornDataTable::Props props = table_->props();
            props.onOpenAsSpreadsheet = footerAction();
            table_->setProps(std::move(props));
        }
    }
    // The base class still gets the event, handled above or not.
    return QWidget::event(event);
}

void DataTableBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::dataTable,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // The payload is used without a test, so both functions must be called with
                      // dataTable blocks only; the second also needs a view that the first one
                      // made.
                      const auto* table = parsed.get_if<block::DataTable>();
                      // No callback of its own is passed, so in a document the footer's action
                      // comes from the host or there is none.
                      return new DataTableBlockView(table->headers, table->rows, table->sortable, table->caption, table->total,
                                                    {}, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* table = parsed.get_if<block::DataTable>();
                      static_cast<DataTableBlockView*>(view)->setInputs(table->headers, table->rows, table->sortable,
                                                                        table->caption, table->total);
                  }});
}

} // namespace VornDocKit
