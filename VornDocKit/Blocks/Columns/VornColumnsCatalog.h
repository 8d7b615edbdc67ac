#pragma once
// The column grid's page in the component gallery: its entry, three examples, six named states, the
// parameter, metrics and the cells knob, with the three sample fragments they draw.
#include "VornDocKit/Blocks/Columns/VornColumns.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QStringList>

namespace VornDocKit::VornBlockCatalog {

struct ColumnsKnobProps {
    int count = 3;
    friend bool operator==(const ColumnsKnobProps&, const ColumnsKnobProps&) = default;
};

const VornBlockEntry& columns();

inline constexpr double columnsExampleWidth = 520;
inline constexpr double columnsNarrowWidth = 260;

const QStringList& corpusColumnsText();
// `count` sample cells, cell i drawing fragment i mod 3.
QList<VornColumnCell> columnsCells(int count);
const QList<VornBlockExample>& columnsExamples();
const QList<VornBlockState>& columnsStates();
QList<VornBlockState::Value> columnsStateValues(const VornColumnsStyle& style);
const QList<VornBlockProp>& columnsProps();
const QList<VornBlockMetric>& columnsMetrics();
const VornBlockKnobs& columnsKnobs();
ColumnsKnobProps columnsKnobProps(const VornBlockKnobValues& values);
QString columnsKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
