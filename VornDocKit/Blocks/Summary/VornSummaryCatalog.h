#pragma once
// The summary card's page in the component gallery: its entry, three examples, the two reading states,
// the parameter, metrics and the reading knob.
#include "VornDocKit/Blocks/Summary/VornSummary.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

const VornBlockEntry& summary();

inline constexpr double summaryExampleWidth = 420;

const QList<VornBlockExample>& summaryExamples();
const QList<VornBlockState>& summaryStates();
QList<VornBlockState::Value> summaryStateValues(const VornSummaryStyle& style);
const QList<VornBlockProp>& summaryProps();
const QList<VornBlockMetric>& summaryMetrics();
const VornBlockKnobs& summaryKnobs();
QString summaryKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
