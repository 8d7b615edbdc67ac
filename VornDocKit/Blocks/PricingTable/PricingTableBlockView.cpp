/*
 * Converts a parsed pricing table into the props of VornPricingTable, both on construction and on
 * each setInputs, and registers that adapter.
 */
#include "VornDocKit/Blocks/PricingTable/PricingTableBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

PricingTableBlockView::PricingTableBlockView(const block::PricingTable& table, QWidget* parent) : VornPricingTable(propsOf(table), parent) {}

VornPricingTable::Props PricingTableBlockView::propsOf(const block::PricingTable& table)
{
    QStringList headers;
    headers.reserve(static_cast<qsizetype>(table.headers.size()));
    for (const QString& header : table.headers) headers << header;
    VornPricingRows rows;
    rows.reserve(table.rows.size());
    // A row keeps the number of cells it was parsed with, even where the header has more or fewer:
    // nothing is padded or cut.
    for (const std::vector<QString>& row : table.rows) rows.emplace_back(row.begin(), row.end());
    return {headers, std::move(rows), table.highlight, table.current};
}

void PricingTableBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::PricingTable, PricingTableBlockView>(registry, [](const block::PricingTable& table) { return table; });
}

} // namespace VornDocKit
