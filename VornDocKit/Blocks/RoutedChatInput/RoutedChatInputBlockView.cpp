/*
 * Wraps one VornRoutedChatInput for a parsed chat-input record and registers that wrapper for the
 * chatInput case. Construction and setInput both turn the record into props through propsFor,
 * which leaves the callback empty, so a document's composer has no host to deliver to.
 */
#include "VornDocKit/Blocks/RoutedChatInput/RoutedChatInputBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

RoutedChatInputBlockView::RoutedChatInputBlockView(const block::ChatInput& input, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    input_ = new VornRoutedChatInput(propsFor(input), this);
    layout->addWidget(input_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void RoutedChatInputBlockView::setInput(const block::ChatInput& input) { input_->setProps(propsFor(input)); }

VornRoutedChatInputStyle RoutedChatInputBlockView::style(const QString& action, const std::optional<QString>& placeholder,
                                                         const QStringList& modes)
{
    return VornRoutedChatInputStyle::resolve(action, placeholder, modes, 0, QString());
}

VornRoutedChatInput::Props RoutedChatInputBlockView::propsFor(const block::ChatInput& input)
{
    return {input.action, input.placeholder, QStringList(input.modes.begin(), input.modes.end()), {}};
}

void RoutedChatInputBlockView::registerIn(BlockRegistry& registry)
{
    // Both lambdas dereference get_if directly, so they may run only for a record that holds a
    // ChatInput. The update lambda also needs a view made by the first one, because static_cast
    // checks nothing. Updating in place keeps the draft and the picked chip.
    registry.add(NativeBlock::Case::chatInput,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new RoutedChatInputBlockView(*parsed.get_if<block::ChatInput>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<RoutedChatInputBlockView*>(view)->setInput(*parsed.get_if<block::ChatInput>());
                  }});
}

} // namespace VornDocKit
