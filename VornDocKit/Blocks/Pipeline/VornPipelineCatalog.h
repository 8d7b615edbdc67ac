#pragma once
// The pipeline's page in the component gallery: three examples, three named states, its one parameter,
// metrics and two knobs (how many steps, and whether they carry captions). Built once, on first use.
#include "VornDocKit/Blocks/Pipeline/VornPipeline.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct PipelineKnobProps {
    QList<VornPipelineStep> steps;
    friend bool operator==(const PipelineKnobProps&, const PipelineKnobProps&) = default;
};

const VornBlockEntry& pipeline();

inline constexpr double pipelineExampleWidth = 520;
// Parse, Resolve, Render.
const QList<VornPipelineStep>& corpusPipelineSteps();
// Ingest (Parse markdown), Normalize (Typed blocks), Render, Ship (TestFlight).
const QList<VornPipelineStep>& describedPipelineSteps();

const QList<VornBlockExample>& pipelineExamples();
const QList<VornBlockState>& pipelineStates();
QList<VornBlockState::Value> pipelineStateValues(const VornPipelineStyle& style);
const QList<VornBlockProp>& pipelineProps();
const QList<VornBlockMetric>& pipelineMetrics();
const VornBlockKnobs& pipelineKnobs();
PipelineKnobProps pipelineKnobProps(const VornBlockKnobValues& values);
QString pipelineKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
