#include "VornDocKit/Blocks/DeployUrls/DeployUrlsBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

DeployUrlsBlockView::DeployUrlsBlockView(VornDeployUrls::Props props, QWidget* parent)
    : VornDeployUrls(std::move(props), &DeployUrlsBlockView::activate, parent)
{
}

void DeployUrlsBlockView::activate(const QString& href) { VornDocHrefActivation::activate(href); }

VornDocLedgerProperty DeployUrlsBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> DeployUrlsBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornDeployUrls::Props DeployUrlsBlockView::props(const block::DeployUrls& payload) { return {properties(payload.entries)}; }

void DeployUrlsBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::DeployUrls, DeployUrlsBlockView>(registry, &DeployUrlsBlockView::props);
}

} // namespace VornDocKit
