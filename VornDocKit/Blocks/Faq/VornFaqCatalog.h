#pragma once
// The FAQ accordion's page in the component gallery: its entry, three examples, four named states, its
// parameter, metrics and one knob, with the sample question lists. Every list is built once.
#include "VornDocKit/Blocks/Faq/VornFaq.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

inline constexpr double faqExampleWidth = 460;

const QList<VornFaqItem>& corpusFaqItems();
const QList<VornFaqItem>& kitFaqItems();

const VornBlockEntry& faq();
const QList<VornBlockExample>& faqExamples();
const QList<VornBlockState>& faqStates();
QList<VornBlockState::Value> faqStateValues(const VornFaqStyle& style);
const QList<VornBlockProp>& faqProps();
const QList<VornBlockMetric>& faqMetrics();
const VornBlockKnobs& faqKnobs();
QList<VornFaqItem> faqKnobItems(const VornBlockKnobValues& values);
QString faqKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
