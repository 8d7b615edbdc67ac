#pragma once
// The ticker band's page in the component gallery: its entry, three sample lists, four examples, four
// named states, its parameters, metrics and one knob. Every list is built once, on first use.
#include "VornDocKit/Blocks/Marquee/VornMarquee.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct MarqueeKnobProps {
    bool hasItems = false;
    friend bool operator==(const MarqueeKnobProps&, const MarqueeKnobProps&) = default;
};

inline constexpr double marqueeExampleWidth = 400;

const QStringList& marqueeItems();
const QStringList& marqueeLongItems();
const QStringList& marqueeRaggedItems();

const VornBlockEntry& marquee();
const QList<VornBlockExample>& marqueeExamples();
const QList<VornBlockState>& marqueeStates();
QList<VornBlockState::Value> marqueeStateValues(const VornMarqueeStyle& style);
const QList<VornBlockProp>& marqueeProps();
const QList<VornBlockMetric>& marqueeMetrics();
const VornBlockKnobs& marqueeKnobs();
MarqueeKnobProps marqueeKnobProps(const VornBlockKnobValues& values);
QString marqueeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
