#pragma once
// The timeline's page in the component gallery: its entry, four examples, six named states, parameters,
// metrics and two knobs, with the four sample entry lists.
#include "VornDocKit/Blocks/Timeline/VornTimeline.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TimelineKnobProps {
    bool hasTitle = false;
    bool hasEntries = false;
    friend bool operator==(const TimelineKnobProps&, const TimelineKnobProps&) = default;
};

const VornBlockEntry& timeline();

inline constexpr double timelineExampleWidth = 440;

const QList<VornTimelineEntry>& timelineMilestoneEntries();
const QList<VornTimelineEntry>& timelineQuarterEntries();
const QList<VornTimelineEntry>& timelineBareEntries();
const QList<VornTimelineEntry>& timelineRaggedEntries();

const QList<VornBlockExample>& timelineExamples();
const QList<VornBlockState>& timelineStates();
QList<VornBlockState::Value> timelineStateValues(const VornTimelineStyle& style);
// The rows' group heads in order joined by " · ", or "—" when no row has one.
QString timelineHeads(const VornTimelineStyle& style);
const QList<VornBlockProp>& timelineProps();
const QList<VornBlockMetric>& timelineMetrics();
const VornBlockKnobs& timelineKnobs();
TimelineKnobProps timelineKnobProps(const VornBlockKnobValues& values);
QString timelineKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
