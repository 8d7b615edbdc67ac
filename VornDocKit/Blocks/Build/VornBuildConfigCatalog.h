#pragma once
// The build card's page in the component gallery: four examples, six named states, parameters, metrics
// and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Build/VornBuildConfig.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BuildKnobProps {
    std::optional<QString> base;
    std::optional<QString> runtime;
    std::optional<QString> edition;
    bool hasProperties = true;
    friend bool operator==(const BuildKnobProps&, const BuildKnobProps&) = default;
};

const VornBlockEntry& build();

inline constexpr double buildExampleWidth = 460;
// ("features", "pdf, native"), ("profile", "release").
const QList<VornDocLedgerProperty>& buildProperties();
// A blank key, a blank value, then " profile " with " release ".
const QList<VornDocLedgerProperty>& buildRaggedProperties();
const QString& buildKnobBase();
// The sample runtime word: an asynchronous runtime library's name.
const QString& buildKnobRuntime();
const QString& buildKnobEdition();

const QList<VornBlockExample>& buildExamples();
const QList<VornBlockState>& buildStates();
QList<VornBlockState::Value> buildStateValues(const VornBuildConfigStyle& style);
const QList<VornBlockProp>& buildProps();
const QList<VornBlockMetric>& buildMetrics();
const VornBlockKnobs& buildKnobs();
BuildKnobProps buildKnobProps(const VornBlockKnobValues& values);
QString buildKnobCode(const VornBlockKnobValues& values);
QString buildCode(const VornBuildConfig::Props& props);

} // namespace VornDocKit::VornBlockCatalog
