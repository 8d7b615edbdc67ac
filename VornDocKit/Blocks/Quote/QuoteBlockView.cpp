#include "VornDocKit/Blocks/Quote/QuoteBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void QuoteBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Quote, QuoteBlockView>(registry, [](const VorndocRender::block::Quote& quote) { return quote; });
}

} // namespace VornDocKit
