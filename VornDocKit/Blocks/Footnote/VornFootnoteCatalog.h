#pragma once
// The footnote row's page in the component gallery: four examples, four named states, parameters, metrics
// and two knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Footnote/VornFootnote.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FootnoteKnobProps {
    bool hasId = true;
    bool hasContent = true;
    friend bool operator==(const FootnoteKnobProps&, const FootnoteKnobProps&) = default;
};

const VornBlockEntry& footnote();

inline constexpr double footnoteExampleWidth = 440;
const QString& footnoteExampleContent();
const QString& footnoteMarkdownContent();

const QList<VornBlockExample>& footnoteExamples();
const QList<VornBlockState>& footnoteStates();
QList<VornBlockState::Value> footnoteStateValues(const VornFootnoteStyle& style);
const QList<VornBlockProp>& footnoteProps();
const QList<VornBlockMetric>& footnoteMetrics();
const VornBlockKnobs& footnoteKnobs();
FootnoteKnobProps footnoteKnobProps(const VornBlockKnobValues& values);
QString footnoteKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
