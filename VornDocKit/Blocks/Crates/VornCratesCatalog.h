#pragma once
// The crates card's page in the component gallery: four examples, five named states, its parameter,
// metrics, two knobs and the sample lists. Built once, on first use.
#include "VornDocKit/Blocks/Crates/VornCrates.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CratesKnobProps {
    bool hasEntries = true;
    bool hasDetails = true;
    friend bool operator==(const CratesKnobProps&, const CratesKnobProps&) = default;
};

const VornBlockEntry& crates();

inline constexpr double cratesExampleWidth = 440;

const QList<VornCrateEntry>& cratesWorkspaceEntries();
const QList<VornCrateEntry>& cratesBareEntries();
const QList<VornCrateEntry>& cratesOneEntry();
const QList<VornCrateEntry>& cratesRaggedEntries();
const QList<VornCrateEntry>& cratesSpacedFeatures();

const QList<VornBlockExample>& cratesExamples();
const QList<VornBlockState>& cratesStates();
QList<VornBlockState::Value> cratesStateValues(const VornCratesStyle& style);
const QList<VornBlockProp>& cratesProps();
const QList<VornBlockMetric>& cratesMetrics();
const VornBlockKnobs& cratesKnobs();
CratesKnobProps cratesKnobProps(const VornBlockKnobValues& values);
QString cratesKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
