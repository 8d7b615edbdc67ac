#pragma once
// The routed composer's page in the component gallery: its entry, four examples, eight named states,
// four parameters, ten metrics and four knobs. A bound sample binds a callback that ignores the send.
// Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInput.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct RoutedChatInputKnobProps {
    bool hasAction = true;
    std::optional<QString> placeholder = QStringLiteral("Ask Vorny");
    bool hasModes = true;
    bool isBound = false;
    friend bool operator==(const RoutedChatInputKnobProps&, const RoutedChatInputKnobProps&) = default;
};

const VornBlockEntry& routedChatInput();

inline constexpr double routedChatInputExampleWidth = 440;
const QStringList& routedChatInputModes();
const QStringList& routedChatInputRaggedModes();

const QList<VornBlockExample>& routedChatInputExamples();
const QList<VornBlockState>& routedChatInputStates();
QList<VornBlockState::Value> routedChatInputStateValues(const VornRoutedChatInputStyle& style);
const QList<VornBlockProp>& routedChatInputProps();
const QList<VornBlockMetric>& routedChatInputMetrics();
const VornBlockKnobs& routedChatInputKnobs();
RoutedChatInputKnobProps routedChatInputKnobProps(const VornBlockKnobValues& values);
QString routedChatInputKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
