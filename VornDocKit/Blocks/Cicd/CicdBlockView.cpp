#include "VornDocKit/Blocks/Cicd/CicdBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Blocks/LedgerProperties.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace block = VorndocRender::block;

CicdBlockView::CicdBlockView(VornCicd::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornCicd(std::move(props), this);
    layout->addWidget(card_);
}

VornDocLedgerProperty CicdBlockView::property(const VorndocRender::NativeStyleProperty& property) { return ledgerProperty(property); }

QList<VornDocLedgerProperty> CicdBlockView::properties(const std::vector<VorndocRender::NativeStyleProperty>& properties)
{
    return ledgerProperties(properties);
}

VornCicd::Props CicdBlockView::props(const block::Cicd& payload) { return {payload.provider, properties(payload.properties)}; }

void CicdBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::Cicd, CicdBlockView>(registry, &CicdBlockView::props);
}

} // namespace VornDocKit
