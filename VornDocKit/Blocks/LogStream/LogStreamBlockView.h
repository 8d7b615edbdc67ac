#pragma once
// The `::log-stream` block as a document draws it: the parsed source and window, unchanged.
#include "VornDocKit/Blocks/LogStream/VornLogStream.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class LogStreamBlockView : public VornLogStream {
    Q_OBJECT
public:
    explicit LogStreamBlockView(VornLogStream::Props props, QWidget* parent = nullptr);

    static VornLogStream::Props props(const VorndocRender::block::LogStream& payload) { return {payload.source, payload.tail}; }

    void setInputs(VornLogStream::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornLogStream* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
