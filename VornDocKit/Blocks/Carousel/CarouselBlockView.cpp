/*
 * Connects parsed `::carousel` blocks to the carousel widget: the registry gets one function that
 * creates the view and one that feeds new input to an existing view. Both convert the parsed
 * slides through slides(), and updates end in setProps, which ignores equal input.
 */
#include "VornDocKit/Blocks/Carousel/CarouselBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

CarouselBlockView::CarouselBlockView(const block::Carousel& carousel, QWidget* parent) : VornCarousel({slides(carousel)}, parent) {}

QList<VornCarouselSlide> CarouselBlockView::slides(const block::Carousel& carousel)
{
    QList<VornCarouselSlide> slides;
    slides.reserve(static_cast<qsizetype>(carousel.slides.size()));
    for (const VorndocRender::NativeCarouselSlide& slide : carousel.slides) slides.append({slide.title, slide.body, slide.image, slide.alt});
    return slides;
}

void CarouselBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions dereference get_if directly, so they depend on being called only for blocks
    // of this case. The update's static_cast likewise needs a view made by the first function.
    registry.add(block::Carousel::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new CarouselBlockView(*parsed.get_if<block::Carousel>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<CarouselBlockView*>(view)->setInputs(*parsed.get_if<block::Carousel>());
                  }});
}

} // namespace VornDocKit
