/*
 * Maps a parsed post grid to the props of the kit's grid, turning each href into a link flag, a
 * hint and a press. It keeps the native record, so setInputs() can tell repeated input from new.
 */
#include "VornDocKit/Blocks/PostGrid/PostGridBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

PostGridBlockView::PostGridBlockView(const block::PostGrid& grid, QWidget* parent) : VornPostGrid(propsOf(grid), parent), native_(grid) {}

bool PostGridBlockView::isLink(const QString& href) { return VornDocHrefActivation::verb(href).isLink(); }

std::vector<VornPostItem> PostGridBlockView::postItems(const std::vector<VorndocRender::NativePostItem>& items)
{
    std::vector<VornPostItem> made;
    made.reserve(items.size());
    // The press holds its own copy of the href, so it still works after the native record is gone.
    for (const VorndocRender::NativePostItem& item : items)
        made.push_back({item.title, item.meta, item.excerpt, item.image, item.external, isLink(item.href), VornDocHrefActivation::hint(item.href),
                        [href = item.href] { VornDocHrefActivation::activate(href); }});
    return made;
}

VornPostGrid::Props PostGridBlockView::propsOf(const block::PostGrid& grid) { return {grid.title, grid.subtitle, postItems(grid.items)}; }

void PostGridBlockView::setInputs(const block::PostGrid& grid)
{
    // Compared as native records, because the mapped posts hold std::function presses, which have
    // no equality.
    if (grid == native_) return;
    native_ = grid;
    setProps(propsOf(grid));
}

void PostGridBlockView::registerIn(BlockRegistry& registry)
{
    // The record passes through unchanged; mapping is left to the view.
    registerAdapter<block::PostGrid, PostGridBlockView>(registry, [](const block::PostGrid& grid) { return grid; });
}

} // namespace VornDocKit
