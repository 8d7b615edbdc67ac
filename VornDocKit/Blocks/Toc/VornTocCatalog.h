#pragma once
// The table of contents' page in the component gallery: its entry, three examples, four named states,
// parameters, metrics and two knobs over five sample headings. Every list is built once, on first use.
#include "VornDocKit/Blocks/Toc/VornToc.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TocKnobProps {
    qint64 depth = 2;
    std::function<void(const VornTocEntry&)> onSelect;
};

inline constexpr double tocExampleWidth = 420;

const std::vector<VornTocEntry>& corpusTocEntries();
const VornBlockEntry& toc();
const QList<VornBlockExample>& tocExamples();
const QList<VornBlockState>& tocStates();
QList<VornBlockState::Value> tocStateValues(const VornTocStyle& style);
const QList<VornBlockProp>& tocProps();
const QList<VornBlockMetric>& tocMetrics();
const VornBlockKnobs& tocKnobs();
TocKnobProps tocKnobProps(const VornBlockKnobValues& values);
QString tocKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
