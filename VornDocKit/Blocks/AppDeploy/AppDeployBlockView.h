#pragma once
// The `::app-deploy` block as a document draws it: the four parsed facts unchanged and the body lines as
// the ledger's properties.
#include "VornDocKit/Blocks/AppDeploy/VornAppDeploy.h"
#include "VornDocKit/Blocks/LedgerProperties.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class AppDeployBlockView : public QWidget {
    Q_OBJECT
public:
    explicit AppDeployBlockView(VornAppDeploy::Props props, QWidget* parent = nullptr);

    static VornAppDeploy::Props props(const VorndocRender::block::AppDeploy& payload)
    {
        return {payload.region, payload.scale, payload.domain, payload.memory, ledgerProperties(payload.properties)};
    }

    void setInputs(VornAppDeploy::Props props) { card_->setProps(std::move(props)); }
    VornAppDeploy* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornAppDeploy* card_;
};

} // namespace VornDocKit
