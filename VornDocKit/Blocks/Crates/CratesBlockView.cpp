#include "VornDocKit/Blocks/Crates/CratesBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

CratesBlockView::CratesBlockView(VornCrates::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornCrates(std::move(props), this);
    layout->addWidget(card_);
}

void CratesBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Crates, CratesBlockView>(registry, &CratesBlockView::props);
}

} // namespace VornDocKit
