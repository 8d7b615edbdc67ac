/*
 * Turns the parsed columns of a document into grid cells and keeps them up to date. The registry's
 * first function builds the view, and its second passes later parses to setColumns. Both paths go
 * through cells(), which wraps each fragment in a function that makes its Markdown view on demand.
 */
#include "VornDocKit/Blocks/Columns/ColumnsBlockView.h"

#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

// The base is initialized before columns_, so cells() reads the vector before it is moved from.
ColumnsBlockView::ColumnsBlockView(std::vector<VorndocRender::NativeColumnContent> columns, QWidget* parent)
    : VornColumns(cells(columns), parent), columns_(std::move(columns))
{
}

QList<VornColumnCell> ColumnsBlockView::cells(const std::vector<VorndocRender::NativeColumnContent>& columns)
{
    QList<VornColumnCell> cells;
    cells.reserve(static_cast<qsizetype>(columns.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(columns.size()); ++i) {
        // Copied into the lambda because the cell outlives this call and may build its view again
        // on a later rebuild.
        const QString content = columns[i].content;
        // The fragment reads the reading style and theme of the card it is drawn in.
        cells << VornColumnCell{static_cast<int>(i), [content](QWidget* parent) -> QWidget* {
                                    return new MarkdownBlockView(content, VornDocEnvironment::of(parent), parent);
                                }};
    }
    return cells;
}

void ColumnsBlockView::setColumns(std::vector<VorndocRender::NativeColumnContent> columns)
{
    // Equal columns keep their cards; setCells would delete and rebuild them all.
    if (columns == columns_) return;
    columns_ = std::move(columns);
    setCells(cells(columns_));
}

void ColumnsBlockView::registerIn(BlockRegistry& registry)
{
    namespace block = VorndocRender::block;
    registry.add(VorndocRender::NativeBlock::Case::columns,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new ColumnsBlockView(parsed.get_if<block::Columns>()->columns, parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on getting back a view made by the function above, and the
                      // dereference on a block of the columns case.
                      static_cast<ColumnsBlockView*>(view)->setColumns(parsed.get_if<block::Columns>()->columns);
                  }});
}

} // namespace VornDocKit
