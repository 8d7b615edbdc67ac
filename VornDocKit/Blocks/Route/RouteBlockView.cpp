#include "VornDocKit/Blocks/Route/RouteBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace block = VorndocRender::block;

RouteBlockView::RouteBlockView(VornRoute::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornRoute(std::move(props), this);
    layout->addWidget(card_);
}

VornRoute::Props RouteBlockView::props(const block::Route& payload)
{
    // The parser's `body` is the request body; `filter` and `sort` are not the card's to draw.
    return {payload.method, payload.path, payload.auth, payload.returns, payload.body, payload.handler, payload.content};
}

void RouteBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Route, RouteBlockView>(registry, &RouteBlockView::props);
}

} // namespace VornDocKit
