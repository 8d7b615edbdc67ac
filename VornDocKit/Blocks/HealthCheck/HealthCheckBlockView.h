#pragma once
// The `::health` block as a document draws it: the five parsed texts handed to the card unchanged.
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheck.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class HealthCheckBlockView : public VornHealthCheck {
    Q_OBJECT
public:
    explicit HealthCheckBlockView(VornHealthCheck::Props props, QWidget* parent = nullptr);

    static VornHealthCheck::Props props(const VorndocRender::block::Health& payload)
    {
        return {payload.path, payload.method, payload.grace, payload.interval, payload.timeout};
    }

    void setInputs(VornHealthCheck::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornHealthCheck* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
