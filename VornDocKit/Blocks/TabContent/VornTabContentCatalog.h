#pragma once
// The tab pane's page in the component gallery: four examples, six named states (capped and centred,
// capped and leading, released twice, empty, gated), parameters, metrics and three knobs over two sample
// children. The lists are built once, on first use; the sample children afresh each time.
#include "VornDocKit/Blocks/TabContent/VornTabContent.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TabContentKnobProps {
    std::optional<double> maxWidth = 880;
    bool isCentered = true;
    bool showsHeader = true;
    friend bool operator==(const TabContentKnobProps&, const TabContentKnobProps&) = default;
};

inline constexpr double tabContentExampleWidth = 520;

// A titled note callout and a plain divider, drawn anew for each view.
std::vector<std::function<QWidget*(QWidget*)>> tabContentChildren();
// "deny classes=desktop min=tablet".
QString tabContentDeniedGate();

const VornBlockEntry& tabContent();
const QList<VornBlockExample>& tabContentExamples();
const QList<VornBlockState>& tabContentStates();
QList<VornBlockState::Value> tabContentStateValues(const VornTabContentStyle& style);
const QList<VornBlockProp>& tabContentProps();
const QList<VornBlockMetric>& tabContentMetrics();
const VornBlockKnobs& tabContentKnobs();
TabContentKnobProps tabContentKnobProps(const VornBlockKnobValues& values);
QString tabContentKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
