/*
 * Copies a parsed auth record's fields into the card's props, rebuilding the roles as a
 * QStringList, and registers that conversion for the block type.
 */
#include "VornDocKit/Blocks/Auth/AuthBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

VornAuthConfig::Props AuthBlockView::component(const block::Auth& payload)
{
    return {payload.provider, payload.session, QStringList(payload.roles.begin(), payload.roles.end()), payload.defaultRole};
}

void AuthBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<block::Auth, AuthBlockView>(registry, &AuthBlockView::component);
}

} // namespace VornDocKit
