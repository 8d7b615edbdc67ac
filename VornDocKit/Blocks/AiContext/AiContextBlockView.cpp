/*
 * Connects parsed AI context blocks to the card that draws them. registerIn gives the registry two
 * closures for one case: the first builds a view, the second pushes a parsed block into an
 * existing one, and both use the same props conversion. The view itself is a frame without margins
 * around a single card.
 */
#include "VornDocKit/Blocks/AiContext/AiContextBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornAiContext::Props parsedAiContextProps(const NativeBlock& parsed)
{
    const auto* context = parsed.get_if<block::AiContext>();
    return {context->model, AiContextBlockView::tokens(context->tokens), context->loaded, context->content};
}

} // namespace

AiContextBlockView::AiContextBlockView(VornAiContext::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornAiContext(std::move(props), this);
    layout->addWidget(card_);
}

void AiContextBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::aiContext,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new AiContextBlockView(parsedAiContextProps(parsed), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view being one that the first closure built.
                      // Unchanged props cost nothing here, as setProps returns early on them.
                      static_cast<AiContextBlockView*>(view)->setInputs(parsedAiContextProps(parsed));
                  }});
}

} // namespace VornDocKit
