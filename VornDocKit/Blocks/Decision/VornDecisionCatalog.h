#pragma once
// The decision record's page in the component gallery: three examples, seven named states, parameters,
// metrics and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Decision/VornDecision.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using DecisionKnobProps = VornDecision::Props;

const VornBlockEntry& decision();

inline constexpr double decisionExampleWidth = 420;

const QList<VornBlockExample>& decisionExamples();
const QList<VornBlockState>& decisionStates();
QList<VornBlockState::Value> decisionStateValues(const VornDecisionStyle& style);
const QList<VornBlockProp>& decisionProps();
const QList<VornBlockMetric>& decisionMetrics();
const VornBlockKnobs& decisionKnobs();
DecisionKnobProps decisionKnobProps(const VornBlockKnobValues& values);
QString decisionKnobCode(const VornBlockKnobValues& values);
QString decisionCode(const VornDecision::Props& props);

} // namespace VornDocKit::VornBlockCatalog
