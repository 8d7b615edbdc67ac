#pragma once
// The deploy URLs card's page in the component gallery: four examples, five named states, parameters,
// metrics and one knob. Its samples draw without a click handler, so their links are inert.
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrls.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DeployUrlsKnobProps {
    bool hasEntries = true;
    friend bool operator==(const DeployUrlsKnobProps&, const DeployUrlsKnobProps&) = default;
};

const VornBlockEntry& deployUrls();

inline constexpr double deployUrlsExampleWidth = 440;
const QList<VornDocLedgerProperty>& deployUrlsVornEntries();
const QList<VornDocLedgerProperty>& deployUrlsOneEntry();
const QList<VornDocLedgerProperty>& deployUrlsRouteEntries();
const QList<VornDocLedgerProperty>& deployUrlsRaggedEntries();

const QList<VornBlockExample>& deployUrlsExamples();
const QList<VornBlockState>& deployUrlsStates();
QList<VornBlockState::Value> deployUrlsStateValues(const VornDeployUrlsStyle& style);
const QList<VornBlockProp>& deployUrlsProps();
const QList<VornBlockMetric>& deployUrlsMetrics();
const VornBlockKnobs& deployUrlsKnobs();
DeployUrlsKnobProps deployUrlsKnobProps(const VornBlockKnobValues& values);
QString deployUrlsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
