#pragma once
// The gate's page in the component gallery: its entry, samples, four examples, four named states,
// parameters, metrics and three knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Gate/VornGate.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

// What the knobs resolve to: the card's own inputs.
using GateKnobProps = VornGate::Props;

const VornBlockEntry& gate();

inline const QString corpusGateTitle = QStringLiteral("Private preview");
inline const QString corpusGateAction = QStringLiteral("/verify");
inline constexpr double gateExampleWidth = 420;

const QList<VornBlockExample>& gateExamples();
const QList<VornBlockState>& gateStates();
QList<VornBlockState::Value> gateStateValues(const VornGateStyle& style);
const QList<VornBlockProp>& gateProps();
const QList<VornBlockMetric>& gateMetrics();
const VornBlockKnobs& gateKnobs();
GateKnobProps gateKnobProps(const VornBlockKnobValues& values);
QString gateKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
