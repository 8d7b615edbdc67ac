#pragma once
// The feed's page in the component gallery: its entry, three examples, five named states, parameters,
// the mount card's metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Feed/VornFeed.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FeedKnobProps {
    bool hasSource = false;
    bool isStreaming = false;
    friend bool operator==(const FeedKnobProps&, const FeedKnobProps&) = default;
};

inline constexpr double feedExampleWidth = 400;

const VornBlockEntry& feed();
const QList<VornBlockExample>& feedExamples();
const QList<VornBlockState>& feedStates();
QList<VornBlockState::Value> feedStateValues(const VornFeedStyle& style);
const QList<VornBlockProp>& feedProps();
const QList<VornBlockMetric>& feedMetrics();
const VornBlockKnobs& feedKnobs();
FeedKnobProps feedKnobProps(const VornBlockKnobValues& values);
QString feedKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
