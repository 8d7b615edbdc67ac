#pragma once
// The data table's page in the component gallery: its entry, the sample tables, three examples, seven
// named states, its parameters, metrics and four knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct DataTableKnobProps {
    std::optional<QString> caption;
    std::vector<QString> total;
    bool sortable = false;
    friend bool operator==(const DataTableKnobProps&, const DataTableKnobProps&) = default;
};

inline constexpr double dataTableExampleWidth = 420;

const std::vector<QString>& corpusHeaders();
const std::vector<std::vector<QString>>& corpusRows();
const std::vector<QString>& costHeaders();
const std::vector<std::vector<QString>>& costRows();
const std::vector<QString>& costTotal();
const std::vector<QString>& proseHeaders();
const std::vector<std::vector<QString>>& proseRows();

const VornBlockEntry& dataTable();
const QList<VornBlockExample>& dataTableExamples();
const QList<VornBlockState>& dataTableStates();
QList<VornBlockState::Value> dataTableStateValues(const VornDataTableStyle& style);
const QList<VornBlockProp>& dataTableProps();
const QList<VornBlockMetric>& dataTableMetrics();
const VornBlockKnobs& dataTableKnobs();
DataTableKnobProps dataTableKnobProps(const VornBlockKnobValues& values);
QString dataTableKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
