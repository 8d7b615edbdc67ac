#pragma once
// The `::hero` block as a document draws it: headline, subtitle, badge, alignment, picture and body
// handed to the hero unchanged, and each authored button made a plain button whose press goes through
// the kit's one link rule.
#include "VornDocKit/Blocks/Hero/VornHero.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class HeroBlockView : public VornHero {
    Q_OBJECT
public:
    explicit HeroBlockView(const VorndocRender::block::Hero& hero, QWidget* parent = nullptr);

    // Every authored button in order, nothing dropped or trimmed; a press performs its href.
    static std::vector<VornHeroButton> heroButtons(const std::vector<VorndocRender::NativeHeroButton>& buttons);
    static VornDocHrefActivation activation(const QString& href) { return VornDocHrefActivation::verb(href); }
    static Props propsOf(const VorndocRender::block::Hero& hero);

    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::Hero& hero);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::Hero native_;
};

} // namespace VornDocKit
