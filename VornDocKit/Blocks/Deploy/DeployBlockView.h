#pragma once
// The `::deploy` block as a document draws it: the parsed facts and body lines handed to the card
// unchanged.
#include "VornDocKit/Blocks/Deploy/VornDeploy.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DeployBlockView : public VornDeploy {
    Q_OBJECT
public:
    explicit DeployBlockView(VornDeploy::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornDeploy::Props props(const VorndocRender::block::Deploy& payload);

    void setInputs(VornDeploy::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornDeploy* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
