#pragma once
// The chart's page in the component gallery: its entry, four examples, four named states, its
// parameters, metrics and four knobs. Nothing is parsed: where a laid-out chart stands, a dashed box
// shows where the host's canvas goes. Every list is built once, on first use.
#include "VornDocKit/Blocks/Chart/VornChart.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ChartKnobProps {
    QString kind;
    QString source;
    std::optional<QString> period;
    bool hasCanvas = false;
    friend bool operator==(const ChartKnobProps&, const ChartKnobProps&) = default;
};

inline constexpr double chartExampleWidth = 460;
inline const QString corpusChartSource = QStringLiteral("/api/metrics/wau");

// The dashed box "the host's canvas", 96 points high, where a laid-out scene would be drawn.
DrawnCanvas chartCanvasStandIn();

const VornBlockEntry& chart();
const QList<VornBlockExample>& chartExamples();
const QList<VornBlockState>& chartStates();
QList<VornBlockState::Value> chartStateValues(const VornChartStyle& style);
const QList<VornBlockProp>& chartProps();
const QList<VornBlockMetric>& chartMetrics();
const VornBlockKnobs& chartKnobs();
ChartKnobProps chartKnobProps(const VornBlockKnobValues& values);
QString chartKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
