#pragma once
// The database card's page in the component gallery: four examples, seven named states, parameters,
// metrics and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabase.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct InfraDatabaseKnobProps {
    bool hasName = true;
    bool isAuthShared = true;
    bool hasVolume = true;
    bool hasProperties = true;
    friend bool operator==(const InfraDatabaseKnobProps&, const InfraDatabaseKnobProps&) = default;
};

const VornBlockEntry& infraDatabase();

inline constexpr double infraDatabaseExampleWidth = 440;
// ("engine", "postgres"), ("region", "sjc").
const QList<VornDocLedgerProperty>& infraDatabaseMainProperties();
// A blank key, a blank value, then ("engine", "sqlite").
const QList<VornDocLedgerProperty>& infraDatabaseRaggedProperties();

const QList<VornBlockExample>& infraDatabaseExamples();
const QList<VornBlockState>& infraDatabaseStates();
QList<VornBlockState::Value> infraDatabaseStateValues(const VornInfraDatabaseStyle& style);
const QList<VornBlockProp>& infraDatabaseProps();
const QList<VornBlockMetric>& infraDatabaseMetrics();
const VornBlockKnobs& infraDatabaseKnobs();
InfraDatabaseKnobProps infraDatabaseKnobProps(const VornBlockKnobValues& values);
QString infraDatabaseKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
