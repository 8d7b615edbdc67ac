#pragma once
// The callout's page in the component gallery: its entry, four examples, eight named states, parameters,
// metrics and three knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using CalloutKnobProps = VornCallout::Props;

const VornBlockEntry& callout();

inline constexpr double calloutExampleWidth = 420;

const QList<VornBlockExample>& calloutExamples();
const QList<VornBlockState>& calloutStates();
QList<VornBlockState::Value> calloutStateValues(const VornCalloutStyle& style);
const QList<VornBlockProp>& calloutProps();
const QList<VornBlockMetric>& calloutMetrics();
const VornBlockKnobs& calloutKnobs();
CalloutKnobProps calloutKnobProps(const VornBlockKnobValues& values);
QString calloutKnobCode(const VornBlockKnobValues& values);
// The call that builds `props`: the kind left out when it is info (the default), the title when there is one.
QString calloutCode(const VornCallout::Props& props);

} // namespace VornDocKit::VornBlockCatalog
