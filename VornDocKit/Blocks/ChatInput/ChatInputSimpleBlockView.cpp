/*
 * Adapts a parsed chat block and the host's values to one VornChatInput that fills the view.
 * Construction and later updates both go through propsFor, so they map inputs the same way. Of the
 * two registered callbacks, the first builds the view and the second refreshes it in place, which
 * leaves the inner field alone.
 */
#include "VornDocKit/Blocks/ChatInput/ChatInputSimpleBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

ChatInputSimpleBlockView::ChatInputSimpleBlockView(std::optional<QString> placeholder, std::optional<QString> action,
                                                   const VornDocHostValues& host, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    input_ = new VornChatInput(propsFor(std::move(placeholder), std::move(action), host), this);
    layout->addWidget(input_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ChatInputSimpleBlockView::setInputs(std::optional<QString> placeholder, std::optional<QString> action,
                                         const VornDocHostValues& host)
{
    input_->setProps(propsFor(std::move(placeholder), std::move(action), host));
}

VornChatInput::Props ChatInputSimpleBlockView::propsFor(std::optional<QString> placeholder, std::optional<QString> action,
                                                        const VornDocHostValues& host)
{
    VornChatInput::Props props{std::move(placeholder), std::move(action), VornChatInputArms::resolve(host.macComposer),
                               host.chatInputEnabled, {}};
    // Wrapped only when the host has a callback: VornChatInput counts as bound when onSubmit holds
    // a function, so an unconditional lambda would make every composer look bound.
    if (host.chatSubmit) props.onSubmit = [submit = host.chatSubmit](const QString& text) { submit(text); };
    return props;
}

namespace {

std::optional<QString> chatActionText(const block::ChatInputSimple& parsed)
{
    if (!parsed.action) return std::nullopt;
    return parsed.action->raw;
}

} // namespace

void ChatInputSimpleBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::chatInputSimple,
                 {[](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      // Dereferenced unchecked on the strength of the case it is registered under;
                      // the refresh callback relies on the same.
                      const auto* chat = parsed.get_if<block::ChatInputSimple>();
                      return new ChatInputSimpleBlockView(chat->placeholder, chatActionText(*chat), environment.host, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      const auto* chat = parsed.get_if<block::ChatInputSimple>();
                      // The cast holds for views made by the callback above, so the pair must stay
                      // registered together.
                      static_cast<ChatInputSimpleBlockView*>(view)->setInputs(chat->placeholder, chatActionText(*chat), environment.host);
                  }});
}

} // namespace VornDocKit
