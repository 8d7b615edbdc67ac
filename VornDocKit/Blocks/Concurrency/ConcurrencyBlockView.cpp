#include "VornDocKit/Blocks/Concurrency/ConcurrencyBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

ConcurrencyBlockView::ConcurrencyBlockView(VornConcurrency::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornConcurrency(std::move(props), this);
    layout->addWidget(card_);
}

void ConcurrencyBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Concurrency, ConcurrencyBlockView>(registry, &ConcurrencyBlockView::props);
}

} // namespace VornDocKit
