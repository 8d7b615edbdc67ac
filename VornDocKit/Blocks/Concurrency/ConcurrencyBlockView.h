#pragma once
// The `::concurrency` block as a document draws it: the parsed type, limits and HTTPS flag handed to the
// card unchanged.
#include "VornDocKit/Blocks/Concurrency/VornConcurrency.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ConcurrencyBlockView : public VornConcurrency {
    Q_OBJECT
public:
    explicit ConcurrencyBlockView(VornConcurrency::Props props, QWidget* parent = nullptr);

    static VornConcurrency::Props props(const VorndocRender::block::Concurrency& payload)
    {
        return {payload.concurrencyType, payload.hardLimit, payload.softLimit, payload.forceHttps};
    }

    void setInputs(VornConcurrency::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornConcurrency* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
