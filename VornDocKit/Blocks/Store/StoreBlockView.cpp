/*
 * Maps a parsed store record onto the storefront's props and hands them to the VornStore base at
 * construction; propsOf() serves later inputs the same way, and registerIn() ties the record type
 * to this view.
 */
#include "VornDocKit/Blocks/Store/StoreBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

StoreBlockView::StoreBlockView(const block::Store& store, QWidget* parent) : VornStore(propsOf(store), parent) {}

VornStoreItem StoreBlockView::item(const VorndocRender::NativeStoreItem& item)
{
    // Filled by position, so the order must follow the fields of VornStoreItem; swapped optional
    // strings would still compile.
    return {item.name, item.price, item.blurb, item.badge, item.category};
}

QList<VornStoreItem> StoreBlockView::items(const std::vector<VorndocRender::NativeStoreItem>& items)
{
    QList<VornStoreItem> mapped;
    mapped.reserve(static_cast<qsizetype>(items.size()));
    for (const VorndocRender::NativeStoreItem& entry : items) mapped << item(entry);
    return mapped;
}

VornStore::Props StoreBlockView::propsOf(const block::Store& store) { return {store.title, store.currency, items(store.items)}; }

void StoreBlockView::registerIn(BlockRegistry& registry) { registerAdapter<block::Store, StoreBlockView>(registry, [](const block::Store& store) { return store; }); }

} // namespace VornDocKit
