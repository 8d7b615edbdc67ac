#include "VornDocKit/Blocks/AppDeploy/AppDeployBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

AppDeployBlockView::AppDeployBlockView(VornAppDeploy::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornAppDeploy(std::move(props), this);
    layout->addWidget(card_);
}

void AppDeployBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::AppDeploy, AppDeployBlockView>(registry, &AppDeployBlockView::props);
}

} // namespace VornDocKit
