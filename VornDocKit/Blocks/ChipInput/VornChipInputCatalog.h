#pragma once
// The chip input's page in the component gallery: its entry, four examples, nine named states, seven
// parameters, ten metrics and four knobs. The sample people are made up. Every list is built once, on
// first use from any thread.
#include "VornDocKit/Blocks/ChipInput/VornChipInput.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ChipInputKnobProps {
    std::optional<QString> label = QStringLiteral("To:");
    std::optional<QString> placeholder = QStringLiteral("Type a name…");
    std::optional<QString> source;
    QStringList chips;
    QString initialDraft;
    friend bool operator==(const ChipInputKnobProps&, const ChipInputKnobProps&) = default;
};

const VornBlockEntry& chipInput();

inline constexpr double chipInputExampleWidth = 420;
// Two made-up people: a first name and a surname, then a first name alone.
const QStringList& chipInputChips();
// A further made-up first name: the draft that commits.
QString chipInputDraftName();

const QList<VornBlockExample>& chipInputExamples();
const QList<VornBlockState>& chipInputStates();
QList<VornBlockState::Value> chipInputStateValues(const VornChipInputStyle& style);
const QList<VornBlockProp>& chipInputProps();
const QList<VornBlockMetric>& chipInputMetrics();
const VornBlockKnobs& chipInputKnobs();
ChipInputKnobProps chipInputKnobProps(const VornBlockKnobValues& values);
QString chipInputKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
