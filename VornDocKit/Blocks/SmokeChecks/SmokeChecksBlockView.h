#pragma once
// The `::smoke` block as a document draws it: the parsed script and checks handed to the card as they
// came; nothing is trimmed or dropped here, and no action is wired.
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecks.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SmokeChecksBlockView : public QWidget {
    Q_OBJECT
public:
    explicit SmokeChecksBlockView(VornSmokeChecks::Props props, QWidget* parent = nullptr);

    static VornSmokeCheck check(const VorndocRender::NativeSmokeCheck& check);
    static QList<VornSmokeCheck> checks(const std::vector<VorndocRender::NativeSmokeCheck>& checks);
    static VornSmokeChecks::Props props(const VorndocRender::block::Smoke& payload);

    void setInputs(VornSmokeChecks::Props props) { card_->setProps(std::move(props)); }
    VornSmokeChecks* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornSmokeChecks* card_;
};

} // namespace VornDocKit
