#pragma once
// The dashboard's page in the component gallery: its entry, four examples, six named states, parameters,
// the mount card's metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Dashboard/VornDashboard.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DashboardKnobProps {
    bool hasSource = false;
    bool hasRefresh = false;
    friend bool operator==(const DashboardKnobProps&, const DashboardKnobProps&) = default;
};

inline constexpr double dashboardExampleWidth = 400;

const VornBlockEntry& dashboard();
const QList<VornBlockExample>& dashboardExamples();
const QList<VornBlockState>& dashboardStates();
QList<VornBlockState::Value> dashboardStateValues(const VornDashboardStyle& style);
const QList<VornBlockProp>& dashboardProps();
const QList<VornBlockMetric>& dashboardMetrics();
const VornBlockKnobs& dashboardKnobs();
DashboardKnobProps dashboardKnobProps(const VornBlockKnobValues& values);
QString dashboardKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
