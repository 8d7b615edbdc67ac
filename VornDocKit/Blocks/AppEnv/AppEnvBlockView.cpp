#include "VornDocKit/Blocks/AppEnv/AppEnvBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

AppEnvBlockView::AppEnvBlockView(VornAppEnv::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornAppEnv(std::move(props), this);
    layout->addWidget(card_);
}

void AppEnvBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::AppEnv, AppEnvBlockView>(registry, &AppEnvBlockView::props);
}

} // namespace VornDocKit
