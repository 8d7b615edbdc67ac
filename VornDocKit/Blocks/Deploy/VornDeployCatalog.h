#pragma once
// The deploy card's page in the component gallery: four examples, eight named states, parameters,
// metrics and eight knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Deploy/VornDeploy.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DeployKnobProps {
    bool hasEnv = true;
    bool hasApp = true;
    bool hasMachines = true;
    bool hasMemory = true;
    bool hasAutoStop = true;
    bool hasMinMachines = true;
    bool hasStrategy = true;
    bool hasProperties = true;
    friend bool operator==(const DeployKnobProps&, const DeployKnobProps&) = default;
};

const VornBlockEntry& deploy();

inline constexpr double deployExampleWidth = 480;
// ("region", "sjc").
const QList<VornDocLedgerProperty>& deployRegionProperties();
// A blank key, a blank value, then ("region", "ord").
const QList<VornDocLedgerProperty>& deployRaggedProperties();
// Every fact of the code usage: production, vorn, 2 machines of 512 MB, suspend, at least 1, rolling.
const VornDeploy::Props& deployFullProps();

const QList<VornBlockExample>& deployExamples();
const QList<VornBlockState>& deployStates();
QList<VornBlockState::Value> deployStateValues(const VornDeployStyle& style);
const QList<VornBlockProp>& deployProps();
const QList<VornBlockMetric>& deployMetrics();
const VornBlockKnobs& deployKnobs();
DeployKnobProps deployKnobProps(const VornBlockKnobValues& values);
QString deployKnobCode(const VornBlockKnobValues& values);
// The call that builds a deploy card with these props.
QString deployCode(const VornDeploy::Props& props);

} // namespace VornDocKit::VornBlockCatalog
