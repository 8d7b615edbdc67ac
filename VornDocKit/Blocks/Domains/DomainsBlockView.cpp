#include "VornDocKit/Blocks/Domains/DomainsBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

DomainsBlockView::DomainsBlockView(VornDomains::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornDomains(std::move(props), this);
    layout->addWidget(card_);
}

void DomainsBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Domains, DomainsBlockView>(registry, &DomainsBlockView::props);
}

} // namespace VornDocKit
