#pragma once
// The panel's page in the component gallery: four examples, eight named states (the three positions, a
// fixed and a zero height, a host's surface, two recorded gates), parameters, metrics and four knobs.
// Every view is a panel over the two sample children in a 200-point frame. The lists are built once, on
// first use; the sample views afresh each time.
#include "VornDocKit/Blocks/Panel/VornPanel.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct PanelKnobProps {
    QString position = QStringLiteral("bottom");
    bool resizable = false;
    std::optional<double> height;
    HostViewFactory hostBody;
};

inline constexpr double panelExampleWidth = 420;
inline constexpr double panelExampleHeight = 200;
inline constexpr double panelAuthoredHeight = 140;

// A note callout titled "Inspector", then a row "Labels" with the tag glyph.
std::vector<std::function<QWidget*(QWidget*)>> panelChildren();
// The kit's placard standing in for a host's own surface.
const HostViewFactory& panelHostBody();
QString panelDeniedGate();
QString panelDesktopOnlyGate();
QWidget* panelFramed(QWidget* view, QWidget* parent);

const VornBlockEntry& panel();
const QList<VornBlockExample>& panelExamples();
const QList<VornBlockState>& panelStates();
QList<VornBlockState::Value> panelStateValues(const VornPanelStyle& style);
const QList<VornBlockProp>& panelProps();
const QList<VornBlockMetric>& panelMetrics();
const VornBlockKnobs& panelKnobs();
PanelKnobProps panelKnobProps(const VornBlockKnobValues& values);
QString panelKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
