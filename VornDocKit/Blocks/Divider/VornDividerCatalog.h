#pragma once
// The divider's page in the component gallery: three examples, three named states, its one parameter,
// its metrics and its one knob. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Divider/VornDivider.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

const VornBlockEntry& divider();

inline constexpr double dividerExampleWidth = 420;

const QList<VornBlockExample>& dividerExamples();
const QList<VornBlockState>& dividerStates();
QList<VornBlockState::Value> dividerStateValues(const VornDividerStyle& style);
const QList<VornBlockProp>& dividerProps();
const QList<VornBlockMetric>& dividerMetrics();
const VornBlockKnobs& dividerKnobs();
std::optional<QString> dividerKnobLabel(const VornBlockKnobValues& values);
QString dividerKnobCode(const VornBlockKnobValues& values);
QString dividerCode(const std::optional<QString>& label);

} // namespace VornDocKit::VornBlockCatalog
