/*
 * Wraps the dashboard card in a layout without margins, so the card fills the block, and registers
 * the view with props() as the step from parsed payload to card inputs.
 */
#include "VornDocKit/Blocks/Dashboard/DashboardBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

DashboardBlockView::DashboardBlockView(VornDashboard::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornDashboard(std::move(props), this);
    layout->addWidget(card_);
}

void DashboardBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Dashboard, DashboardBlockView>(registry, &DashboardBlockView::props);
}

} // namespace VornDocKit
