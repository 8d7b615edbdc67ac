#pragma once
// The `::section` block as a document draws it, and the nesting stop every depth-counting container
// shares: below the cap the children go back through the dispatcher one level deeper; at the cap no child
// is built and the card is the "…" placard.
#include "VornDocKit/Blocks/Section/VornSection.h"
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/BlockViewArguments.h"

namespace VornDocKit {

// True when a depth-counting container at `depth` draws no children.
bool isAtDepthCap(int depth);
// What the children of a container see: its environment one depth level deeper.
VornDocEnvironment deeperEnvironment(const VornDocEnvironment& environment, int depth);

class SectionContainerBlockView : public VornSection {
    Q_OBJECT
public:
    SectionContainerBlockView(const SectionContainerBlockViewArguments& arguments, const VornDocEnvironment& environment,
                              const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const SectionContainerBlockViewArguments& arguments, const VornDocEnvironment& environment);
    int depth() const { return depth_; }

    static void registerIn(BlockRegistry& registry);

private:
    BlockChildList list_;
    int depth_ = 0;
};

} // namespace VornDocKit
