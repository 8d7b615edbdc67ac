#pragma once
// The `::smoke` block as a document draws it: the parsed script and checks handed to the card as they
// came; nothing is trimmed or dropped here, and no action is wired.
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecks.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SmokeChecksBlockView : public VornSmokeChecks {
    Q_OBJECT
public:
    explicit SmokeChecksBlockView(Props props, QWidget* parent = nullptr) : VornSmokeChecks(std::move(props), parent) {}

    static VornSmokeCheck check(const VorndocRender::NativeSmokeCheck& check);
    static QList<VornSmokeCheck> checks(const std::vector<VorndocRender::NativeSmokeCheck>& checks);
    static Props propsFrom(const VorndocRender::block::Smoke& payload);

    // The adapter is its card.
    VornSmokeChecks* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
