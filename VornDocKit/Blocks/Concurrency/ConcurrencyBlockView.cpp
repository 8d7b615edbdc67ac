/*
 * Ties the parsed concurrency record to its card: registerIn() hands the registry the view type
 * and props(), which turns a payload into card props.
 */
#include "VornDocKit/Blocks/Concurrency/ConcurrencyBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

ConcurrencyBlockView::ConcurrencyBlockView(VornConcurrency::Props props, QWidget* parent)
    : VornConcurrency(std::move(props), parent)
{
}

void ConcurrencyBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<VorndocRender::block::Concurrency, ConcurrencyBlockView>(registry, &ConcurrencyBlockView::props);
}

} // namespace VornDocKit
