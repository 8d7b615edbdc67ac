#pragma once
// The citation's page in the component gallery: three examples, three named states, parameters, metrics
// and two knobs over one sample reference. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Cite/VornCite.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using CiteKnobProps = VornCite::Props;

const VornBlockEntry& cite();

inline constexpr double citeExampleWidth = 460;
const QString& corpusCiteKey();
// The same line as the first sample reference of the reference list.
const QString& corpusCiteFormatted();

const QList<VornBlockExample>& citeExamples();
const QList<VornBlockState>& citeStates();
QList<VornBlockState::Value> citeStateValues(const VornCiteStyle& style);
const QList<VornBlockProp>& citeProps();
const QList<VornBlockMetric>& citeMetrics();
const VornBlockKnobs& citeKnobs();
CiteKnobProps citeKnobProps(const VornBlockKnobValues& values);
QString citeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
