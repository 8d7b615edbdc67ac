#pragma once
// The action form's page in the component gallery: its entry, the three sample task fields, four
// examples, ten named states (the five verbs' colours, the POST fallbacks, the recorded prompt, the lone
// button and the wired form), parameters, metrics and four knobs. Nothing drawn here is sent anywhere.
// Every list is built once, on first use.
#include "VornDocKit/Blocks/Action/VornAction.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ActionKnobProps {
    QString method;
    QString target;
    QString label;
    QList<VornFormField> fields;
    std::optional<QString> confirm;
    bool isWired = false;

    // A callback that does nothing when wired, else none (the read-only preview).
    VornForm::SubmitCallback onSubmit() const;
    friend bool operator==(const ActionKnobProps&, const ActionKnobProps&) = default;
};

inline constexpr double actionExampleWidth = 460;
QString actionExampleTarget();
QString actionConfirmPrompt();
QString actionKnobLabel();
QString actionKnobConfirm();
// The five verbs' pills in case order.
const QStringList& actionVerbs();
// Title (text, required), Priority (select: Low, Medium, High) and Due (date).
const QList<VornFormField>& actionTaskFields();

const VornBlockEntry& action();
const QList<VornBlockExample>& actionExamples();
const QList<VornBlockState>& actionStates();
QList<VornBlockState::Value> actionStateValues(const VornActionStyle& style);
const QList<VornBlockProp>& actionProps();
const QList<VornBlockMetric>& actionMetrics();
const VornBlockKnobs& actionKnobs();
ActionKnobProps actionKnobProps(const VornBlockKnobValues& values);
QString actionKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
