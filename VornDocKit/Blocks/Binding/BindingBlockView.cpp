/*
 * Translates a parsed binding record into the card's props and registers that translation, so a
 * parsed binding is shown by a BindingBlockView.
 */
#include "VornDocKit/Blocks/Binding/BindingBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

VornBindingEvent BindingBlockView::event(const VorndocRender::NativeBindingEvent& native) { return {native.event, native.action}; }

QList<VornBindingEvent> BindingBlockView::events(const std::vector<VorndocRender::NativeBindingEvent>& native)
{
    QList<VornBindingEvent> events;
    events.reserve(static_cast<qsizetype>(native.size()));
    for (const auto& item : native) events << event(item);
    return events;
}

void BindingBlockView::registerIn(BlockRegistry& registry)
{
    // The lambda captures nothing, so it depends on no state here and can be kept after this call
    // returns.
    registerPropsAdapter<VorndocRender::block::Binding, BindingBlockView>(registry, [](const VorndocRender::block::Binding& parsed) {
        return Props{parsed.source, parsed.target, events(parsed.events)};
    });
}

} // namespace VornDocKit
