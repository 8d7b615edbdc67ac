/*
 * Registers the css card with propsFrom as the step from parsed payload to props.
 */
#include "VornDocKit/Blocks/Css/CssBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

void CssBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Css, CssBlockView>(registry, &CssBlockView::propsFrom);
}

} // namespace VornDocKit
