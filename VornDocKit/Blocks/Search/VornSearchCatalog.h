#pragma once
// The search well's page in the component gallery: its entry, three examples, five named states,
// parameters, metrics and three knobs. The lists are built once, on first use.
#include "VornDocKit/Blocks/Search/VornSearch.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/VornTheme.h"

namespace VornDocKit::VornBlockCatalog {

using SearchKnobProps = VornSearch::Props;

inline constexpr double searchExampleWidth = 420;

// The kit's simple pack with a chip radius of 8.
VornTheme searchSquaredTheme();

const VornBlockEntry& search();
const QList<VornBlockExample>& searchExamples();
const QList<VornBlockState>& searchStates();
QList<VornBlockState::Value> searchStateValues(const VornSearchStyle& style);
const QList<VornBlockProp>& searchProps();
const QList<VornBlockMetric>& searchMetrics();
const VornBlockKnobs& searchKnobs();
SearchKnobProps searchKnobProps(const VornBlockKnobValues& values);
QString searchKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
