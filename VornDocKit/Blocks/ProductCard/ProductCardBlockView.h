#pragma once
// The `::product-card` block as a document draws it: the parsed fields handed to the card unchanged, the
// action kept only when the document gives both a label and a link, and a press performed through the
// kit's one link rule. The whole card carries the link's spoken hint.
#include "VornDocKit/Blocks/ProductCard/VornProductCard.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ProductCardBlockView : public VornProductCard {
    Q_OBJECT
public:
    explicit ProductCardBlockView(const VorndocRender::block::ProductCard& card, QWidget* parent = nullptr);

    // The label when both it and the link are there and not empty (as written, untrimmed); else none.
    static std::optional<QString> pressableLabel(const std::optional<QString>& ctaLabel, const std::optional<QString>& ctaHref);
    static Props propsOf(const VorndocRender::block::ProductCard& card);
    // Performs the link: a route navigates, a web or mail address opens, anything else does nothing.
    void activate() const;

    // A re-parse that left the block as it was changes nothing drawn.
    void setInputs(const VorndocRender::block::ProductCard& card);

    static void registerIn(BlockRegistry& registry);

private:
    VorndocRender::block::ProductCard native_;
};

} // namespace VornDocKit
