/*
 * Adapts a parsed chat-thread block to the VornChatThread widget it holds. The constructor and
 * setThread() both go through propsFor(), so a first draw and a later update map the record in the
 * same way. registerIn() gives the registry one callback that makes the view and one that
 * refreshes it.
 */
#include "VornDocKit/Blocks/ChatThread/ChatThreadBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

std::optional<QString> rawOf(const std::optional<VorndocRender::NativeAction>& action)
{
    if (!action) return std::nullopt;
    return action->raw;
}

} // namespace

ChatThreadBlockView::ChatThreadBlockView(const block::ChatThread& thread, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    thread_ = new VornChatThread(propsFor(thread), this);
    layout->addWidget(thread_);
    // Maximum caps the height at the size hint, so the view does not stretch into spare room below
    // it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ChatThreadBlockView::setThread(const block::ChatThread& thread) { thread_->setProps(propsFor(thread)); }

VornChatThread::Props ChatThreadBlockView::propsFor(const block::ChatThread& thread)
{
    // Positional, in the field order of VornChatThread::Props; the first four share one type, so a
    // swap would still compile.
    return {thread.source, rawOf(thread.onAction), rawOf(thread.onReact), rawOf(thread.onDocOpen), mapped(thread.messages)};
}

// An absent side counts as the other side's, and is settled before from() is asked.
bool ChatThreadBlockView::isOwn(const std::optional<QString>& side) { return side && VornChatSides::from(side) == VornChatSide::own; }

QList<VornChatMessage> ChatThreadBlockView::mapped(const std::vector<VorndocRender::NativeChatMessage>& messages)
{
    QList<VornChatMessage> mapped;
    mapped.reserve(qsizetype(messages.size()));
    for (const VorndocRender::NativeChatMessage& message : messages) {
        VornChatMessage item{isOwn(message.side) ? VornChatSide::own : VornChatSide::them, message.sender, message.timestamp, message.text, {}};
        for (const VorndocRender::NativeChatReaction& reaction : message.reactions)
            item.reactions << VornChatReaction{reaction.label, reaction.count, reaction.mine};
        mapped << std::move(item);
    }
    return mapped;
}

void ChatThreadBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::chatThread,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // Both callbacks rely on the block being of the case registered here,
                      // because the get_if() result is dereferenced directly.
                      return new ChatThreadBlockView(*parsed.get_if<block::ChatThread>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having come from the callback above.
                      static_cast<ChatThreadBlockView*>(view)->setThread(*parsed.get_if<block::ChatThread>());
                  }});
}

} // namespace VornDocKit
