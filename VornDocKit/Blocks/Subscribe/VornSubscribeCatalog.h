#pragma once
// The sign-up card's page in the component gallery: its entry, sample destination, placeholder and
// pitch, four examples, six named states, its parameters, metrics and three knobs. Every list is built
// once, on first use; no sample hands an address anywhere.
#include "VornDocKit/Blocks/Subscribe/VornSubscribe.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SubscribeKnobProps {
    bool hasAction = false;
    bool hasPlaceholder = false;
    bool hasPitch = false;
    friend bool operator==(const SubscribeKnobProps&, const SubscribeKnobProps&) = default;
};

inline constexpr double subscribeExampleWidth = 440;

const QString& subscribeAction();
const QString& subscribePlaceholder();
const QString& subscribePitch();

const VornBlockEntry& subscribe();
const QList<VornBlockExample>& subscribeExamples();
const QList<VornBlockState>& subscribeStates();
QList<VornBlockState::Value> subscribeStateValues(const VornSubscribeStyle& style);
const QList<VornBlockProp>& subscribeProps();
const QList<VornBlockMetric>& subscribeMetrics();
const VornBlockKnobs& subscribeKnobs();
SubscribeKnobProps subscribeKnobProps(const VornBlockKnobValues& values);
QString subscribeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
