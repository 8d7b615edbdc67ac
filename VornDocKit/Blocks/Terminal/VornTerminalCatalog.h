#pragma once
// The terminal card's page in the component gallery: four examples, seven named states (the card's edge
// cases), parameters, metrics and four knobs. Built once, on first use.
#include "VornDocKit/Blocks/Terminal/VornTerminal.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TerminalKnobProps {
    std::optional<QString> shell;
    std::optional<QString> cwd;
    friend bool operator==(const TerminalKnobProps&, const TerminalKnobProps&) = default;
};

const VornBlockEntry& terminal();

inline constexpr double terminalExampleWidth = 420;
// zsh, bash.
const QStringList& terminalShells();
// ~/code, /srv/app.
const QStringList& terminalDirectories();

const QList<VornBlockExample>& terminalExamples();
const QList<VornBlockState>& terminalStates();
QList<VornBlockState::Value> terminalStateValues(const VornTerminalStyle& style);
const QList<VornBlockProp>& terminalProps();
const QList<VornBlockMetric>& terminalMetrics();
const VornBlockKnobs& terminalKnobs();
TerminalKnobProps terminalKnobProps(const VornBlockKnobValues& values);
QString terminalKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
