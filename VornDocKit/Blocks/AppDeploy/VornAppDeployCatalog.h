#pragma once
// The app deploy card's page in the component gallery: four examples, seven named states, parameters,
// metrics, five knobs and the sample settings. Built once, on first use.
#include "VornDocKit/Blocks/AppDeploy/VornAppDeploy.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AppDeployKnobProps {
    std::optional<QString> region;
    std::optional<std::uint32_t> scale;
    std::optional<QString> domain;
    std::optional<QString> memory;
    bool hasProperties = true;
    friend bool operator==(const AppDeployKnobProps&, const AppDeployKnobProps&) = default;
};

const VornBlockEntry& appDeploy();

inline constexpr double appDeployExampleWidth = 460;
inline constexpr std::uint32_t appDeployKnobScale = 2;
QString appDeployKnobRegion();
// A host under a domain reserved for documentation, so a sample never names somebody's site.
QString appDeployKnobDomain();
QString appDeployKnobMemory();

const QList<VornDocLedgerProperty>& appDeployProperties();
const QList<VornDocLedgerProperty>& appDeployRaggedProperties();

const QList<VornBlockExample>& appDeployExamples();
const QList<VornBlockState>& appDeployStates();
QList<VornBlockState::Value> appDeployStateValues(const VornAppDeployStyle& style);
const QList<VornBlockProp>& appDeployProps();
const QList<VornBlockMetric>& appDeployMetrics();
const VornBlockKnobs& appDeployKnobs();
AppDeployKnobProps appDeployKnobProps(const VornBlockKnobValues& values);
QString appDeployKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
