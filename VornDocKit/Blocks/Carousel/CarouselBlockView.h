#pragma once
// The `::carousel` block as a document draws it: the stacked slide cards of its slides, as parsed.
#include "VornDocKit/Blocks/Carousel/VornCarousel.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CarouselBlockView : public VornCarousel {
    Q_OBJECT
public:
    explicit CarouselBlockView(const VorndocRender::block::Carousel& carousel, QWidget* parent = nullptr);

    // Field for field; every trim and drop is the style's.
    static QList<VornCarouselSlide> slides(const VorndocRender::block::Carousel& carousel);
    void setInputs(const VorndocRender::block::Carousel& carousel) { setProps({slides(carousel)}); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
