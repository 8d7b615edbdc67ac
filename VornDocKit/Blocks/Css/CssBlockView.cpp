#include "VornDocKit/Blocks/Css/CssBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

#include <QVBoxLayout>

namespace VornDocKit {

CssBlockView::CssBlockView(VornCss::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornCss(std::move(props), this);
    layout->addWidget(card_);
}

void CssBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Css, CssBlockView>(registry, &CssBlockView::props);
}

} // namespace VornDocKit
