#pragma once
// The disclosure's page in the component gallery: three examples, five named states, parameters, metrics
// and three knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Details/VornDetails.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DetailsKnobProps {
    std::optional<QString> title = QStringLiteral("Advanced configuration");
    bool isInitiallyExpanded = false;
    friend bool operator==(const DetailsKnobProps&, const DetailsKnobProps&) = default;
};

const VornBlockEntry& details();

inline constexpr double detailsExampleWidth = 460;
// The sample body every example and state opens onto.
const QString& detailsBody();

const QList<VornBlockExample>& detailsExamples();
const QList<VornBlockState>& detailsStates();
QList<VornBlockState::Value> detailsStateValues(const VornDetailsStyle& style);
const QList<VornBlockProp>& detailsProps();
const QList<VornBlockMetric>& detailsMetrics();
const VornBlockKnobs& detailsKnobs();
DetailsKnobProps detailsKnobProps(const VornBlockKnobValues& values);
QString detailsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
