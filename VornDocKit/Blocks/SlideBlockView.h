#pragma once
// One slide of a deck inside a document: the section's default card with the kicker line over the
// slide's blocks, counting its nesting as a section does. The layout word and the speaker notes are
// carried and never drawn.
#include "VornDocKit/Blocks/Section/VornSectionCard.h"
#include "VornDocKit/Renderer/BlockChildList.h"

namespace VornDocKit {

class SlideBlockView : public VornSectionCard {
    Q_OBJECT
public:
    SlideBlockView(const VorndocRender::block::Slide& slide, const VornDocEnvironment& environment,
                   const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::Slide& slide, const VornDocEnvironment& environment);
    int depth() const { return depth_; }

    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList list_;
    int depth_ = 0;
    std::optional<QString> kicker_;
    bool capped_ = false;
};

} // namespace VornDocKit
