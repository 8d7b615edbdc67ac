#pragma once
// The tab bar's page in the component gallery: its entry, three examples, five named states,
// parameters, metrics and two knobs, over four sample tabs. Every list is built once, on first use.
#include "VornDocKit/Blocks/TabBar/VornTabBar.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TabBarKnobProps {
    std::optional<QString> active;
    std::function<void(const VornTabBarItem&)> onSelect;
};

inline constexpr double tabBarExampleWidth = 460;

const std::vector<VornTabBarItem>& corpusTabBarItems();
const VornBlockEntry& tabBar();
const QList<VornBlockExample>& tabBarExamples();
const QList<VornBlockState>& tabBarStates();
QList<VornBlockState::Value> tabBarStateValues(const VornTabBarStyle& style);
const QList<VornBlockProp>& tabBarProps();
const QList<VornBlockMetric>& tabBarMetrics();
const VornBlockKnobs& tabBarKnobs();
TabBarKnobProps tabBarKnobProps(const VornBlockKnobValues& values);
QString tabBarKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
