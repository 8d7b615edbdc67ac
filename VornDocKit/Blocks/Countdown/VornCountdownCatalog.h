#pragma once
// The countdown's page in the component gallery: its entry, five examples, ten named states, parameters,
// metrics and three knobs, all counted from one fixed instant so the page reads the same on every day.
#include "VornDocKit/Blocks/Countdown/VornCountdown.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CountdownKnobProps {
    bool hasDate = false;
    bool hasLabel = false;
    bool hasNow = false;
    friend bool operator==(const CountdownKnobProps&, const CountdownKnobProps&) = default;
};

inline constexpr double countdownExampleWidth = 360;

// 12:00 UTC on 3 March 2026: noon keeps that date in every zone less than twelve hours from UTC.
const QDateTime& countdownNow();

const VornBlockEntry& countdown();
const QList<VornBlockExample>& countdownExamples();
const QList<VornBlockState>& countdownStates();
QList<VornBlockState::Value> countdownStateValues(const VornCountdownStyle& style);
const QList<VornBlockProp>& countdownProps();
const QList<VornBlockMetric>& countdownMetrics();
const VornBlockKnobs& countdownKnobs();
CountdownKnobProps countdownKnobProps(const VornBlockKnobValues& values);
QString countdownKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
