#pragma once
// The `::css` block as a document draws it: the body as written, handed to the card unchanged.
#include "VornDocKit/Blocks/Css/VornCss.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CssBlockView : public QWidget {
    Q_OBJECT
public:
    explicit CssBlockView(VornCss::Props props, QWidget* parent = nullptr);

    static VornCss::Props props(const VorndocRender::block::Css& payload) { return {payload.content}; }

    void setInputs(VornCss::Props props) { card_->setProps(std::move(props)); }
    VornCss* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornCss* card_;
};

} // namespace VornDocKit
