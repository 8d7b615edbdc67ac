#pragma once
// The provenance card's page in the component gallery: four examples, five named states, parameters,
// metrics and three knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/AiGenerated/VornAiGenerated.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AiGeneratedKnobProps {
    bool hasModel = true;
    bool hasDate = true;
    bool isReviewed = false;
    friend bool operator==(const AiGeneratedKnobProps&, const AiGeneratedKnobProps&) = default;
};

const VornBlockEntry& aiGenerated();

inline constexpr double aiGeneratedExampleWidth = 440;
const QString& aiGeneratedPassage();
const QString& aiGeneratedReviewedPassage();

const QList<VornBlockExample>& aiGeneratedExamples();
const QList<VornBlockState>& aiGeneratedStates();
QList<VornBlockState::Value> aiGeneratedStateValues(const VornAiGeneratedStyle& style);
const QList<VornBlockProp>& aiGeneratedProps();
const QList<VornBlockMetric>& aiGeneratedMetrics();
const VornBlockKnobs& aiGeneratedKnobs();
AiGeneratedKnobProps aiGeneratedKnobProps(const VornBlockKnobValues& values);
QString aiGeneratedKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
