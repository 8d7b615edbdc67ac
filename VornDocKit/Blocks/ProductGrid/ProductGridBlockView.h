#pragma once
// The `::product-grid` block as a document draws it: the parser's groups and items mapped onto the
// grid's own, each href made an action through the kit's one link rule with its spoken hint, a tile's
// calls to action gathered (the item's own link standing in for a first one that has none).
#include "VornDocKit/Blocks/ProductGrid/VornProductGrid.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ProductGridBlockView : public VornProductGrid {
    Q_OBJECT
public:
    static inline const QString defaultCtaLabel = QStringLiteral("Learn more");

    explicit ProductGridBlockView(const VorndocRender::block::ProductGrid& grid, QWidget* parent = nullptr);

    // Something to activate: not blank, not "-", and a route or an address the link rule opens.
    static bool isLink(const QString& href);
    static std::optional<VornPerClassColumns> columns(const std::optional<VorndocRender::NativePerClassU32>& cols);
    // The first call to action's target: its own when that is a link, else the item's.
    static QString primaryHref(const QString& itemHref, const std::optional<QString>& cta1Href);
    static QString primaryLabel(const std::optional<QString>& cta1Label);
    static VornProductItem item(const VorndocRender::NativeProductItem& item);
    static std::vector<VornProductCta> ctas(const VorndocRender::NativeProductItem& item);
    static std::vector<VornProductGroup> productGroups(const std::vector<VorndocRender::NativeProductGroup>& groups);
    static Props propsOf(const VorndocRender::block::ProductGrid& grid);

    void setInputs(const VorndocRender::block::ProductGrid& grid);
    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::ProductGrid native_;
};

} // namespace VornDocKit
