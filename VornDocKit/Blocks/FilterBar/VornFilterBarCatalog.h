#pragma once
// The filter bar's page in the component gallery: its entry, four examples, seven named states,
// parameters, metrics and three knobs over sample fields. Every list is built once, on first use.
#include "VornDocKit/Blocks/FilterBar/VornFilterBar.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FilterBarKnobProps {
    std::vector<VornFilterField> fields;
    // How the printed call names the fields; none without fields.
    std::optional<QString> fieldsConstant;
    std::optional<QString> targetSelector;
    std::function<void(const VornFilterSelection&)> onSelect;
};

inline constexpr double filterBarExampleWidth = 460;

const std::vector<VornFilterField>& corpusFilterFields();
const std::vector<VornFilterField>& wrappingFilterFields();
const VornBlockEntry& filterBar();
const QList<VornBlockExample>& filterBarExamples();
const QList<VornBlockState>& filterBarStates();
QList<VornBlockState::Value> filterBarStateValues(const VornFilterBarStyle& style);
const QList<VornBlockProp>& filterBarProps();
const QList<VornBlockMetric>& filterBarMetrics();
const VornBlockKnobs& filterBarKnobs();
FilterBarKnobProps filterBarKnobProps(const VornBlockKnobValues& values);
QString filterBarKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
