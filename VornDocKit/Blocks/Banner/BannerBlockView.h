#pragma once
// The `::banner` block as a document draws it: headline, subtitle, body and anchor handed to the band
// unchanged, and each authored button made a plain button whose press goes through the kit's one link rule.
#include "VornDocKit/Blocks/Banner/VornBanner.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BannerBlockView : public VornBanner {
    Q_OBJECT
public:
    explicit BannerBlockView(const VorndocRender::block::Banner& banner, QWidget* parent = nullptr);

    static Props propsOf(const VorndocRender::block::Banner& banner);
    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::Banner& banner);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Banner native_;
};

} // namespace VornDocKit
