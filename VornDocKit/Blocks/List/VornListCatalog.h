#pragma once
// The list preview's page in the component gallery: its entry, three examples, seven named states, nine
// parameters, twenty-one metrics and five knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/List/VornList.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ListKnobProps {
    QString display;
    QStringList filters;
    std::optional<QString> sortField;
    bool sortDescending = false;
    std::optional<QString> stream;
    friend bool operator==(const ListKnobProps&, const ListKnobProps&) = default;
};

const VornBlockEntry& list();

inline constexpr double listExampleWidth = 460;

const QList<VornBlockExample>& listExamples();
const QList<VornBlockState>& listStates();
QList<VornBlockState::Value> listStateValues(const VornListStyle& style);
const QList<VornBlockProp>& listProps();
const QList<VornBlockMetric>& listMetrics();
const VornBlockKnobs& listKnobs();
ListKnobProps listKnobProps(const VornBlockKnobValues& values);
QString listKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
