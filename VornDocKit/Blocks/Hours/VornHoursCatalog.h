#pragma once
// The opening-hours card's page in the component gallery: its entry, the sample weeks, four examples,
// six named states, parameters, metrics and four knobs. Built once, on first use.
#include "VornDocKit/Blocks/Hours/VornHours.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct HoursKnobProps {
    bool hasTitle = false;
    bool hasTimezone = false;
    bool hasRows = false;
    bool hasToday = false;
    friend bool operator==(const HoursKnobProps&, const HoursKnobProps&) = default;
};

inline constexpr double hoursExampleWidth = 400;

const QList<VornHoursRow>& hoursWeek();
const QList<VornHoursRow>& hoursParsed();
const QList<VornHoursRow>& hoursRagged();

const VornBlockEntry& hours();
const QList<VornBlockExample>& hoursExamples();
const QList<VornBlockState>& hoursStates();
QList<VornBlockState::Value> hoursStateValues(const VornHoursStyle& style);
const QList<VornBlockProp>& hoursProps();
const QList<VornBlockMetric>& hoursMetrics();
const VornBlockKnobs& hoursKnobs();
HoursKnobProps hoursKnobProps(const VornBlockKnobValues& values);
QString hoursKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
