/*
 * Turns a parsed site block into view props and registers that conversion for the block's type.
 */
#include "VornDocKit/Blocks/Site/SiteBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

SiteBlockView::Props SiteBlockView::propsFrom(const VorndocRender::block::Site& payload)
{
    // Filled by position, so the order must match Props; the closing false is showsConfig.
    return {payload.name, payload.description, payload.accent, payload.font, payload.domain,
            QStringList(payload.extras.cbegin(), payload.extras.cend()), false};
}

void SiteBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Site, SiteBlockView>(registry, &SiteBlockView::propsFrom);
}

} // namespace VornDocKit
