#pragma once
// The `::cicd` block as a document draws it: the parsed provider and body lines handed to the card
// unchanged.
#include "VornDocKit/Blocks/Cicd/VornCicd.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class CicdBlockView : public VornCicd {
    Q_OBJECT
public:
    explicit CicdBlockView(VornCicd::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornCicd::Props props(const VorndocRender::block::Cicd& payload);

    void setInputs(VornCicd::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornCicd* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
