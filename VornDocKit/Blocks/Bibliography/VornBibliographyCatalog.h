#pragma once
// The reference list's page in the component gallery: three examples, four named states, parameters,
// metrics and two knobs over two sample references. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Bibliography/VornBibliography.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using BibliographyKnobProps = VornBibliography::Props;

const VornBlockEntry& bibliography();

inline constexpr double bibliographyExampleWidth = 520;
const QList<VornReferenceEntry>& corpusReferenceEntries();
// Ten author-style entries, "ref0" … "ref9".
QList<VornReferenceEntry> tenReferenceEntries();

const QList<VornBlockExample>& bibliographyExamples();
const QList<VornBlockState>& bibliographyStates();
QList<VornBlockState::Value> bibliographyStateValues(const VornBibliographyStyle& style);
const QList<VornBlockProp>& bibliographyProps();
const QList<VornBlockMetric>& bibliographyMetrics();
const VornBlockKnobs& bibliographyKnobs();
BibliographyKnobProps bibliographyKnobProps(const VornBlockKnobValues& values);
QString bibliographyKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
