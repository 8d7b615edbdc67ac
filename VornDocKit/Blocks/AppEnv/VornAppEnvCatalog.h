#pragma once
// The app environment card's page in the component gallery: three examples, four named states, its
// parameter, metrics, a preset pick and a toggle, and the sample variables. Built once, on first use.
#include "VornDocKit/Blocks/AppEnv/VornAppEnv.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AppEnvKnobProps {
    QString preset = QStringLiteral("Service");
    bool hasVars = true;
    friend bool operator==(const AppEnvKnobProps&, const AppEnvKnobProps&) = default;
};

const VornBlockEntry& appEnv();

inline constexpr double appEnvExampleWidth = 420;

const QList<VornAppEnvVar>& appEnvServiceVars();
const QList<VornAppEnvVar>& appEnvOneVar();
const QList<VornAppEnvVar>& appEnvRaggedVars();
const QStringList& appEnvKnobSets();

const QList<VornBlockExample>& appEnvExamples();
const QList<VornBlockState>& appEnvStates();
QList<VornBlockState::Value> appEnvStateValues(const VornAppEnvStyle& style);
const QList<VornBlockProp>& appEnvProps();
const QList<VornBlockMetric>& appEnvMetrics();
const VornBlockKnobs& appEnvKnobs();
AppEnvKnobProps appEnvKnobProps(const VornBlockKnobValues& values);
QString appEnvKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
