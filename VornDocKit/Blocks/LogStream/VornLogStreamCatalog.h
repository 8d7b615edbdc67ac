#pragma once
// The log stream card's page in the component gallery: four examples, five named states, parameters,
// the placard's metrics and four knobs. Built once, on first use.
#include "VornDocKit/Blocks/LogStream/VornLogStream.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct LogStreamKnobProps {
    std::optional<QString> source;
    std::optional<std::uint32_t> tail;
    friend bool operator==(const LogStreamKnobProps&, const LogStreamKnobProps&) = default;
};

const VornBlockEntry& logStream();

inline constexpr double logStreamExampleWidth = 420;

const QStringList& logStreamStreams();
const QList<std::uint32_t>& logStreamTails();

const QList<VornBlockExample>& logStreamExamples();
const QList<VornBlockState>& logStreamStates();
QList<VornBlockState::Value> logStreamStateValues(const VornLogStreamStyle& style);
const QList<VornBlockProp>& logStreamProps();
const QList<VornBlockMetric>& logStreamMetrics();
const VornBlockKnobs& logStreamKnobs();
LogStreamKnobProps logStreamKnobProps(const VornBlockKnobValues& values);
QString logStreamKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
