/*
 * Turns the parsed database record into the card's Props and registers the pair of record type and
 * widget, so that a document's block is drawn by the card itself with no wrapper around it.
 */
#include "VornDocKit/Blocks/InfraDatabase/InfraDatabaseBlockView.h"

#include "VornDocKit/Blocks/LedgerProperties.h"
#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

InfraDatabaseBlockView::InfraDatabaseBlockView(VornInfraDatabase::Props props, QWidget* parent)
    : VornInfraDatabase(std::move(props), parent)
{
}

VornDocLedgerProperty InfraDatabaseBlockView::property(const VorndocRender::NativeStyleProperty& property)
{
    return ledgerProperty(property);
}

QList<VornDocLedgerProperty> InfraDatabaseBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornInfraDatabase::Props InfraDatabaseBlockView::props(const block::InfraDatabase& payload)
{
    // The values bind to Props by position, so this order must follow the struct's declaration.
    // Presence survives the trip: a volume of 0 arrives as an engaged 0, not as an absent one.
    return {payload.name, payload.sharedAuth, payload.volumeGb, properties(payload.properties)};
}

void InfraDatabaseBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::InfraDatabase, InfraDatabaseBlockView>(registry, &InfraDatabaseBlockView::props);
}

} // namespace VornDocKit
