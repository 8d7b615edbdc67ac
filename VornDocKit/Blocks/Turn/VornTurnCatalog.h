#pragma once
// The turn's page in the component gallery: its entry, four examples, seven named states, five
// parameters, ten metrics and three knobs. Every view is a VornTurn built directly. Lists are built
// once, on first use from any thread.
#include "VornDocKit/Blocks/Turn/VornTurn.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TurnKnobProps {
    QString role;
    bool hasTime = false;
    bool hasModel = false;
    friend bool operator==(const TurnKnobProps&, const TurnKnobProps&) = default;
};

const VornBlockEntry& turn();

inline constexpr double turnExampleWidth = 440;
QString turnAnswer();
QString turnQuestion();
QString turnSystemNote();

const QList<VornBlockExample>& turnExamples();
const QList<VornBlockState>& turnStates();
QList<VornBlockState::Value> turnStateValues(const VornTurnStyle& style);
const QList<VornBlockProp>& turnProps();
const QList<VornBlockMetric>& turnMetrics();
const VornBlockKnobs& turnKnobs();
TurnKnobProps turnKnobProps(const VornBlockKnobValues& values);
QString turnKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
