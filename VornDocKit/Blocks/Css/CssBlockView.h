#pragma once
// The `::css` block as a document draws it: the body as written, handed to the card unchanged.
#include "VornDocKit/Blocks/Css/VornCss.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

// The card itself, with no holder around it: one widget and one layout fewer per block.
class CssBlockView : public VornCss {
    Q_OBJECT
public:
    explicit CssBlockView(Props props, QWidget* parent = nullptr) : VornCss(std::move(props), parent) {}

    static Props propsFrom(const VorndocRender::block::Css& payload) { return {payload.content}; }

    VornCss* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
