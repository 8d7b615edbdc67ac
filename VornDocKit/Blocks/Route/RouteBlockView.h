#pragma once
// The `::route` block as a document draws it: the parsed method, path, auth, returns, request body,
// handler and remaining prose handed to the card unchanged; it wires no action.
#include "VornDocKit/Blocks/Route/VornRoute.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class RouteBlockView : public VornRoute {
    Q_OBJECT
public:
    explicit RouteBlockView(Props props, QWidget* parent = nullptr) : VornRoute(std::move(props), parent) {}

    static Props propsFrom(const VorndocRender::block::Route& payload);

    // The adapter is its card.
    VornRoute* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
