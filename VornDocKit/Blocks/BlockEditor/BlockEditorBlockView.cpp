/*
 * Registers the view for the parsed block-editor record, with a converter that copies only the
 * record's source into the props.
 */
#include "VornDocKit/Blocks/BlockEditor/BlockEditorBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void BlockEditorBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::BlockEditor, BlockEditorBlockView>(
        registry, [](const VorndocRender::block::BlockEditor& parsed) { return Props{parsed.source}; });
}

} // namespace VornDocKit
