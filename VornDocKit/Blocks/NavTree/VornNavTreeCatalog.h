#pragma once
// The nav tree's page in the component gallery: its entry, three examples, three named states,
// parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/NavTree/VornNavTree.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using NavTreeKnobProps = VornNavTree::Props;

inline constexpr double navTreeExampleWidth = 420;

const VornBlockEntry& navTree();
const QList<VornBlockExample>& navTreeExamples();
const QList<VornBlockState>& navTreeStates();
QList<VornBlockState::Value> navTreeStateValues(const VornNavTreeStyle& style);
const QList<VornBlockProp>& navTreeProps();
const VornBlockKnobs& navTreeKnobs();
NavTreeKnobProps navTreeKnobProps(const VornBlockKnobValues& values);
QString navTreeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
