#pragma once
// The badge's page in the component gallery: its entry, four examples, five named states, parameters,
// metrics and two knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Badge/VornBadge.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

// What the knobs resolve to: the badge's own inputs.
using BadgeKnobProps = VornBadge::Props;

inline constexpr double badgeExampleWidth = 240;

const VornBlockEntry& badge();
const QList<VornBlockExample>& badgeExamples();
const QList<VornBlockState>& badgeStates();
QList<VornBlockState::Value> badgeStateValues(const VornBadgeStyle& style);
const QList<VornBlockProp>& badgeProps();
const QList<VornBlockMetric>& badgeMetrics();
const VornBlockKnobs& badgeKnobs();
BadgeKnobProps badgeKnobProps(const VornBlockKnobValues& values);
QString badgeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
