#pragma once
// The composer's page in the component gallery: its entry, four examples, five named states, five
// parameters, twelve metrics and four knobs. A bound sample binds a callback that ignores its text.
// Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/ChatInput/VornChatInput.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ChatInputKnobProps {
    std::optional<QString> placeholder;
    std::optional<QString> action;
    VornChatInputArm arm = VornChatInputArm::standard;
    bool isEnabled = false;
    bool isBound = false;
    friend bool operator==(const ChatInputKnobProps&, const ChatInputKnobProps&) = default;
};

const VornBlockEntry& chatInput();

inline constexpr double chatInputExampleWidth = 420;

const QList<VornBlockExample>& chatInputExamples();
const QList<VornBlockState>& chatInputStates();
QList<VornBlockState::Value> chatInputStateValues(const VornChatInputStyle& style);
const QList<VornBlockProp>& chatInputProps();
const QList<VornBlockMetric>& chatInputMetrics();
const VornBlockKnobs& chatInputKnobs();
ChatInputKnobProps chatInputKnobProps(const VornBlockKnobValues& values);
QString chatInputKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
