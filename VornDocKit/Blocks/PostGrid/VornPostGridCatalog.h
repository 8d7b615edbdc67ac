#pragma once
// The post grid's page in the component gallery: its entry, the sample posts, three examples, five named
// states, its parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/PostGrid/VornPostGrid.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using PostGridKnobProps = VornPostGrid::Props;

inline constexpr double postGridExampleWidth = 480;

const std::vector<VornPostItem>& corpusPostItems();
// Copies of `items` without their excerpts, every other field kept.
std::vector<VornPostItem> postItemsWithoutExcerpts(std::vector<VornPostItem> items);
// How the code samples name the sample posts.
const QString& corpusPostItemsCode();

const VornBlockEntry& postGrid();
const QList<VornBlockExample>& postGridExamples();
const QList<VornBlockState>& postGridStates();
QList<VornBlockState::Value> postGridStateValues(const VornPostGridStyle& style);
const QList<VornBlockProp>& postGridProps();
const QList<VornBlockMetric>& postGridMetrics();
const VornBlockKnobs& postGridKnobs();
PostGridKnobProps postGridKnobProps(const VornBlockKnobValues& values);
QString postGridKnobItemsCode(const VornBlockKnobValues& values);
QString postGridKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
