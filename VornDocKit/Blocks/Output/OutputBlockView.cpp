#include "VornDocKit/Blocks/Output/OutputBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

OutputBlockView::OutputBlockView(VornOutput::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornOutput(std::move(props), this);
    layout->addWidget(card_);
}

void OutputBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Output, OutputBlockView>(registry, &OutputBlockView::props);
}

} // namespace VornDocKit
