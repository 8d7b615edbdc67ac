/*
 * Turns a parsed split pane block into the props and planes of VornSplitPane, and keeps a live
 * view in step with later parses. The constructor and setInputs take the same path: splitPaneProps
 * settles the arm and the back callback, drawn makes the left children, and rightPlane makes the
 * right ones and cuts them by the counts rightPaneParts finds. registerIn hooks both into a
 * BlockRegistry, which has to outlive the views because they keep a reference to it.
 */
#include "VornDocKit/Blocks/SplitPane/SplitPaneBlockView.h"

#include "VornDocKit/Blocks/Modal/ModalBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The style is resolved here just so backActivation can tell whether the action is a route; the
// base class resolves its own again from the props.
VornSplitPane::Props splitPaneProps(const block::SplitPane& pane, const VornDocEnvironment& environment)
{
    const VornSplitPaneArm arm = VornSplitPaneArms::from(environment.host.splitPaneFills);
    const VornSplitPaneStyle style = VornSplitPaneStyle::resolve(pane.ratio, pane.backLabel, pane.backAction, false, arm,
                                                                 int(pane.left.size()), int(pane.right.size()));
    return {pane.ratio, pane.backLabel, pane.backAction, false, arm, environment.host.splitRightHeader,
            SplitPaneBlockView::backActivation(style)};
}

} // namespace

// registry_ is not set yet while the base is being built, so the planes are drawn from the
// registry parameter through static functions.
SplitPaneBlockView::SplitPaneBlockView(const block::SplitPane& pane, const VornDocEnvironment& environment,
                                       const BlockRegistry& registry, QWidget* parent)
    : VornSplitPane(splitPaneProps(pane, environment),
                    {drawn(pane.left, environment, registry), rightPlane(pane.right, environment, registry)}, parent),
      registry_(registry)
{
}

void SplitPaneBlockView::setInputs(const block::SplitPane& pane, const VornDocEnvironment& environment)
{
    // Callbacks compare by identity, so a fresh onBack alone would make setProps rebuild the whole
    // pane and lose its scroll positions.
    VornSplitPane::Props next = splitPaneProps(pane, environment);
    // The activation is made anew each time; the same route keeps the one already held.
    if (next.backAction == props().backAction && next.backLabel == props().backLabel) next.onBack = props().onBack;
    // If the props differ, this rebuilds and fills the new columns with the old planes; setPlanes
    // then puts the new ones in.
    setProps(std::move(next));
    setPlanes({drawn(pane.left, environment, registry_), rightPlane(pane.right, environment, registry_)});
}

// Example: toolbar, text, toolbar, chatInputSimple gives i = 1 and footerStart = 3, then 2 once
// the toolbar joins the input, so head 1, transcript 1, footer 2. Without a final chatInputSimple
// the footer stays empty and later toolbars belong to the transcript.
SplitPaneBlockView::RightPaneParts SplitPaneBlockView::rightPaneParts(const std::vector<NativeBlock>& right)
{
    RightPaneParts parts;
    const std::size_t n = right.size();
    std::size_t i = 0;
    while (i < n && right[i].kind() == NativeBlock::Case::toolbar) parts.head.push_back(right[i++]);
    // An empty list or one of toolbars alone ends here, so right[n - 1] below is never read with n
    // at 0.
    if (i == n) return parts;
    std::size_t footerStart = n;
    if (right[n - 1].kind() == NativeBlock::Case::chatInputSimple) {
        footerStart = n - 1;
        // The toolbars right before the final input join it, never reaching back into the head's run.
        while (footerStart > i + 1 && right[footerStart - 1].kind() == NativeBlock::Case::toolbar) --footerStart;
    }
    parts.transcript.assign(right.begin() + std::ptrdiff_t(i), right.begin() + std::ptrdiff_t(footerStart));
    parts.footer.assign(right.begin() + std::ptrdiff_t(footerStart), right.end());
    return parts;
}

std::vector<VornOverlayChild> SplitPaneBlockView::drawn(const std::vector<NativeBlock>& blocks,
                                                        const VornDocEnvironment& environment, const BlockRegistry& registry)
{
    // ModalBlockView::drawn draws one level deeper than it is told: the pane's children sit at its depth.
    return ModalBlockView::drawn(blocks, environment.depth - 1, environment, registry);
}

VornSplitRightPlane SplitPaneBlockView::rightPlane(const std::vector<NativeBlock>& right,
                                                   const VornDocEnvironment& environment, const BlockRegistry& registry)
{
    const RightPaneParts parts = rightPaneParts(right);
    // The whole plane is drawn in one call and cut afterwards. The cut uses block counts as
    // offsets into the children, so it needs one child per block, in the same order.
    std::vector<VornOverlayChild> all = drawn(right, environment, registry);
    const auto h = std::ptrdiff_t(parts.head.size());
    const auto f = std::ptrdiff_t(parts.footer.size());
    VornSplitRightPlane plane;
    plane.head.assign(all.begin(), all.begin() + h);
    plane.transcript.assign(all.begin() + h, all.end() - f);
    plane.footer.assign(all.end() - f, all.end());
    return plane;
}

HostCallback<> SplitPaneBlockView::backActivation(const VornSplitPaneStyle& style)
{
    if (!style.isBackActionRoute) return {};
    // Copied out because the callback lives on after the style, which is a local in
    // splitPaneProps.
    const QString route = style.backAction;
    return HostCallback<>(std::function<void()>([route] { emit VornDocNavigator::shared().navigate(route); }));
}

void SplitPaneBlockView::registerIn(BlockRegistry& registry)
{
    // Both callbacks rely on the block being a splitPane, and the second also on the view being
    // one the first has made.
    registry.add(NativeBlock::Case::splitPane,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new SplitPaneBlockView(*parsed.get_if<block::SplitPane>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<SplitPaneBlockView*>(view)->setInputs(*parsed.get_if<block::SplitPane>(), environment);
                  }});
}

} // namespace VornDocKit
