/*
 * Registers a pair of callbacks for gate blocks, one building a view and one feeding new fields to
 * an existing view; both use the same conversion, so either route gives the card equal inputs.
 */
#include "VornDocKit/Blocks/Gate/GateBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornGate::Props parsedGateProps(const NativeBlock& parsed)
{
    // The block must hold a Gate payload, as the pointer is read directly.
    const auto* gate = parsed.get_if<block::Gate>();
    return {gate->title, gate->subtitle, gate->action, gate->fieldLabel, gate->submitLabel, gate->error};
}

} // namespace

GateBlockView::GateBlockView(VornGate::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gate_ = new VornGate(std::move(props), this);
    layout->addWidget(gate_);
}

void GateBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::gate,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new GateBlockView(parsedGateProps(parsed), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast holds only for views built by the callback above.
                      static_cast<GateBlockView*>(view)->setInputs(parsedGateProps(parsed));
                  }});
}

} // namespace VornDocKit
