#pragma once
// The health check card's page in the component gallery: four examples, five named states, parameters,
// metrics and three knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheck.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct HealthCheckKnobProps {
    bool hasPath = true;
    bool hasMethod = true;
    bool hasTimings = true;
    friend bool operator==(const HealthCheckKnobProps&, const HealthCheckKnobProps&) = default;
};

const VornBlockEntry& healthCheck();

inline constexpr double healthCheckExampleWidth = 440;

const QList<VornBlockExample>& healthCheckExamples();
const QList<VornBlockState>& healthCheckStates();
QList<VornBlockState::Value> healthCheckStateValues(const VornHealthCheckStyle& style);
const QList<VornBlockProp>& healthCheckProps();
const QList<VornBlockMetric>& healthCheckMetrics();
const VornBlockKnobs& healthCheckKnobs();
HealthCheckKnobProps healthCheckKnobProps(const VornBlockKnobValues& values);
QString healthCheckKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
