#pragma once
// The recipient picker's page in the component gallery: its entry, four examples, six named states,
// four parameters, seventeen metrics and four knobs. Every list is built once, on first use from any
// thread.
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPicker.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct RecipientPickerKnobProps {
    std::optional<QString> source;
    VornRecipientMode mode = VornRecipientMode::single;
    std::optional<QString> onSubmitAction;
    bool isWired = false;
    // A callback that does nothing while wired; none otherwise.
    std::function<void()> onSubmit() const;
    friend bool operator==(const RecipientPickerKnobProps&, const RecipientPickerKnobProps&) = default;
};

const VornBlockEntry& recipientPicker();

inline constexpr double recipientPickerExampleWidth = 420;
const QStringList& recipientPickerModes();

const QList<VornBlockExample>& recipientPickerExamples();
const QList<VornBlockState>& recipientPickerStates();
QList<VornBlockState::Value> recipientPickerStateValues(const VornRecipientPickerStyle& style);
const QList<VornBlockProp>& recipientPickerProps();
const QList<VornBlockMetric>& recipientPickerMetrics();
const VornBlockKnobs& recipientPickerKnobs();
RecipientPickerKnobProps recipientPickerKnobProps(const VornBlockKnobValues& values);
QString recipientPickerKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
