#pragma once
// The `::terminal` block as a document draws it: the shell= and cwd= attributes handed to the card
// unchanged; it wires no action and starts nothing.
#include "VornDocKit/Blocks/Terminal/VornTerminal.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TerminalBlockView : public VornTerminal {
    Q_OBJECT
public:
    explicit TerminalBlockView(Props props, QWidget* parent = nullptr) : VornTerminal(std::move(props), parent) {}

    static Props propsFrom(const VorndocRender::block::Terminal& payload) { return {payload.shell, payload.cwd}; }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
