#pragma once
// The pull quote's page in the component gallery: its entry, the corpus saying, four examples, three
// named states, its parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Quote/VornQuote.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct QuoteKnobProps {
    QString content;
    std::optional<QString> attribution;
    VornDocReadingStyle reading = VornDocReadingStyle::standard;
    friend bool operator==(const QuoteKnobProps&, const QuoteKnobProps&) = default;
};

inline constexpr double quoteExampleWidth = 460;

const QString& corpusQuoteContent();
const QString& corpusQuoteAttribution();

const VornBlockEntry& quote();
const QList<VornBlockExample>& quoteExamples();
const QList<VornBlockState>& quoteStates();
QList<VornBlockState::Value> quoteStateValues(const VornQuoteStyle& style);
const QList<VornBlockProp>& quoteProps();
const QList<VornBlockMetric>& quoteMetrics();
const VornBlockKnobs& quoteKnobs();
QuoteKnobProps quoteKnobProps(const VornBlockKnobValues& values);
QString quoteKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
