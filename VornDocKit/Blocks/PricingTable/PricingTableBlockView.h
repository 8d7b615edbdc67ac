#pragma once
// The `::pricing-table` block as a document draws it: the pipe table's header cells and rows and the
// `highlight` and `current` names handed to the table unchanged.
#include "VornDocKit/Blocks/PricingTable/VornPricingTable.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class PricingTableBlockView : public VornPricingTable {
    Q_OBJECT
public:
    explicit PricingTableBlockView(const VorndocRender::block::PricingTable& table, QWidget* parent = nullptr);
    static Props propsOf(const VorndocRender::block::PricingTable& table);
    void setInputs(const VorndocRender::block::PricingTable& table) { setProps(propsOf(table)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
