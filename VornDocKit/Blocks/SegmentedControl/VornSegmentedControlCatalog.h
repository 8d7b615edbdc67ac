#pragma once
// The segmented control's page in the component gallery: its entry, the two sample segments, four
// examples, eight named states, parameters, metrics and four knobs. Every list is built once.
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SegmentedControlKnobProps {
    std::optional<QString> active;
    VornSegmentedControlSize size = VornSegmentedControlSize::compact;
    std::optional<QString> actionRaw;
    bool isWired = false;
    // A choice that is ignored when wired; none otherwise.
    std::function<void(const QString&)> onSelect() const;
    friend bool operator==(const SegmentedControlKnobProps&, const SegmentedControlKnobProps&) = default;
};

inline constexpr double segmentedControlExampleWidth = 320;
inline const QString segmentedControlKnobAction = QStringLiteral("setTasksView");

// List/List and board/Board.
const std::vector<VornSegment>& corpusSegments();
// "compact", "regular".
const QStringList& segmentedControlSizes();

const VornBlockEntry& segmentedControl();
const QList<VornBlockExample>& segmentedControlExamples();
const QList<VornBlockState>& segmentedControlStates();
QList<VornBlockState::Value> segmentedControlStateValues(const VornSegmentedControlStyle& style);
const QList<VornBlockProp>& segmentedControlProps();
const QList<VornBlockMetric>& segmentedControlMetrics();
const VornBlockKnobs& segmentedControlKnobs();
SegmentedControlKnobProps segmentedControlKnobProps(const VornBlockKnobValues& values);
QString segmentedControlKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
