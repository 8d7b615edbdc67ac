#pragma once
// The environment group card's page in the component gallery: four examples, seven named states,
// parameters, metrics and two knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct EnvGroupKnobProps {
    bool hasTier = false;
    bool hasEntries = false;
    friend bool operator==(const EnvGroupKnobProps&, const EnvGroupKnobProps&) = default;
};

const VornBlockEntry& envGroup();

inline constexpr double envGroupExampleWidth = 440;
// DATABASE_URL, PORT=8080, LOG_LEVEL=info.
const QList<VornEnvGroupEntry>& envGroupRequiredEntries();
// RUST_LOG=warn.
const QList<VornEnvGroupEntry>& envGroupOneEntry();
// A blank name with 8080, SENTRY_DSN with a blank default, PORT=3000.
const QList<VornEnvGroupEntry>& envGroupRaggedEntries();

const QList<VornBlockExample>& envGroupExamples();
const QList<VornBlockState>& envGroupStates();
QList<VornBlockState::Value> envGroupStateValues(const VornEnvGroupStyle& style);
const QList<VornBlockProp>& envGroupProps();
const QList<VornBlockMetric>& envGroupMetrics();
const VornBlockKnobs& envGroupKnobs();
EnvGroupKnobProps envGroupKnobProps(const VornBlockKnobValues& values);
QString envGroupKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
