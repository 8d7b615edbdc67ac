#include "VornDocKit/Blocks/LogStream/LogStreamBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

LogStreamBlockView::LogStreamBlockView(VornLogStream::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornLogStream(std::move(props), this);
    layout->addWidget(card_);
}

void LogStreamBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::LogStream, LogStreamBlockView>(registry, &LogStreamBlockView::props);
}

} // namespace VornDocKit
