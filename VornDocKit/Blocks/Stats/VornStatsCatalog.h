#pragma once
// The stat row's page in the component gallery: its entry, three examples, three named states, its one
// parameter, metrics and the items knob, with the three item lists they draw.
#include "VornDocKit/Blocks/Stats/VornStats.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

const VornBlockEntry& stats();

inline constexpr double statsExampleWidth = 460;

// Two tiles of the corpus; three from a company site page; six that name every colour word.
const QList<VornStatItem>& corpusStatItems();
const QList<VornStatItem>& siteStatItems();
const QList<VornStatItem>& wordedStatItems();

const QList<VornBlockExample>& statsExamples();
const QList<VornBlockState>& statsStates();
QList<VornBlockState::Value> statsStateValues(const VornStatsStyle& style);
const QList<VornBlockProp>& statsProps();
const QList<VornBlockMetric>& statsMetrics();
const VornBlockKnobs& statsKnobs();
QList<VornStatItem> statsKnobItems(const VornBlockKnobValues& values);
QString statsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
