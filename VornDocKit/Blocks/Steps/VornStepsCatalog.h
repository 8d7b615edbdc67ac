#pragma once
// The numbered steps' page in the component gallery: its entry, three examples, five named states (rows
// drawn from a listed style), the parameter, metrics and two knobs, with the two sample step lists.
#include "VornDocKit/Blocks/Steps/VornSteps.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct StepsKnobProps {
    QList<VornStep> steps;
    friend bool operator==(const StepsKnobProps&, const StepsKnobProps&) = default;
};

const VornBlockEntry& steps();

inline constexpr double stepsExampleWidth = 460;

const QList<VornStep>& corpusSteps();
const QList<VornStep>& walkSteps();

const QList<VornBlockExample>& stepsExamples();
const QList<VornBlockState>& stepsStates();
QList<VornBlockState::Value> stepsStateValues(const VornStepsStyle& style);
const QList<VornBlockProp>& stepsProps();
const QList<VornBlockMetric>& stepsMetrics();
const VornBlockKnobs& stepsKnobs();
// The first `count` steps of the picked list; past its end, copies of its last step titled with their
// position ("Ship the app 4").
StepsKnobProps stepsKnobProps(const VornBlockKnobValues& values);
QString stepsKnobCode(const VornBlockKnobValues& values);
// One step written out as host code, its time left out when absent or empty.
QString stepsStepCode(const VornStep& step);

} // namespace VornDocKit::VornBlockCatalog
