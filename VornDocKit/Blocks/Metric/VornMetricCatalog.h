#pragma once
// The metric tile's page in the component gallery: its entry, four examples, seven named states,
// parameters, metrics and three knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Metric/VornMetric.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using MetricKnobProps = VornMetric::Props;

const VornBlockEntry& metric();

inline constexpr double metricExampleWidth = 420;

const QList<VornBlockExample>& metricExamples();
const QList<VornBlockState>& metricStates();
QList<VornBlockState::Value> metricStateValues(const VornMetricStyle& style);
const QList<VornBlockProp>& metricProps();
const QList<VornBlockMetric>& metricMetrics();
// The trend knob's words and the trend text each draws ("down" draws "-0.4pt").
const QMap<QString, QString>& metricKnobTrends();
const VornBlockKnobs& metricKnobs();
MetricKnobProps metricKnobProps(const VornBlockKnobValues& values);
QString metricKnobCode(const VornBlockKnobValues& values);
// The call that builds `props`, the absent optional inputs left out.
QString metricCode(const VornMetric::Props& props);

} // namespace VornDocKit::VornBlockCatalog
