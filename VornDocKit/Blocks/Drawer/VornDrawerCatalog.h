#pragma once
// The drawer's page in the component gallery: its entry, three examples, five named states, parameters,
// metrics and three knobs, over the overlay kinds' sample children. Built once, on first use.
#include "VornDocKit/Blocks/Drawer/VornDrawer.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DrawerKnobProps {
    QString position;
    std::optional<double> width;
    std::optional<QString> trigger;
    friend bool operator==(const DrawerKnobProps&, const DrawerKnobProps&) = default;
};

inline constexpr double drawerExampleWidth = 420;

const VornBlockEntry& drawer();
const QList<VornBlockExample>& drawerExamples();
const QList<VornBlockState>& drawerStates();
QList<VornBlockState::Value> drawerStateValues(const VornDrawerStyle& style);
const QList<VornBlockProp>& drawerProps();
const QList<VornBlockMetric>& drawerMetrics();
const VornBlockKnobs& drawerKnobs();
DrawerKnobProps drawerKnobProps(const VornBlockKnobValues& values);
QString drawerKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
