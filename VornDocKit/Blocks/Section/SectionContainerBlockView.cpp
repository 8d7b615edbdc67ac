/*
 * Draws a section whose children are blocks themselves and limits how deep sections can nest. The
 * environment carries the depth: setInputs reads it, compares it with the cap and hands the
 * children a copy one level deeper. Construction and updates both go through setInputs, so the cap
 * is decided anew each time.
 */
#include "VornDocKit/Blocks/Section/SectionContainerBlockView.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

bool isAtDepthCap(int depth)
{
    // The cap itself already counts as capped, and so does anything deeper.
    return depth >= int(VornSectionMetrics::maxDepth);
}

VornDocEnvironment deeperEnvironment(const VornDocEnvironment& environment, int depth)
{
    VornDocEnvironment deeper = environment;
    deeper.depth = depth + 1;
    return deeper;
}

// The list needs the layout owned by the base, which is complete by then. The children come only
// with setInputs.
SectionContainerBlockView::SectionContainerBlockView(const SectionContainerBlockViewArguments& arguments,
                                                     const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornSection({arguments.bg, arguments.headline, arguments.subtitle, isAtDepthCap(environment.depth)}, {}, parent),
      list_(childrenLayout(), BlockChildList::Level::raised, 0, registry)
{
    setInputs(arguments, environment);
}

void SectionContainerBlockView::setInputs(const SectionContainerBlockViewArguments& arguments,
                                          const VornDocEnvironment& environment)
{
    depth_ = environment.depth;
    const bool capped = isAtDepthCap(depth_);
    // A capped section builds no child at all, whatever it carries.
    static const std::vector<NativeBlock> none;
    // At depth 1 the children get depth 2; the section's own environment is left unchanged.
    list_.sync(capped ? none : arguments.children, deeperEnvironment(environment, depth_));
    childrenChanged();
    setProps({arguments.bg, arguments.headline, arguments.subtitle, capped});
}

void SectionContainerBlockView::registerIn(BlockRegistry& registry)
{
    // The registry is captured by reference, so it must stay in place while this entry can be
    // used.
    registry.add(NativeBlock::Case::sectionContainer,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new SectionContainerBlockView(
                          SectionContainerBlockViewArguments::of(*parsed.get_if<VorndocRender::block::SectionContainer>()),
                          environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<SectionContainerBlockView*>(view)->setInputs(
                          SectionContainerBlockViewArguments::of(*parsed.get_if<VorndocRender::block::SectionContainer>()),
                          environment);
                  }});
}

} // namespace VornDocKit
