/*
 * Builds tab panes in two ways: from a parsed tab-content block, whose children a child list keeps
 * in step, and around a single widget made by a builder function. Both decide the gate for the
 * current size class, pass the decision down in a copied environment, and turn width, alignment
 * and decision into props through paneProps.
 */
#include "VornDocKit/Blocks/TabContent/TabContentBlockView.h"

#include "VornDocKit/Renderer/VornDocLayoutPlan.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornTabContent::Props paneProps(const QString& tab, const VornDocContentColumn& column, bool showsHeader,
                                const VornDocGateDecision& decision)
{
    return {tab, column.maxWidth, column.centered, showsHeader, decision.descriptor()};
}

} // namespace

// The base must exist before list_, which takes its column layout. The first props carry just the
// tab name and fixed defaults; setInputs supplies the real column and gate before the constructor
// returns.
TabContentBlockView::TabContentBlockView(const block::TabContent& pane, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : VornTabContent({pane.tab, std::nullopt, false, true, QString()}, {}, parent), list_(columnLayout(), BlockChildList::Level::raised, 1, registry)
{
    setInputs(pane, environment);
}

void TabContentBlockView::setInputs(const block::TabContent& pane, const VornDocEnvironment& environment)
{
    // Decided first, because both the children's environment and the props need it.
    decision_ = decide(pane.gate, environment.sizeClass);
    VornDocEnvironment inside = environment;
    // Children sit one level deeper: a pane at depth 0 gives them depth 1. The caller's
    // environment stays unchanged.
    inside.depth = environment.depth + 1;
    inside.classGate = decision_;
    list_.sync(pane.children, inside);
    setProps(paneProps(pane.tab, VornDocLayoutPlan::contentColumn(pane.width, pane.align, environment.sizeClass), true,
                       decision_));
}

void TabContentBlockView::registerIn(BlockRegistry& registry)
{
    // The registry is captured by reference, so it must still exist whenever the create callback
    // runs.
    registry.add(NativeBlock::Case::tabContent,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new TabContentBlockView(*parsed.get_if<block::TabContent>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<TabContentBlockView*>(view)->setInputs(*parsed.get_if<block::TabContent>(), environment);
                  }});
}

VornDocContentColumnView::VornDocContentColumnView(const std::optional<VorndocRender::NativePerClassU32>& width,
                                                   const std::optional<QString>& align,
                                                   const VorndocRender::NativeClassGate& gate,
                                                   const std::function<QWidget*(QWidget*)>& content,
                                                   const VornDocEnvironment& environment, QWidget* parent)
    : VornTabContent({}, {}, parent), decision_(decide(gate, environment.sizeClass))
{
    VornDocEnvironment inside = environment;
    inside.classGate = decision_;
    // Set before the builder runs, so the content is made in a column that already carries the
    // decision. An empty builder adds no widget, and depth is not raised here.
    VornDocEnvironment::set(column(), inside);
    if (content) columnLayout()->insertWidget(1, content(column()));
    setProps(paneProps({}, VornDocLayoutPlan::contentColumn(width, align, environment.sizeClass), false, decision_));
}

} // namespace VornDocKit
