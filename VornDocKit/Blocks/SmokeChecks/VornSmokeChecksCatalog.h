#pragma once
// The smoke-check card's page in the component gallery: five examples, seven named states, parameters,
// metrics and two knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecks.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SmokeChecksKnobProps {
    bool hasScript = false;
    bool hasChecks = false;
    friend bool operator==(const SmokeChecksKnobProps&, const SmokeChecksKnobProps&) = default;
};

const VornBlockEntry& smokeChecks();

inline constexpr double smokeChecksExampleWidth = 440;
// GET /healthz 200; POST /api/orders 201.
const QList<VornSmokeCheck>& smokeChecksUsageChecks();
// GET / 200; PUT /api/orders/1 204; DELETE /api/orders/1 204; TRACE /debug 405; get /old-home 301.
const QList<VornSmokeCheck>& smokeChecksEveryTone();
// HEAD /healthz 200.
const QList<VornSmokeCheck>& smokeChecksOneCheck();
// A blank method, a blank path, then GET /healthz 200.
const QList<VornSmokeCheck>& smokeChecksRagged();

const QList<VornBlockExample>& smokeChecksExamples();
const QList<VornBlockState>& smokeChecksStates();
QList<VornBlockState::Value> smokeChecksStateValues(const VornSmokeChecksStyle& style);
const QList<VornBlockProp>& smokeChecksProps();
const QList<VornBlockMetric>& smokeChecksMetrics();
const VornBlockKnobs& smokeChecksKnobs();
SmokeChecksKnobProps smokeChecksKnobProps(const VornBlockKnobValues& values);
QString smokeChecksKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
