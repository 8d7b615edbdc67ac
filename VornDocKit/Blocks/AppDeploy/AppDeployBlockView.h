#pragma once
// The `::app-deploy` block as a document draws it: the four parsed facts unchanged and the body lines as
// the ledger's properties.
#include "VornDocKit/Blocks/AppDeploy/VornAppDeploy.h"
#include "VornDocKit/Blocks/LedgerProperties.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class AppDeployBlockView : public VornAppDeploy {
    Q_OBJECT
public:
    explicit AppDeployBlockView(VornAppDeploy::Props props, QWidget* parent = nullptr);

    static VornAppDeploy::Props props(const VorndocRender::block::AppDeploy& payload)
    {
        return {payload.region, payload.scale, payload.domain, payload.memory, ledgerProperties(payload.properties)};
    }

    void setInputs(VornAppDeploy::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornAppDeploy* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
