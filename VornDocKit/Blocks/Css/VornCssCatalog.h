#pragma once
// The stylesheet card's page in the component gallery: three examples, six named states, its one
// parameter, metrics, one knob and the sample stylesheets. Built once, on first use.
#include "VornDocKit/Blocks/Css/VornCss.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CssKnobProps {
    bool hasContent = true;
    friend bool operator==(const CssKnobProps&, const CssKnobProps&) = default;
};

const VornBlockEntry& css();

inline constexpr double cssExampleWidth = 440;

const QString& cssThreeRules();
const QString& cssOneRule();
const QString& cssNoRules();
const QString& cssPaddedRule();

const QList<VornBlockExample>& cssExamples();
const QList<VornBlockState>& cssStates();
QList<VornBlockState::Value> cssStateValues(const VornCssStyle& style);
const QList<VornBlockProp>& cssProps();
const QList<VornBlockMetric>& cssMetrics();
const VornBlockKnobs& cssKnobs();
CssKnobProps cssKnobProps(const VornBlockKnobValues& values);
QString cssKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
