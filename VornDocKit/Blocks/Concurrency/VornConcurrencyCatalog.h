#pragma once
// The concurrency card's page in the component gallery: four examples, seven named states, parameters,
// metrics and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Concurrency/VornConcurrency.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ConcurrencyKnobProps {
    bool hasType = false;
    bool hasHardLimit = false;
    bool hasSoftLimit = false;
    bool isHttpsForced = false;
    friend bool operator==(const ConcurrencyKnobProps&, const ConcurrencyKnobProps&) = default;
};

const VornBlockEntry& concurrency();

inline constexpr double concurrencyExampleWidth = 440;

const QList<VornBlockExample>& concurrencyExamples();
const QList<VornBlockState>& concurrencyStates();
QList<VornBlockState::Value> concurrencyStateValues(const VornConcurrencyStyle& style);
const QList<VornBlockProp>& concurrencyProps();
const QList<VornBlockMetric>& concurrencyMetrics();
const VornBlockKnobs& concurrencyKnobs();
ConcurrencyKnobProps concurrencyKnobProps(const VornBlockKnobValues& values);
QString concurrencyKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
