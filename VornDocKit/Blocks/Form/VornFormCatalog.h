#pragma once
// The form's page in the component gallery: its entry, three sample field sets, four examples, eleven
// named states, parameters, metrics and two knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Form/VornFormField.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FormKnobProps {
    QList<VornFormField> fields;
    // The sample set's name in host code.
    QString fieldsName;
    QString submitLabel;
    bool isEditable = false;
    friend bool operator==(const FormKnobProps&, const FormKnobProps&) = default;
};

const VornBlockEntry& form();

// The two fields of the markup sample.
const QList<VornFormField>& corpusFormFields();
// One field of each kind but text, url, tel and radio.
const QList<VornFormField>& kindFormFields();
// An ungrouped field, then two fieldsets.
const QList<VornFormField>& groupedFormFields();
inline constexpr double formExampleWidth = 460;

const QList<VornBlockExample>& formExamples();
const QList<VornBlockState>& formStates();
QList<VornBlockState::Value> formStateValues(const VornFormStyle& style);
const QList<VornBlockProp>& formProps();
const QList<VornBlockMetric>& formMetrics();
const VornBlockKnobs& formKnobs();
FormKnobProps formKnobProps(const VornBlockKnobValues& values);
QString formKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
