/*
 * Connects a parsed page block to the VornPage frame. The registered handlers create or update a
 * view, setInputs() syncs the child list with the block's children, and the frame then arranges
 * the resulting widgets.
 */
#include "VornDocKit/Blocks/Page/PageBlockView.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The base starts without children and arranges an empty page; setInputs() brings the real ones
// once list_ exists.
PageBlockView::PageBlockView(const block::Page& page, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornPage({page.route, page.title, page.layout}, {}, parent), list_(static_cast<QWidget*>(this), BlockChildList::Level::raised, registry)
{
    setInputs(page, environment);
}

void PageBlockView::setInputs(const block::Page& page, const VornDocEnvironment& environment)
{
    list_.sync(page.children, environment);
    // The new children first: the old list may hold views the sync has just replaced.
    setChildren(list_.widgets());
    setProps({page.route, page.title, page.layout});
}

// The handlers expect a block that holds a Page and, for an update, a view made by the first of
// them. The registry is captured by reference, so it must outlive both.
void PageBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::page,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new PageBlockView(*parsed.get_if<block::Page>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<PageBlockView*>(view)->setInputs(*parsed.get_if<block::Page>(), environment);
                  }});
}

} // namespace VornDocKit
