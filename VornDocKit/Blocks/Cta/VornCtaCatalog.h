#pragma once
// The call to action's page in the component gallery: its entry, four examples, four named states, its
// parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Cta/VornCta.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/VornTheme.h"

namespace VornDocKit::VornBlockCatalog {

struct CtaKnobProps {
    QString label;
    bool isPrimary = false;
    std::optional<QString> icon;
    friend bool operator==(const CtaKnobProps&, const CtaKnobProps&) = default;
};

inline constexpr double ctaExampleWidth = 420;

// The plain style pack with a 3-pt border: a secondary pill's outline follows it.
const VornTheme& ctaHeavyBorderTheme();

const VornBlockEntry& cta();
const QList<VornBlockExample>& ctaExamples();
const QList<VornBlockState>& ctaStates();
QList<VornBlockState::Value> ctaStateValues(const VornCtaStyle& style);
const QList<VornBlockProp>& ctaProps();
const QList<VornBlockMetric>& ctaMetrics();
const VornBlockKnobs& ctaKnobs();
CtaKnobProps ctaKnobProps(const VornBlockKnobValues& values);
QString ctaKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
