#pragma once
// The app shell's page in the component gallery: its entry, coloured stand-ins for the columns, four
// examples, seven named states, parameters, ten metrics and three knobs. Built once, on first use.
#include "VornDocKit/Blocks/AppShell/VornAppShell.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AppShellKnobProps {
    VornAppShellStyle style;
    bool hasPanel = false;
    bool panelPresented = false;
    QString arm;
    friend bool operator==(const AppShellKnobProps&, const AppShellKnobProps&) = default;
};

inline constexpr double appShellExampleWidth = 560;
inline constexpr double appShellExampleHeight = 240;

// A rectangle of `colour` at 0.12 with `label` centred on it; the caller owns it.
QWidget* appShellSlot(const QString& label, const QColor& colour);
QWidget* appShellSidebar();
QWidget* appShellMain();
QWidget* appShellPanel();
std::vector<VornOverlayChild> appShellCompactChildren();

const VornBlockEntry& appShell();
const QList<VornBlockExample>& appShellExamples();
const QList<VornBlockState>& appShellStates();
QList<VornBlockState::Value> appShellStateValues(const VornAppShellStyle& style);
const QList<VornBlockProp>& appShellProps();
const QList<VornBlockMetric>& appShellMetrics();
const VornBlockKnobs& appShellKnobs();
AppShellKnobProps appShellKnobProps(const VornBlockKnobValues& values);
QString appShellKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
