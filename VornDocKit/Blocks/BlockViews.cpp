/*
 * Registers the Markdown block view with the registry it is given.
 */
#include "VornDocKit/Blocks/BlockViews.h"

#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"

namespace VornDocKit {

void registerBlockViews(BlockRegistry& registry)
{
    registerMarkdownBlockView(registry);
}

} // namespace VornDocKit
