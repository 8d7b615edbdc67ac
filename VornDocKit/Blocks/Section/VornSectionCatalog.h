#pragma once
// The section's page in the component gallery: three examples, eleven named states (one per background
// word, then the unknown word, the empty card and the cap), parameters, metrics and three knobs over
// three sample children. The lists are built once, on first use; the sample children afresh each time.
#include "VornDocKit/Blocks/Section/VornSection.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SectionKnobProps {
    QString bg;
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    bool isCapped = false;
    friend bool operator==(const SectionKnobProps&, const SectionKnobProps&) = default;
};

inline constexpr double sectionExampleWidth = 520;

// A note callout, a plain divider and a quote, drawn anew for each view.
std::vector<std::function<QWidget*(QWidget*)>> sectionChildren();
VornSectionStyle sectionCappedStyle();

const VornBlockEntry& section();
const QList<VornBlockExample>& sectionExamples();
const QList<VornBlockState>& sectionStates();
QList<VornBlockState::Value> sectionStateValues(const VornSectionStyle& style);
const QList<VornBlockProp>& sectionProps();
const QList<VornBlockMetric>& sectionMetrics();
const VornBlockKnobs& sectionKnobs();
SectionKnobProps sectionKnobProps(const VornBlockKnobValues& values);
QString sectionKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
