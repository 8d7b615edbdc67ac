/*
 * Turns a parsed before-after block into the props of the card view it inherits, and gives the
 * registry one function to build the widget and one to update it in place.
 */
#include "VornDocKit/Blocks/BeforeAfter/BeforeAfterBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

BeforeAfterBlockView::BeforeAfterBlockView(const block::BeforeAfter& parsed, QWidget* parent) : VornBeforeAfter(propsOf(parsed), parent) {}

QList<VornBeforeAfterItem> BeforeAfterBlockView::items(const std::vector<VorndocRender::NativeBeforeAfterItem>& items)
{
    QList<VornBeforeAfterItem> converted;
    converted.reserve(static_cast<qsizetype>(items.size()));
    for (const VorndocRender::NativeBeforeAfterItem& item : items) converted.append({item.label, item.detail});
    return converted;
}

VornBeforeAfter::Props BeforeAfterBlockView::propsOf(const block::BeforeAfter& parsed)
{
    return {items(parsed.beforeItems), items(parsed.afterItems), parsed.transition};
}

void BeforeAfterBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(block::BeforeAfter::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // The result of get_if is dereferenced untested, so this may run just for
                      // records of the kCase it is registered under.
                      return new BeforeAfterBlockView(*parsed.get_if<block::BeforeAfter>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast needs a view made by the function above. When the converted props
                      // are unchanged, setProps returns early and the existing cards stay.
                      static_cast<BeforeAfterBlockView*>(view)->setInputs(*parsed.get_if<block::BeforeAfter>());
                  }});
}

} // namespace VornDocKit
