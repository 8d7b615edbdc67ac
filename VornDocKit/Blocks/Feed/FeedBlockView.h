#pragma once
// The `::feed` block as a document draws it: the parsed source and mode handed to the card
// unchanged.
#include "VornDocKit/Blocks/Feed/VornFeed.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class FeedBlockView : public QWidget {
    Q_OBJECT
public:
    explicit FeedBlockView(VornFeed::Props props, QWidget* parent = nullptr);

    static VornFeed::Props props(const VorndocRender::block::Feed& payload) { return {payload.source, payload.stream}; }

    void setInputs(VornFeed::Props props) { card_->setProps(std::move(props)); }
    VornFeed* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornFeed* card_;
};

} // namespace VornDocKit
