#pragma once
// The dependency card's page in the component gallery: four examples, four named states, its one
// parameter, metrics and two knobs. Built once, on first use.
#include "VornDocKit/Blocks/Use/VornUse.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct UseKnobProps {
    bool hasCrates = false;
    bool hasDetails = false;
    friend bool operator==(const UseKnobProps&, const UseKnobProps&) = default;
};

const VornBlockEntry& use();

inline constexpr double useExampleWidth = 440;
// reqwest 0.12 [json, rustls-tls]; anyhow.
const QList<VornCrateDep>& useUsageCrates();
// reqwest; anyhow.
const QList<VornCrateDep>& useBareCrates();
// tokio 1.40.
const QList<VornCrateDep>& useOneCrate();
// A blank name (1.0, dropped); serde with a blank version and the features " derive " and "  ".
const QList<VornCrateDep>& useRaggedCrates();

const QList<VornBlockExample>& useExamples();
const QList<VornBlockState>& useStates();
QList<VornBlockState::Value> useStateValues(const VornUseStyle& style);
const QList<VornBlockProp>& useProps();
const QList<VornBlockMetric>& useMetrics();
const VornBlockKnobs& useKnobs();
UseKnobProps useKnobProps(const VornBlockKnobValues& values);
QString useKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
