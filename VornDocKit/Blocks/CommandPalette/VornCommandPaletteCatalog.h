#pragma once
// The command palette's page in the component gallery: its entry, three sample commands, five examples,
// seven named states, parameters, metrics and five knobs. Built once, on first use.
#include "VornDocKit/Blocks/CommandPalette/VornCommandPalette.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CommandPaletteKnobProps {
    QList<VornCommandItem> items;
    // The name the printed call gives the items.
    std::optional<QString> itemsConstant;
    std::optional<QString> trigger;
    QString query;
    VornCommandPaletteStyle::Presentation presentation = VornCommandPaletteStyle::Presentation::sheet;
    std::function<void(const VornCommandItem&)> onSelect;
};

inline constexpr double commandPaletteExampleWidth = 460;

// New document and New folder in Create, Open settings without a group.
const QList<VornCommandItem>& corpusCommandItems();
const QStringList& commandPalettePresentationPicks();
const QStringList& commandPaletteItemPicks();
const QStringList& commandPaletteQueryPicks();

const VornBlockEntry& commandPalette();
const QList<VornBlockExample>& commandPaletteExamples();
const QList<VornBlockState>& commandPaletteStates();
QList<VornBlockState::Value> commandPaletteStateValues(const VornCommandPaletteStyle& style);
const QList<VornBlockProp>& commandPaletteProps();
const QList<VornBlockMetric>& commandPaletteMetrics();
const VornBlockKnobs& commandPaletteKnobs();
CommandPaletteKnobProps commandPaletteKnobProps(const VornBlockKnobValues& values);
QString commandPaletteKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
