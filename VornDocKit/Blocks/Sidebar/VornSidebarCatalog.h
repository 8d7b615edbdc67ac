#pragma once
// The sidebar's page in the component gallery: four examples, seven named states (both edges, the folded
// seed, the rail's cap, a zero slot, an empty column, a recorded gate), parameters, metrics and four knobs.
// Every view is the card over three sample rows in a 170-point frame. The lists are built once, on first
// use; the sample views afresh each time.
#include "VornDocKit/Blocks/Sidebar/VornSidebar.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SidebarKnobProps {
    QString position = QStringLiteral("left");
    bool collapsible = true;
    std::optional<double> maxWidth = 260;
    bool isInitiallyCollapsed = false;
    friend bool operator==(const SidebarKnobProps&, const SidebarKnobProps&) = default;
};

inline constexpr double sidebarExampleWidth = 320;
inline constexpr double sidebarExampleHeight = 170;

// Rows "Docs" (open), "Tasks" and "Messages", each with its glyph and an action that does nothing.
std::vector<std::function<QWidget*(QWidget*)>> sidebarChildren();
QString sidebarDeniedGate();
QWidget* sidebarFramed(QWidget* view, QWidget* parent);

const VornBlockEntry& sidebar();
const QList<VornBlockExample>& sidebarExamples();
const QList<VornBlockState>& sidebarStates();
QList<VornBlockState::Value> sidebarStateValues(const VornSidebarStyle& style);
const QList<VornBlockProp>& sidebarProps();
const QList<VornBlockMetric>& sidebarMetrics();
const VornBlockKnobs& sidebarKnobs();
SidebarKnobProps sidebarKnobProps(const VornBlockKnobValues& values);
QString sidebarKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
