#pragma once
// The `::use` block as a document draws it: the parsed dependencies handed to the card as they came,
// nothing trimmed or dropped here; it wires no action and fetches nothing.
#include "VornDocKit/Blocks/Use/VornUse.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class UseBlockView : public VornUse {
    Q_OBJECT
public:
    explicit UseBlockView(Props props, QWidget* parent = nullptr) : VornUse(std::move(props), parent) {}

    static VornCrateDep crate(const VorndocRender::NativeCrateDep& crate);
    static QList<VornCrateDep> crates(const std::vector<VorndocRender::NativeCrateDep>& crates);
    static Props propsFrom(const VorndocRender::block::Use& payload) { return {crates(payload.crates)}; }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
