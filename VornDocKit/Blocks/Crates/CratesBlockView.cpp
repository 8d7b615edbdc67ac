/*
 * Passes construction on to the card and registers this view as the adapter for parsed crates
 * blocks.
 */
#include "VornDocKit/Blocks/Crates/CratesBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

CratesBlockView::CratesBlockView(VornCrates::Props props, QWidget* parent)
    : VornCrates(std::move(props), parent)
{
}

void CratesBlockView::registerIn(BlockRegistry& registry)
{
    // The static props(payload) hides the inherited getter of the same name, so this address is
    // unambiguous.
    registerAdapter<VorndocRender::block::Crates, CratesBlockView>(registry, &CratesBlockView::props);
}

} // namespace VornDocKit
