#pragma once
// The before-and-after pair's page in the component gallery: its entry, four examples, four named
// states, its parameters, metrics and three knobs, with the sample item lists. Every list is built once.
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfter.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BeforeAfterKnobProps {
    QList<VornBeforeAfterItem> before;
    QList<VornBeforeAfterItem> after;
    std::optional<QString> transition;
    friend bool operator==(const BeforeAfterKnobProps&, const BeforeAfterKnobProps&) = default;
};

inline constexpr double beforeAfterExampleWidth = 520;

const QList<VornBeforeAfterItem>& corpusBeforeItems();
const QList<VornBeforeAfterItem>& corpusAfterItems();
const QList<VornBeforeAfterItem>& detailedBeforeItems();
const QList<VornBeforeAfterItem>& detailedAfterItems();
// How the printed calls name the lists.
QString corpusBeforeItemsCode();
QString corpusAfterItemsCode();
QString detailedBeforeItemsCode();
QString detailedAfterItemsCode();

const VornBlockEntry& beforeAfter();
const QList<VornBlockExample>& beforeAfterExamples();
const QList<VornBlockState>& beforeAfterStates();
QList<VornBlockState::Value> beforeAfterStateValues(const VornBeforeAfterStyle& style);
const QList<VornBlockProp>& beforeAfterProps();
const QList<VornBlockMetric>& beforeAfterMetrics();
const VornBlockKnobs& beforeAfterKnobs();
BeforeAfterKnobProps beforeAfterKnobProps(const VornBlockKnobValues& values);
QString beforeAfterKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
