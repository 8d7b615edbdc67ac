/*
 * Adapts a parsed hero block to the drawn hero. registerIn() gives the registry one function that
 * creates the view and one that feeds a later parse into the existing view through setInputs().
 */
#include "VornDocKit/Blocks/Hero/HeroBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

HeroBlockView::HeroBlockView(const block::Hero& hero, QWidget* parent) : VornHero(propsOf(hero), parent), native_(hero) {}

void HeroBlockView::setInputs(const block::Hero& hero)
{
    // Setting props rebuilds the texts and layout, so an equal block stops here.
    if (hero == native_) return;
    native_ = hero;
    setProps(propsOf(hero));
}

std::vector<VornHeroButton> HeroBlockView::heroButtons(const std::vector<VorndocRender::NativeHeroButton>& buttons)
{
    std::vector<VornHeroButton> made;
    made.reserve(buttons.size());
    // The href is copied into the closure because a press can come long after the parsed button is
    // gone.
    for (const VorndocRender::NativeHeroButton& button : buttons)
        made.push_back({button.label, button.primary, [href = button.href] { VornDocHrefActivation::activate(href); }});
    return made;
}

VornHero::Props HeroBlockView::propsOf(const block::Hero& hero)
{
    // The hero draws neither the anchor nor a video and its poster.
    return {hero.headline, hero.subtitle, hero.badge, hero.align, hero.image, heroButtons(hero.buttons), hero.content};
}

void HeroBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(block::Hero::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new HeroBlockView(*parsed.get_if<block::Hero>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast and the dereference both rely on the view and the block belonging
                      // to the case registered here.
                      static_cast<HeroBlockView*>(view)->setInputs(*parsed.get_if<block::Hero>());
                  }});
}

} // namespace VornDocKit
