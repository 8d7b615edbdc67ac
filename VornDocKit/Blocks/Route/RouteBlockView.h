#pragma once
// The `::route` block as a document draws it: the parsed method, path, auth, returns, request body,
// handler and remaining prose handed to the card unchanged; it wires no action.
#include "VornDocKit/Blocks/Route/VornRoute.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class RouteBlockView : public QWidget {
    Q_OBJECT
public:
    explicit RouteBlockView(VornRoute::Props props, QWidget* parent = nullptr);

    static VornRoute::Props props(const VorndocRender::block::Route& payload);

    void setInputs(VornRoute::Props props) { card_->setProps(std::move(props)); }
    VornRoute* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornRoute* card_;
};

} // namespace VornDocKit
