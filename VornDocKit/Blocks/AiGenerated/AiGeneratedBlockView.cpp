/*
 * Hands parsed AI-generated blocks to the provenance card. Creation and update share one
 * conversion, so an updated view ends up with the same props as one newly built from that block.
 * The wrapper adds no margins, which leaves the spacing to the card.
 */
#include "VornDocKit/Blocks/AiGenerated/AiGeneratedBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornAiGenerated::Props parsedAiGeneratedProps(const NativeBlock& parsed)
{
    // The block must hold an AiGenerated value, which is why the closures are registered under the
    // aiGenerated case.
    const auto* generated = parsed.get_if<block::AiGenerated>();
    return {generated->model, generated->date, generated->reviewed, generated->content};
}

} // namespace

AiGeneratedBlockView::AiGeneratedBlockView(VornAiGenerated::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornAiGenerated(std::move(props), this);
    layout->addWidget(card_);
}

void AiGeneratedBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::aiGenerated,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new AiGeneratedBlockView(parsedAiGeneratedProps(parsed), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // Valid only for views made by the first closure.
                      static_cast<AiGeneratedBlockView*>(view)->setInputs(parsedAiGeneratedProps(parsed));
                  }});
}

} // namespace VornDocKit
