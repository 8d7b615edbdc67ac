/*
 * Registers AppDeployBlockView as the adapter for the parsed AppDeploy block, handing over its
 * props function to supply the constructor's facts.
 */
#include "VornDocKit/Blocks/AppDeploy/AppDeployBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

AppDeployBlockView::AppDeployBlockView(VornAppDeploy::Props props, QWidget* parent)
    : VornAppDeploy(std::move(props), parent)
{
}

void AppDeployBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::AppDeploy, AppDeployBlockView>(registry, &AppDeployBlockView::props);
}

} // namespace VornDocKit
