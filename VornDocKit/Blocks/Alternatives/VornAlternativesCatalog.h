#pragma once
// The alternatives table's page in the component gallery: four examples, six named states, parameters,
// metrics and two knobs over three sample tables. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Alternatives/VornAlternatives.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AlternativesKnobProps {
    bool hasHeaders = true;
    bool hasRows = true;
    friend bool operator==(const AlternativesKnobProps&, const AlternativesKnobProps&) = default;
};

const VornBlockEntry& alternatives();

inline constexpr double alternativesExampleWidth = 480;
const QStringList& alternativesHeaders();
const QList<QStringList>& alternativesRows();
const QStringList& alternativesLastColumnHeaders();
const QList<QStringList>& alternativesLastColumnRows();
const QStringList& alternativesKindHeaders();
const QList<QStringList>& alternativesKindRows();

const QList<VornBlockExample>& alternativesExamples();
const QList<VornBlockState>& alternativesStates();
QList<VornBlockState::Value> alternativesStateValues(const VornAlternativesStyle& style);
const QList<VornBlockProp>& alternativesProps();
const QList<VornBlockMetric>& alternativesMetrics();
const VornBlockKnobs& alternativesKnobs();
AlternativesKnobProps alternativesKnobProps(const VornBlockKnobValues& values);
QString alternativesKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
