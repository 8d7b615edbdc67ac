/*
 * Hands a parsed subscribe record to the card as props, at construction and again in setInputs(),
 * with propsOf() as the single mapping for both.
 */
#include "VornDocKit/Blocks/Subscribe/SubscribeBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

SubscribeBlockView::SubscribeBlockView(const block::Subscribe& subscribe, QWidget* parent) : VornSubscribe(propsOf(subscribe), parent) {}

VornSubscribe::Props SubscribeBlockView::propsOf(const block::Subscribe& subscribe)
{
    // An empty callback, not a null one: submit() still calls it, and the address is dropped
    // there.
    return {subscribe.action, subscribe.placeholder, subscribe.content, [](const QString&) {}};
}

void SubscribeBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Subscribe, SubscribeBlockView>(registry, [](const block::Subscribe& subscribe) { return subscribe; });
}

} // namespace VornDocKit
