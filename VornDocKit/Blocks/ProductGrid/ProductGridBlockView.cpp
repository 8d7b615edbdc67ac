/*
 * Maps a parsed product grid onto the props the base grid draws, going from groups to items to
 * calls to action. The mapping is made of static functions, so the constructor can run propsOf
 * before the base exists. An href that isLink refuses yields no hint, no working press and no call
 * to action. setInputs keeps the last grid and maps again only when the new one differs.
 */
#include "VornDocKit/Blocks/ProductGrid/ProductGridBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Words.h"

#include <limits>

namespace VornDocKit {

namespace block = VorndocRender::block;

namespace {

// Blank text and "-" both mean no target; trimming comes first, so " - " is refused too.
bool productLinkWord(const QString& href)
{
    const QStringView trimmed = trimSpacesAndTabs(href);
    return !trimmed.isEmpty() && trimmed != u"-";
}

bool productBlankText(const std::optional<QString>& text) { return !text || trimSpacesAndTabs(*text).isEmpty(); }

// The href is captured by copy, so the action can outlive the record it was made from.
std::function<void()> productActivation(const QString& href)
{
    return [href] {
        if (productLinkWord(href)) VornDocHrefActivation::activate(href);
    };
}

} // namespace

ProductGridBlockView::ProductGridBlockView(const block::ProductGrid& grid, QWidget* parent) : VornProductGrid(propsOf(grid), parent), native_(grid)
{
}

bool ProductGridBlockView::isLink(const QString& href)
{
    // An href the link rule refuses ("#", a script, a file) would draw a link that goes nowhere: static.
    return productLinkWord(href) && VornDocHrefActivation::verb(href).isLink();
}

std::optional<VornPerClassColumns> ProductGridBlockView::columns(const std::optional<VorndocRender::NativePerClassU32>& cols)
{
    return VornPerClassColumns::from(cols);
}

// The item's href comes back untested, so a caller has to check the result with isLink, as ctas
// does.
QString ProductGridBlockView::primaryHref(const QString& itemHref, const std::optional<QString>& cta1Href)
{
    if (cta1Href && isLink(*cta1Href)) return trimSpacesAndTabs(*cta1Href).toString();
    return itemHref;
}

QString ProductGridBlockView::primaryLabel(const std::optional<QString>& cta1Label)
{
    return productBlankText(cta1Label) ? defaultCtaLabel : trimSpacesAndTabs(*cta1Label).toString();
}

// The first call needs only a link, as its label has a default; the second needs both a label and
// a link of its own. A linked item with no calls of its own therefore gets one, "Learn more", to
// the item's href.
std::vector<VornProductCta> ProductGridBlockView::ctas(const VorndocRender::NativeProductItem& item)
{
    std::vector<VornProductCta> made;
    const QString primary = primaryHref(item.href, item.cta1Href);
    if (isLink(primary)) made.push_back({primaryLabel(item.cta1Label), VornDocHrefActivation::hint(primary), productActivation(primary)});
    if (!productBlankText(item.cta2Label) && item.cta2Href && isLink(*item.cta2Href))
        made.push_back({*item.cta2Label, VornDocHrefActivation::hint(*item.cta2Href), productActivation(*item.cta2Href)});
    return made;
}

VornProductItem ProductGridBlockView::item(const VorndocRender::NativeProductItem& item)
{
    const bool link = isLink(item.href);
    // Without a link the hint is empty and the action does nothing, but it can still be called.
    return {item.name,
            item.emblem,
            item.tagline,
            item.bg,
            link,
            link ? VornDocHrefActivation::hint(item.href) : QString(),
            link ? productActivation(item.href) : std::function<void()>([] {}),
            ctas(item)};
}

std::vector<VornProductGroup> ProductGridBlockView::productGroups(const std::vector<VorndocRender::NativeProductGroup>& groups)
{
    std::vector<VornProductGroup> made;
    made.reserve(groups.size());
    for (const VorndocRender::NativeProductGroup& group : groups) {
        VornProductGroup mapped;
        mapped.label = group.label;
        // Clamped before the cast: 4294967295 becomes 2147483647 instead of a negative count.
        if (group.cols) mapped.cols = static_cast<int>(std::min<std::uint32_t>(*group.cols, std::numeric_limits<int>::max()));
        mapped.items.reserve(group.items.size());
        for (const VorndocRender::NativeProductItem& entry : group.items) mapped.items.push_back(item(entry));
        made.push_back(std::move(mapped));
    }
    return made;
}

VornProductGrid::Props ProductGridBlockView::propsOf(const block::ProductGrid& grid)
{
    return {productGroups(grid.groups), grid.tiles, columns(grid.cols)};
}

void ProductGridBlockView::setInputs(const block::ProductGrid& grid)
{
    // setProps remakes each card, so an equal grid is dropped here and the present cards stay.
    if (grid == native_) return;
    native_ = grid;
    setProps(propsOf(grid));
}

void ProductGridBlockView::registerIn(BlockRegistry& registry)
{
    registerAdapter<block::ProductGrid, ProductGridBlockView>(registry, [](const block::ProductGrid& grid) { return grid; });
}

} // namespace VornDocKit
