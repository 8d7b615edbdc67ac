/*
 * Connects the parsed summary block to its card: the adapter registered here passes the block's
 * content on as the card's text.
 */
#include "VornDocKit/Blocks/Summary/SummaryBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void SummaryBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Summary, SummaryBlockView>(
        registry, [](const VorndocRender::block::Summary& parsed) { return Props{parsed.content}; });
}

} // namespace VornDocKit
