/*
 * Wraps one VornDivider in a margin-free layout and registers it as the widget for divider blocks,
 * passing the parsed label through both when the widget is built and when it is updated.
 */
#include "VornDocKit/Blocks/Divider/DividerBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

DividerBlockView::DividerBlockView(std::optional<QString> label, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    divider_ = new VornDivider({std::move(label)}, this);
    layout->addWidget(divider_);
}

void DividerBlockView::registerIn(BlockRegistry& registry)
{
    // The registry must hand these two functions blocks of the divider case, since get_if is
    // dereferenced directly; the cast in the second likewise relies on the view having been made
    // by the first.
    registry.add(NativeBlock::Case::divider,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new DividerBlockView(parsed.get_if<block::Divider>()->label, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<DividerBlockView*>(view)->setInputs(parsed.get_if<block::Divider>()->label);
                  }});
}

} // namespace VornDocKit
