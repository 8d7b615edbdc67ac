/*
 * Connects parsed banner blocks to the banner widget. The view keeps the record it was last given,
 * converts it to props through propsOf, and is built or updated by the two functions it registers.
 */
#include "VornDocKit/Blocks/Banner/BannerBlockView.h"

#include "VornDocKit/Blocks/Hero/HeroBlockView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

BannerBlockView::BannerBlockView(const block::Banner& banner, QWidget* parent) : VornBanner(propsOf(banner), parent), native_(banner) {}

void BannerBlockView::setInputs(const block::Banner& banner)
{
    // VornBanner's setProps rebuilds every time, so this comparison is what spares an unchanged
    // re-parse the work.
    if (banner == native_) return;
    native_ = banner;
    setProps(propsOf(banner));
}

VornBanner::Props BannerBlockView::propsOf(const block::Banner& banner)
{
    // The banner's buttons are the hero's records, wired the same way.
    return {banner.headline, banner.subtitle, banner.content, HeroBlockView::heroButtons(banner.buttons), banner.anchorId};
}

void BannerBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(block::Banner::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new BannerBlockView(*parsed.get_if<block::Banner>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having been made by the builder above.
                      static_cast<BannerBlockView*>(view)->setInputs(*parsed.get_if<block::Banner>());
                  }});
}

} // namespace VornDocKit
