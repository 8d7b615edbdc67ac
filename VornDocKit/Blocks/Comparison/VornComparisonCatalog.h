#pragma once
// The comparison matrix's page in the component gallery: its entry, four examples, four named states,
// its parameters, metrics and two knobs, with the sample tables they draw. Every list is built once.
#include "VornDocKit/Blocks/Comparison/VornComparison.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ComparisonKnobProps {
    QStringList headers;
    QList<QStringList> rows;
    std::optional<QString> highlight;
    friend bool operator==(const ComparisonKnobProps&, const ComparisonKnobProps&) = default;
};

inline constexpr double comparisonExampleWidth = 460;

const QStringList& corpusComparisonHeaders();
const QList<QStringList>& corpusComparisonRows();
const QStringList& raggedComparisonHeaders();
const QList<QStringList>& raggedComparisonRows();

const VornBlockEntry& comparison();
const QList<VornBlockExample>& comparisonExamples();
const QList<VornBlockState>& comparisonStates();
QList<VornBlockState::Value> comparisonStateValues(const VornComparisonStyle& style);
const QList<VornBlockProp>& comparisonProps();
const QList<VornBlockMetric>& comparisonMetrics();
const VornBlockKnobs& comparisonKnobs();
ComparisonKnobProps comparisonKnobProps(const VornBlockKnobValues& values);
QString comparisonKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
