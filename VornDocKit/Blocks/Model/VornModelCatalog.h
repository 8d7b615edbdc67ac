#pragma once
// The model card's page in the component gallery: four examples, eight named states, parameters,
// metrics, a schema pick and two toggles, and the sample field lists. Built once, on first use.
#include "VornDocKit/Blocks/Model/VornModel.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ModelKnobProps {
    QString schema = QStringLiteral("User");
    bool isNamed = true;
    bool hasFields = true;
    friend bool operator==(const ModelKnobProps&, const ModelKnobProps&) = default;
};

const VornBlockEntry& model();

inline constexpr double modelExampleWidth = 460;

const QList<VornModelField>& modelUserFields();
const QList<VornModelField>& modelOrderFields();
const QList<VornModelField>& modelOneField();
const QList<VornModelField>& modelKeyFields();
const QList<VornModelField>& modelRaggedFields();

const QList<VornBlockExample>& modelExamples();
const QList<VornBlockState>& modelStates();
QList<VornBlockState::Value> modelStateValues(const VornModelStyle& style);
const QList<VornBlockProp>& modelProps();
const QList<VornBlockMetric>& modelMetrics();
const QStringList& modelKnobSchemas();
const VornBlockKnobs& modelKnobs();
ModelKnobProps modelKnobProps(const VornBlockKnobValues& values);
QString modelKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
