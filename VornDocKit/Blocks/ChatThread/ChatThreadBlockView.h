#pragma once
// The `::chat-thread` block as a document draws it: the authored messages mapped into the thread's own
// values, the action attributes carried as their raw text and never acted on.
#include "VornDocKit/Blocks/ChatThread/VornChatThread.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class ChatThreadBlockView : public QWidget {
    Q_OBJECT
public:
    explicit ChatThreadBlockView(const VorndocRender::block::ChatThread& thread, QWidget* parent = nullptr);

    void setThread(const VorndocRender::block::ChatThread& thread);
    VornChatThread* thread() const { return thread_; }

    static VornChatThread::Props propsFor(const VorndocRender::block::ChatThread& thread);
    static QList<VornChatMessage> mapped(const std::vector<VorndocRender::NativeChatMessage>& messages);
    // "own" or "me", whatever the case and the padding.
    static bool isOwn(const std::optional<QString>& side);
    static QString reactionLabel(const QString& label, std::optional<std::uint32_t> count)
    {
        return VornChatThreadStyle::reactionLabel(label, count);
    }
    static void registerIn(BlockRegistry& registry);

private:
    VornChatThread* thread_;
};

} // namespace VornDocKit
