#pragma once
// The problem list's page in the component gallery: its entry, three examples, four named states, its one
// parameter, its four metrics and two knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/ProblemList/VornProblemList.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ProblemListKnobProps {
    std::optional<QString> source;
    friend bool operator==(const ProblemListKnobProps&, const ProblemListKnobProps&) = default;
};

const VornBlockEntry& problemList();

inline constexpr double problemListExampleWidth = 420;
// The streams the knob picks among.
const QStringList& problemListStreams();

const QList<VornBlockExample>& problemListExamples();
const QList<VornBlockState>& problemListStates();
QList<VornBlockState::Value> problemListStateValues(const VornProblemListStyle& style);
const QList<VornBlockProp>& problemListProps();
const VornBlockKnobs& problemListKnobs();
ProblemListKnobProps problemListKnobProps(const VornBlockKnobValues& values);
QString problemListKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
