#pragma once
// The AI context card's page in the component gallery: four examples, six named states, parameters,
// metrics and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/AiContext/VornAiContext.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AiContextKnobProps {
    bool hasModel = false;
    bool hasTokens = false;
    bool isLoaded = false;
    bool hasNote = false;
    friend bool operator==(const AiContextKnobProps&, const AiContextKnobProps&) = default;
};

const VornBlockEntry& aiContext();

inline constexpr double aiContextExampleWidth = 400;
const QString& aiContextNote();

const QList<VornBlockExample>& aiContextExamples();
const QList<VornBlockState>& aiContextStates();
QList<VornBlockState::Value> aiContextStateValues(const VornAiContextStyle& style);
const QList<VornBlockProp>& aiContextProps();
const QList<VornBlockMetric>& aiContextMetrics();
const VornBlockKnobs& aiContextKnobs();
AiContextKnobProps aiContextKnobProps(const VornBlockKnobValues& values);
QString aiContextKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
