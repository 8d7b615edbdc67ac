/*
 * Connects the parsed block to the card: registration pairs the payload type with this view and
 * with the function that turns a payload into the card's props.
 */
#include "VornDocKit/Blocks/Cicd/CicdBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"


namespace VornDocKit {

namespace block = VorndocRender::block;

CicdBlockView::CicdBlockView(VornCicd::Props props, QWidget* parent)
    : VornCicd(std::move(props), parent)
{
}

VornDocLedgerProperty CicdBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> CicdBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

// Filled by position, provider then properties, as VornCicd::Props declares them; nothing is
// trimmed or dropped at this step.
VornCicd::Props CicdBlockView::props(const block::Cicd& payload) { return {payload.provider, properties(payload.properties)}; }

void CicdBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Cicd, CicdBlockView>(registry, &CicdBlockView::props);
}

} // namespace VornDocKit
