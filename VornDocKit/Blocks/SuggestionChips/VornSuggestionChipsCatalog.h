#pragma once
// The suggestion chips' page in the component gallery: its entry, four examples, seven named states,
// three parameters, five metrics and four knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChips.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SuggestionChipsKnobProps {
    std::optional<QString> source;
    std::optional<qint64> max;
    bool dismissible = true;
    friend bool operator==(const SuggestionChipsKnobProps&, const SuggestionChipsKnobProps&) = default;
};

const VornBlockEntry& suggestionChips();

inline constexpr double suggestionChipsExampleWidth = 420;
const QStringList& suggestionChipsStreams();
const QStringList& suggestionChipsCaps();

const QList<VornBlockExample>& suggestionChipsExamples();
const QList<VornBlockState>& suggestionChipsStates();
QList<VornBlockState::Value> suggestionChipsStateValues(const VornSuggestionChipsStyle& style);
const QList<VornBlockProp>& suggestionChipsProps();
const QList<VornBlockMetric>& suggestionChipsMetrics();
const VornBlockKnobs& suggestionChipsKnobs();
SuggestionChipsKnobProps suggestionChipsKnobProps(const VornBlockKnobValues& values);
QString suggestionChipsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
