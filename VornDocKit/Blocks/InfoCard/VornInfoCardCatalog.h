#pragma once
// The info card's page in the component gallery: five examples, five named states, parameters, metrics
// and four knobs over the corpus's steps and facts. Built once, on first use from any thread.
#include "VornDocKit/Blocks/InfoCard/VornInfoCard.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using InfoCardKnobProps = VornInfoCard::Props;

const VornBlockEntry& infoCard();

inline constexpr double infoCardExampleWidth = 480;
const QStringList& corpusInfoCardSteps();
const QList<VornInfoFact>& corpusInfoCardFacts();

const QList<VornBlockExample>& infoCardExamples();
const QList<VornBlockState>& infoCardStates();
QList<VornBlockState::Value> infoCardStateValues(const VornInfoCardStyle& style);
const QList<VornBlockProp>& infoCardProps();
const QList<VornBlockMetric>& infoCardMetrics();
const VornBlockKnobs& infoCardKnobs();
InfoCardKnobProps infoCardKnobProps(const VornBlockKnobValues& values);
QString infoCardKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
