#pragma once
// The pricing table's page in the component gallery: its entry, sample tiers, three examples, five named
// states, its parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/PricingTable/VornPricingTable.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using PricingTableKnobProps = VornPricingTable::Props;

inline constexpr double pricingTableExampleWidth = 460;

const QStringList& corpusPricingHeaders();
const VornPricingRows& corpusPricingRows();
const VornPricingRows& boldPricingRows();
const VornPricingRows& threePricingRows();

const VornBlockEntry& pricingTable();
const QList<VornBlockExample>& pricingTableExamples();
const QList<VornBlockState>& pricingTableStates();
QList<VornBlockState::Value> pricingTableStateValues(const VornPricingTableStyle& style);
const QList<VornBlockProp>& pricingTableProps();
const QList<VornBlockMetric>& pricingTableMetrics();
const VornBlockKnobs& pricingTableKnobs();
PricingTableKnobProps pricingTableKnobProps(const VornBlockKnobValues& values);
QString pricingTableKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
