#pragma once
// The schema card's page in the component gallery: four examples, six named states, parameters,
// metrics and three knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Schema/VornSchema.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SchemaKnobProps {
    QString schema;
    bool isNamed = false;
    bool hasFields = false;
    friend bool operator==(const SchemaKnobProps&, const SchemaKnobProps&) = default;
};

const VornBlockEntry& schema();

inline constexpr double schemaExampleWidth = 460;
// id (uuid) primary auto; total (money) required min=1; status (enum(open, paid)) default=open; owner (ref(User)).
const QList<VornModelField>& schemaOrderFields();
// id (uuid) primary; email (email) required unique max=255; created_at (datetime) default=now() index; nickname (string) optional.
const QList<VornModelField>& schemaUserFields();
// id (uuid) primary.
const QList<VornModelField>& schemaOneField();
// A field named with two blanks (uuid, primary), then note with a type of two blanks.
const QList<VornModelField>& schemaRaggedFields();
// "Order", "User".
const QStringList& schemaKnobSchemas();

const QList<VornBlockExample>& schemaExamples();
const QList<VornBlockState>& schemaStates();
QList<VornBlockState::Value> schemaStateValues(const VornSchemaStyle& style);
const QList<VornBlockProp>& schemaProps();
const QList<VornBlockMetric>& schemaMetrics();
const VornBlockKnobs& schemaKnobs();
SchemaKnobProps schemaKnobProps(const VornBlockKnobValues& values);
QString schemaKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
