#pragma once
// The product grid's page in the component gallery: its entry, two sample groups, four examples, four
// named states, its parameters, metrics and four knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/ProductGrid/VornProductGrid.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ProductGridKnobProps {
    bool tiles = false;
    std::optional<QString> bg;
    VornProductGroup group;
};

inline constexpr double productGridExampleWidth = 520;

const VornProductGroup& corpusProductGroup();
const VornProductGroup& corpusTileGroup();

const VornBlockEntry& productGrid();
const QList<VornBlockExample>& productGridExamples();
const QList<VornBlockState>& productGridStates();
QList<VornBlockState::Value> productGridStateValues(const VornProductGridStyle& style);
const QList<VornBlockProp>& productGridProps();
const QList<VornBlockMetric>& productGridMetrics();
const VornBlockKnobs& productGridKnobs();
ProductGridKnobProps productGridKnobProps(const VornBlockKnobValues& values);
QString productGridKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
