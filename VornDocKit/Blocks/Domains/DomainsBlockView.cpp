/*
 * Registers the domains card for its block type, with the static props function translating each
 * parsed payload into the card's own entries.
 */
#include "VornDocKit/Blocks/Domains/DomainsBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

DomainsBlockView::DomainsBlockView(VornDomains::Props props, QWidget* parent)
    : VornDomains(std::move(props), parent)
{
}

void DomainsBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Domains, DomainsBlockView>(registry, &DomainsBlockView::props);
}

} // namespace VornDocKit
