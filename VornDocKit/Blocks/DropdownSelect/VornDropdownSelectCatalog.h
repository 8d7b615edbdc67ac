#pragma once
// The dropdown select's page in the component gallery: its entry, sample options, five examples, nine
// named states, parameters, metrics and five knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DropdownSelectKnobProps {
    std::vector<VornDropdownOption> options;
    // The options' name as the printed call writes it.
    QString optionsConstant;
    std::optional<QString> icon;
    std::optional<QString> selected;
    VornDropdownAlign align = VornDropdownAlign::leading;
    bool isWired = false;
    // A choice that is ignored when wired; none otherwise.
    std::function<void(const VornDropdownOption&)> onSelect() const;
    friend bool operator==(const DropdownSelectKnobProps&, const DropdownSelectKnobProps&) = default;
};

inline constexpr double dropdownSelectExampleWidth = 320;
inline const QString dropdownSelectKnobLabel = QStringLiteral("Tier");
inline const QString dropdownSelectKnobIcon = QStringLiteral("filter");

const std::vector<VornDropdownOption>& corpusDropdownOptions();
// The same three, Edge gated.
const std::vector<VornDropdownOption>& corpusDropdownOptionsGated();
// The corpus's labels, then "none".
const QStringList& dropdownSelectSelectedPicks();
const QStringList& dropdownSelectAlignPicks();

const VornBlockEntry& dropdownSelect();
const QList<VornBlockExample>& dropdownSelectExamples();
const QList<VornBlockState>& dropdownSelectStates();
QList<VornBlockState::Value> dropdownSelectStateValues(const VornDropdownSelectStyle& style);
const QList<VornBlockProp>& dropdownSelectProps();
const QList<VornBlockMetric>& dropdownSelectMetrics();
const VornBlockKnobs& dropdownSelectKnobs();
DropdownSelectKnobProps dropdownSelectKnobProps(const VornBlockKnobValues& values);
QString dropdownSelectKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
