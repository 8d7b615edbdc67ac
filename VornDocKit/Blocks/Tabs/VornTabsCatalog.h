#pragma once
// The tabs block's page in the component gallery: its entry, four examples, five named states,
// parameters, metrics and two knobs over sample panels. The lists are built once, on first use; the
// sample panels afresh on each use, since each view draws its own bodies.
#include "VornDocKit/Blocks/Tabs/VornTabs.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TabsKnobProps {
    std::vector<VornTabPanel> panels;
    QString panelsExpression;
    int initialSelection = 0;
};

inline constexpr double tabsExampleWidth = 460;
inline constexpr double tabsExampleHeight = 170;

std::vector<VornTabPanel> tabsPanels();
std::vector<VornTabPanel> tabsOnePanel();
const QStringList& tabsLabels();
// A sample body: inline Markdown in the body font with 3-point line spacing, full height, not selectable.
VornTabPanel::Content tabsBody(const QString& text);
// `view` in a frame 170 points high with the view at its top, so an example keeps its height whichever
// tab is open.
QWidget* tabsFramed(QWidget* view, QWidget* parent);

const VornBlockEntry& tabs();
const QList<VornBlockExample>& tabsExamples();
const QList<VornBlockState>& tabsStates();
QList<VornBlockState::Value> tabsStateValues(const VornTabsStyle& style);
const QList<VornBlockProp>& tabsProps();
const QList<VornBlockMetric>& tabsMetrics();
const VornBlockKnobs& tabsKnobs();
TabsKnobProps tabsKnobProps(const VornBlockKnobValues& values);
QString tabsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
