/*
 * Registers AppEnvBlockView for the parsed app-env payload, with the static props() as the
 * conversion from payload to card props.
 */
#include "VornDocKit/Blocks/AppEnv/AppEnvBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

AppEnvBlockView::AppEnvBlockView(VornAppEnv::Props props, QWidget* parent)
    : VornAppEnv(std::move(props), parent)
{
}

void AppEnvBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::AppEnv, AppEnvBlockView>(registry, &AppEnvBlockView::props);
}

} // namespace VornDocKit
