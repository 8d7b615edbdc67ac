/*
 * Adapts a parsed decision block to the VornDecision widget, which fills this view edge to edge.
 * The registry gets one function that builds the view and one that hands new props to an existing
 * view.
 */
#include "VornDocKit/Blocks/Decision/DecisionBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// Expects a block that holds a block::Decision, since the result of get_if is read directly.
VornDecision::Props parsedDecisionProps(const NativeBlock& parsed)
{
    const auto* decision = parsed.get_if<block::Decision>();
    return {decision->status, decision->date, QStringList(decision->deciders.begin(), decision->deciders.end()),
            decision->content};
}

} // namespace

DecisionBlockView::DecisionBlockView(VornDecision::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    decision_ = new VornDecision(std::move(props), this);
    layout->addWidget(decision_);
}

void DecisionBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::decision,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new DecisionBlockView(parsedDecisionProps(parsed), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on being given a view made by the function above.
                      static_cast<DecisionBlockView*>(view)->setInputs(parsedDecisionProps(parsed));
                  }});
}

} // namespace VornDocKit
