#include "VornDocKit/Blocks/HealthCheck/HealthCheckBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

HealthCheckBlockView::HealthCheckBlockView(VornHealthCheck::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornHealthCheck(std::move(props), this);
    layout->addWidget(card_);
}

void HealthCheckBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Health, HealthCheckBlockView>(registry, &HealthCheckBlockView::props);
}

} // namespace VornDocKit
