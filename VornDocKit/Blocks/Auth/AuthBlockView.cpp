#include "VornDocKit/Blocks/Auth/AuthBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace block = VorndocRender::block;

AuthBlockView::AuthBlockView(VornAuthConfig::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornAuthConfig(std::move(props), this);
    layout->addWidget(card_);
}

VornAuthConfig::Props AuthBlockView::component(const block::Auth& payload)
{
    return {payload.provider, payload.session, QStringList(payload.roles.begin(), payload.roles.end()), payload.defaultRole};
}

void AuthBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Auth, AuthBlockView>(registry, &AuthBlockView::component);
}

} // namespace VornDocKit
