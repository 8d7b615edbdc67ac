#pragma once
// The output card's page in the component gallery: four examples, six named states, parameters,
// metrics, three knobs and the two sample texts. Built once, on first use.
#include "VornDocKit/Blocks/Output/VornOutput.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct OutputKnobProps {
    bool hasFacts = true;
    bool isFailed = false;
    bool hasContent = true;
    friend bool operator==(const OutputKnobProps&, const OutputKnobProps&) = default;
};

const VornBlockEntry& output();

inline constexpr double outputExampleWidth = 440;

const QString& outputExampleContent();
const QString& outputFailedContent();

const QList<VornBlockExample>& outputExamples();
const QList<VornBlockState>& outputStates();
QList<VornBlockState::Value> outputStateValues(const VornOutputStyle& style);
const QList<VornBlockProp>& outputProps();
const QList<VornBlockMetric>& outputMetrics();
const VornBlockKnobs& outputKnobs();
OutputKnobProps outputKnobProps(const VornBlockKnobValues& values);
QString outputKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
