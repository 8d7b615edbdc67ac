#pragma once
// The CI/CD card's page in the component gallery: four examples, seven named states, parameters, metrics
// and two knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Cicd/VornCicd.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CicdKnobProps {
    bool hasProvider = false;
    bool hasProperties = false;
    friend bool operator==(const CicdKnobProps&, const CicdKnobProps&) = default;
};

const VornBlockEntry& cicd();

inline constexpr double cicdExampleWidth = 440;
// ("deploy", "on push to main"), ("test", a locked test run of the language's build tool).
const QList<VornDocLedgerProperty>& cicdGithubProperties();
// ("schedule", "nightly").
const QList<VornDocLedgerProperty>& cicdOneProperty();
// A blank key, a blank value, then ("deploy", "on tag").
const QList<VornDocLedgerProperty>& cicdRaggedProperties();

const QList<VornBlockExample>& cicdExamples();
const QList<VornBlockState>& cicdStates();
QList<VornBlockState::Value> cicdStateValues(const VornCicdStyle& style);
const QList<VornBlockProp>& cicdProps();
const QList<VornBlockMetric>& cicdMetrics();
const VornBlockKnobs& cicdKnobs();
CicdKnobProps cicdKnobProps(const VornBlockKnobValues& values);
QString cicdKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
