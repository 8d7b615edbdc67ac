#pragma once
// The features grid's page in the component gallery: its entry, four examples, six named states, its
// parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Features/VornFeatures.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FeaturesKnobProps {
    QList<VornFeatureCard> cards;
    std::optional<VornPerClassColumns> columns;
    friend bool operator==(const FeaturesKnobProps&, const FeaturesKnobProps&) = default;
};

inline constexpr double featuresExampleWidth = 480;

// Host code of a count per class: "VornPerClassColumns(2)" when all three agree, else all three.
QString perClassColumnsCode(const VornPerClassColumns& columns);

const QList<VornFeatureCard>& corpusFeatureCards();
const QList<VornFeatureCard>& siteFeatureCards();

const VornBlockEntry& features();
const QList<VornBlockExample>& featuresExamples();
const QList<VornBlockState>& featuresStates();
QList<VornBlockState::Value> featuresStateValues(const VornFeaturesStyle& style);
const QList<VornBlockProp>& featuresProps();
const QList<VornBlockMetric>& featuresMetrics();
const VornBlockKnobs& featuresKnobs();
FeaturesKnobProps featuresKnobProps(const VornBlockKnobValues& values);
QString featuresKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
