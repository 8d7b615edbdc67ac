/*
 * Registers the terminal view for its block record, with propsFrom turning a record into props.
 */
#include "VornDocKit/Blocks/Terminal/TerminalBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void TerminalBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Terminal, TerminalBlockView>(registry, &TerminalBlockView::propsFrom);
}

} // namespace VornDocKit
