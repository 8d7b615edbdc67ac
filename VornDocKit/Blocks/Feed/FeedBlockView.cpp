/*
 * Wraps one feed card in a layout without margins, and registers the view for parsed feed blocks
 * with props() translating the payload into the card's inputs.
 */
#include "VornDocKit/Blocks/Feed/FeedBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

FeedBlockView::FeedBlockView(VornFeed::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornFeed(std::move(props), this);
    layout->addWidget(card_);
}

void FeedBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Feed, FeedBlockView>(registry, &FeedBlockView::props);
}

} // namespace VornDocKit
