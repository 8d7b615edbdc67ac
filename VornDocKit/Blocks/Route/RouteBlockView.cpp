#include "VornDocKit/Blocks/Route/RouteBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

RouteBlockView::Props RouteBlockView::propsFrom(const block::Route& payload)
{
    // The parser's `body` is the request body; `filter` and `sort` are not the card's to draw.
    return {payload.method, payload.path, payload.auth, payload.returns, payload.body, payload.handler, payload.content};
}

void RouteBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<block::Route, RouteBlockView>(registry, &RouteBlockView::propsFrom);
}

} // namespace VornDocKit
