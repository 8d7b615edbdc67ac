/*
 * Registers the marquee view with a block registry, passing the record through a lambda that
 * returns it unchanged.
 */
#include "VornDocKit/Blocks/Marquee/MarqueeBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void MarqueeBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Marquee, MarqueeBlockView>(registry, [](const VorndocRender::block::Marquee& m) { return m; });
}

} // namespace VornDocKit
