#pragma once
// The `::deploy-urls` block as a document draws it: the parsed environments and addresses handed to the
// card, a click answered by the kit's one href rule: a route posts a navigation, an http, https or mailto
// address opens through the link service, and anything else (file:, custom schemes, a bare host name) is
// inert.
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrls.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DeployUrlsBlockView : public VornDeployUrls {
    Q_OBJECT
public:
    explicit DeployUrlsBlockView(VornDeployUrls::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornDeployUrls::Props props(const VorndocRender::block::DeployUrls& payload);

    void setInputs(VornDeployUrls::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornDeployUrls* card() { return this; }

    static void registerIn(BlockRegistry& registry);

private:
    static void activate(const QString& href);
};

} // namespace VornDocKit
