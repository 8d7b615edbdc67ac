#pragma once
// The progress block's page in the component gallery: its entry, five examples, nine named states (the
// dorIdu stage stepper among them), five parameters, twenty metrics and three knobs, with the sample
// steps and durations they share.
#include "VornDocKit/Blocks/Progress/VornProgress.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ProgressKnobProps {
    std::optional<QString> source;
    QList<VornProgressStep> steps;
    std::optional<QString> value;
    std::optional<QString> max;
    friend bool operator==(const ProgressKnobProps&, const ProgressKnobProps&) = default;
};

const VornBlockEntry& progress();

inline constexpr double progressExampleWidth = 420;

// Parsing app done, Creating database active, Registering routes pending; the same three all done.
const QList<VornProgressStep>& progressSteps();
const QList<VornProgressStep>& progressDoneSteps();
// "4m", "3h 12m" and the empty text.
const QStringList& progressDurations();
const QStringList& progressArmOptions();

const QList<VornBlockExample>& progressExamples();
const QList<VornBlockState>& progressStates();
QList<VornBlockState::Value> progressStateValues(const VornProgressStyle& style);
const QList<VornBlockProp>& progressProps();
const QList<VornBlockMetric>& progressMetrics();
const VornBlockKnobs& progressKnobs();
ProgressKnobProps progressKnobProps(const VornBlockKnobValues& values);
QString progressKnobCode(const VornBlockKnobValues& values);
// The call that builds the view of `props` (the sample steps named by their member).
QString progressCode(const VornProgress::Props& props);

} // namespace VornDocKit::VornBlockCatalog
