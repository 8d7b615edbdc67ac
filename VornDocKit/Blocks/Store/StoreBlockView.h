#pragma once
// The `::store` block as a document draws it: title, currency and items handed to the storefront field
// by field. It reads nothing of the host and hands nothing back.
#include "VornDocKit/Blocks/Store/VornStore.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class StoreBlockView : public VornStore {
    Q_OBJECT
public:
    explicit StoreBlockView(const VorndocRender::block::Store& store, QWidget* parent = nullptr);

    static VornStoreItem item(const VorndocRender::NativeStoreItem& item);
    static QList<VornStoreItem> items(const std::vector<VorndocRender::NativeStoreItem>& items);
    static Props propsOf(const VorndocRender::block::Store& store);
    // A re-parse keeps the picked chip (All when the document no longer lists it).
    void setInputs(const VorndocRender::block::Store& store) { setProps(propsOf(store)); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
