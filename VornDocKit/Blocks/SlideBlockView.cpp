/*
 * Draws a slide as a section card with the kicker as headline and the slide's child blocks as
 * body. Construction and later updates both run through setInputs, which syncs the child list,
 * replaces the card's face if needed and then reports the changed children.
 */
#include "VornDocKit/Blocks/SlideBlockView.h"

#include "VornDocKit/Blocks/Section/SectionContainerBlockView.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

SlideBlockView::SlideBlockView(const block::Slide& slide, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornSectionCard(parent), list_(childrenLayout(), BlockChildList::Level::raised, 0, registry)
{
    setInputs(slide, environment);
}

void SlideBlockView::setInputs(const block::Slide& slide, const VornDocEnvironment& environment)
{
    depth_ = environment.depth;
    const bool capped = isAtDepthCap(depth_);
    static const std::vector<NativeBlock> none;
    // At the depth cap the list is handed no blocks, so nesting stops here and the face is marked
    // as capped instead.
    list_.sync(capped ? none : slide.children, deeperEnvironment(environment, depth_));
    // The kicker is drawn as written, spaces and all; only an empty one is none.
    std::optional<QString> kicker = slide.kicker && !slide.kicker->isEmpty() ? slide.kicker : std::nullopt;
    // The last test compares the face itself, so a headline that disagrees with the kicker is
    // replaced even when the stored fields match.
    if (kicker != kicker_ || capped != capped_ || (face().headline.has_value() != kicker.has_value())) {
        kicker_ = kicker;
        capped_ = capped;
        Face face;
        if (kicker) face.headline = VornDocAttributedText{*kicker, {}};
        face.isCapped = capped;
        setFace(std::move(face));
    }
    childrenChanged();
}

void SlideBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::slide,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      // The captured registry also builds the slide's own children, so it must
                      // outlive this callback.
                      return new SlideBlockView(*parsed.get_if<block::Slide>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<SlideBlockView*>(view)->setInputs(*parsed.get_if<block::Slide>(), environment);
                  }});
}

} // namespace VornDocKit
