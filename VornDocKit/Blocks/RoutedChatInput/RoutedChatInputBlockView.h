#pragma once
// The `::chat-input` block as a document draws it: the endpoint, prompt and modes as parsed, and no
// host seam, so the reader may type and pick a mode but nothing is delivered.
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInput.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class RoutedChatInputBlockView : public QWidget {
    Q_OBJECT
public:
    explicit RoutedChatInputBlockView(const VorndocRender::block::ChatInput& input, QWidget* parent = nullptr);

    void setInput(const VorndocRender::block::ChatInput& input);
    VornRoutedChatInput* input() const { return input_; }

    // What a freshly drawn block shows: the first chip, an empty draft.
    static VornRoutedChatInputStyle style(const QString& action, const std::optional<QString>& placeholder, const QStringList& modes);
    static VornRoutedChatInput::Props propsFor(const VorndocRender::block::ChatInput& input);
    static void registerIn(BlockRegistry& registry);

private:
    VornRoutedChatInput* input_;
};

} // namespace VornDocKit
