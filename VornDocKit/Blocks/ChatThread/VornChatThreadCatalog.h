#pragma once
// The chat thread's page in the component gallery: its entry, three sample conversations, four examples,
// five named states, five parameters, fourteen metrics and three knobs. Every view is a VornChatThread
// built directly. Lists are built once, on first use from any thread.
#include "VornDocKit/Blocks/ChatThread/VornChatThread.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ChatThreadKnobProps {
    std::optional<QString> source;
    std::optional<QString> onAction = QStringLiteral("run_action");
    std::optional<QString> onReact;
    QList<VornChatMessage> messages;
    // The sample list's name as the printed call writes it.
    std::optional<QString> messagesConstant;
    friend bool operator==(const ChatThreadKnobProps&, const ChatThreadKnobProps&) = default;
};

const VornBlockEntry& chatThread();

inline constexpr double chatThreadExampleWidth = 420;
const QList<VornChatMessage>& chatThreadIncoming();
const QList<VornChatMessage>& chatThreadConversation();
const QList<VornChatMessage>& chatThreadOwnOnly();

const QList<VornBlockExample>& chatThreadExamples();
const QList<VornBlockState>& chatThreadStates();
QList<VornBlockState::Value> chatThreadStateValues(const VornChatThreadStyle& style);
const QList<VornBlockProp>& chatThreadProps();
const QList<VornBlockMetric>& chatThreadMetrics();
const VornBlockKnobs& chatThreadKnobs();
ChatThreadKnobProps chatThreadKnobProps(const VornBlockKnobValues& values);
QString chatThreadKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
