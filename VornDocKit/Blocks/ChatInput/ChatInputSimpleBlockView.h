#pragma once
// The `::chat-input-simple` block as a document draws it: the authored prompt and the action's raw
// text, with the host's `vornDocChatSubmit`, `vornDocMacComposer` and `vornDocChatInputEnabled` read on
// every pass, so a host that binds or arms the composer keeps the reader's draft.
#include "VornDocKit/Blocks/ChatInput/VornChatInput.h"
#include "VornDocKit/Renderer/HostValues.h"

namespace VornDocKit {

class BlockRegistry;
struct VornDocEnvironment;

class ChatInputSimpleBlockView : public QWidget {
    Q_OBJECT
public:
    ChatInputSimpleBlockView(std::optional<QString> placeholder, std::optional<QString> action,
                             const VornDocHostValues& host, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> placeholder, std::optional<QString> action, const VornDocHostValues& host);
    VornChatInput* input() const { return input_; }

    static VornChatInput::Props propsFor(std::optional<QString> placeholder, std::optional<QString> action,
                                         const VornDocHostValues& host);
    static void registerIn(BlockRegistry& registry);

private:
    VornChatInput* input_;
};

} // namespace VornDocKit
