/*
 * Ties the health payload to its card: registration names the payload type, the widget type and
 * the static function that converts between them.
 */
#include "VornDocKit/Blocks/HealthCheck/HealthCheckBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

HealthCheckBlockView::HealthCheckBlockView(VornHealthCheck::Props props, QWidget* parent)
    : VornHealthCheck(std::move(props), parent)
{
}

void HealthCheckBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Health, HealthCheckBlockView>(registry, &HealthCheckBlockView::props);
}

} // namespace VornDocKit
