#pragma once
// The binding card's page in the component gallery: its entry, four examples, five named states,
// parameters, metrics and three knobs, with the sample event lists.
#include "VornDocKit/Blocks/Binding/VornBinding.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BindingKnobProps {
    bool hasSource = false;
    bool hasTarget = false;
    bool hasEvents = false;
    friend bool operator==(const BindingKnobProps&, const BindingKnobProps&) = default;
};

const VornBlockEntry& binding();

inline constexpr double bindingExampleWidth = 420;

const QList<VornBindingEvent>& bindingTaskEvents();
const QList<VornBindingEvent>& bindingOneEvent();
const QList<VornBindingEvent>& bindingRaggedEvents();

const QList<VornBlockExample>& bindingExamples();
const QList<VornBlockState>& bindingStates();
QList<VornBlockState::Value> bindingStateValues(const VornBindingStyle& style);
const QList<VornBlockProp>& bindingProps();
const QList<VornBlockMetric>& bindingMetrics();
const VornBlockKnobs& bindingKnobs();
BindingKnobProps bindingKnobProps(const VornBlockKnobValues& values);
QString bindingKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
