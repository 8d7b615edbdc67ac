/*
 * Registers the output block through the shared props adapter, giving it propsFrom() to turn the
 * parsed payload into the card's props.
 */
#include "VornDocKit/Blocks/Output/OutputBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void OutputBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Output, OutputBlockView>(registry, &OutputBlockView::propsFrom);
}

} // namespace VornDocKit
