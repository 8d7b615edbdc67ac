/*
 * Connects parsed code blocks to the listing card. The view is a bare frame around one VornCode,
 * and registerIn() supplies the functions that create it and later pass new input to the same
 * card.
 */
#include "VornDocKit/Blocks/Code/CodeBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

CodeBlockView::CodeBlockView(std::optional<QString> language, std::optional<QString> filePath, QString content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Props takes the body first, then language and path. Those two share a type, so swapping them
    // would still compile. The last, empty member is the set of highlighted lines.
    code_ = new VornCode({std::move(content), std::move(language), std::move(filePath), {}}, this);
    layout->addWidget(code_);
}

void CodeBlockView::setInputs(std::optional<QString> language, std::optional<QString> filePath, QString content)
{
    // An unchanged block costs only a comparison, because setProps() returns early on equal props.
    code_->setProps({std::move(content), std::move(language), std::move(filePath), {}});
}

void CodeBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::code,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* code = parsed.get_if<block::Code>();
                      return new CodeBlockView(code->language, code->filePath, code->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* code = parsed.get_if<block::Code>();
                      static_cast<CodeBlockView*>(view)->setInputs(code->language, code->filePath, code->content);
                  }});
}

} // namespace VornDocKit
