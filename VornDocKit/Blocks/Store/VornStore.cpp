/*
 * Draws the storefront and runs its category filter. VornStore resolves its props into a style,
 * builds the head, then either a placard or a shelf, and refill() turns the filtered items into
 * tiles for that shelf. The shelf lays chips and tiles out as painted items for a width, and the
 * tiles measure and paint themselves from the texts kept in that layout. A chip press travels back
 * through the stored callback to VornStore::pick(), which records the category and fills the shelf
 * again.
 */
#include "VornDocKit/Blocks/Store/VornStore.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>

#include <cmath>

namespace VornDocKit {

namespace StoreM = VornStoreMetrics;

namespace {

QFont storeNameFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont storePriceFont()
{
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::Medium);
    return font;
}

// `line` as it fits in `room`: itself, or cut with an ellipsis where the room is short of it.
VornDocTextLine storeFitted(const VornDocTextLine& line, double room, bool singleLine)
{
    // A line that fits keeps the shaping it already has; only a short room costs new metrics and a
    // new line.
    if (line.advance() <= room) return line;
    return {QFontMetricsF(line.font()).elidedText(line.text(), Qt::ElideRight, room), line.font(), singleLine};
}

// Takes the colour by value, so the caller's accent stays as it was.
QColor storeAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

// --- tile ---

VornStoreTile::VornStoreTile(VornStoreItem item, QString currency)
    : item_(std::move(item)), price_(VornStoreStyle::price(item_.price, currency), storePriceFont())
{
    // Without a badge, badge_ stays default-made, so nameWidth(), badgeRect(), layOut() and
    // paint() ask for item_.badge before using it.
    if (item_.badge) badge_ = VornDocTextLine(*item_.badge, VornDocTypography::meta(QFont::DemiBold), true);
}

double VornStoreTile::nameWidth(double width) const
{
    if (!item_.badge) return width - 2 * StoreM::tilePadding;
    // The reserve, or more where the badge's words reach further in (a wider face, a longer mark), so the
    // name never runs under it.
    const double badgeReach = badgeWidth(width) + StoreM::badgeInset - StoreM::tilePadding + StoreM::badgeNameGap;
    // The reach is counted from the right end of the padded inside. With, say, a badge 60 wide, an
    // inset of 8, a tile padding of 12 and a gap of 6 it is 60 + 8 - 12 + 6 = 62, which wins over
    // any smaller reserve.
    return width - 2 * StoreM::tilePadding - std::max(StoreM::badgeReserve, badgeReach);
}

double VornStoreTile::badgeWidth(double width) const
{
    // Capped so the capsule keeps its inset on both sides of a narrow tile; layOut() then cuts the
    // words to match.
    return std::min(badge_.advance() + 2 * StoreM::badgePaddingHorizontal, width - 2 * StoreM::badgeInset);
}

// Stacks the texts from the top down and sums their height. The shaped name and blurb live in
// `keep` and the result only points at them, so it must not outlive `keep`.
VornStoreTile::Laid VornStoreTile::layOut(VornDocPaintedLayout& keep, int width) const
{
    // The name and the blurb wrap, each at least a line tall; the price and the badge stay on one line.
    Laid laid;
    const double inner = width - 2 * StoreM::tilePadding;
    const QFont nameFont = storeNameFont();
    QTextLayout& name = keep.keepText(item_.name, nameFont);
    laid.name = &name;
    laid.nameHeight = std::max(layOutWrapped(name, nameWidth(width)), QFontMetricsF(nameFont).height());
    double height = laid.nameHeight + StoreM::tileStackSpacing + QFontMetricsF(storePriceFont()).height();
    if (item_.blurb) {
        const QFont blurbFont = VornDocTypography::meta();
        QTextLayout& blurb = keep.keepText(*item_.blurb, blurbFont);
        laid.blurb = &blurb;
        laid.blurbHeight = std::max(layOutWrapped(blurb, inner), QFontMetricsF(blurbFont).height());
        height += StoreM::tileStackSpacing + laid.blurbHeight;
    }
    // For example, a name of 20, a price of 20 and a blurb of 16, with a stack spacing of 4 and a
    // padding of 10, give 20 + 4 + 20 + 4 + 16 + 20 = 84. Rounding up keeps a fraction of a pixel
    // from being lost at the bottom.
    laid.height = static_cast<int>(std::ceil(height + 2 * StoreM::tilePadding));
    laid.price = storeFitted(price_, inner, false);
    // The spare pixel keeps words that exactly fill the capsule from being cut when the sums in
    // floating point fall a hair short of their advance.
    if (item_.badge) laid.badge = storeFitted(badge_, badgeRect(width).width() - 2 * StoreM::badgePaddingHorizontal + 1, true);
    return laid;
}

int VornStoreTile::heightForWidth(int width) const
{
    // Holds the shaped texts just for this measurement; the pointers in the result die with it,
    // and only the height is taken out.
    VornDocPaintedLayout scratch;
    return layOut(scratch, width).height;
}

QRectF VornStoreTile::badgeRect(double width) const
{
    if (!item_.badge) return {};
    const double w = badgeWidth(width);
    const double h = QFontMetricsF(VornDocTypography::meta(QFont::DemiBold)).height() + 2 * StoreM::badgePaddingVertical;
    // In the tile's own coordinates, measured back from the right edge: in a tile 200 wide with an
    // inset of 8, a badge 60 wide runs from 132 to 192.
    return {width - StoreM::badgeInset - w, StoreM::badgeInset, w, h};
}

QString VornStoreTile::accessibleLabel() const
{
    // Name and price are read in every case; an absent blurb or badge adds nothing, so no empty
    // stretch appears between commas.
    QStringList parts{item_.name, priceText()};
    if (item_.blurb) parts << *item_.blurb;
    if (item_.badge) parts << *item_.badge;
    return parts.join(QStringLiteral(", "));
}

void VornStoreTile::paint(QPainter& painter, const QRectF& box, const Laid& laid, const VornDocEnvironment& environment, const QColor& ground) const
{
    // The origin moves to the tile's corner, so the steps below and badgeRect() can work in tile
    // coordinates. The matching restore undoes the shift and the pen before the next item is
    // painted.
    painter.save();
    painter.translate(box.topLeft());
    const double width = box.width();
    environment.vornTheme.cardShape().fill(painter, QRectF(0, 0, width, box.height()), ground);

    const double left = StoreM::tilePadding;
    double y = StoreM::tilePadding;
    painter.setPen(inkColor(Ink::primary, environment));
    laid.name->draw(&painter, QPointF(left, y));
    // These steps must repeat the sums of layOut() (name height, spacing, price height, spacing),
    // or the texts drift out of the height the tile was given.
    y += laid.nameHeight + StoreM::tileStackSpacing;
    const QColor accent = environment.vornTheme.accent;
    painter.setPen(accent);
    const double priceHeight = QFontMetricsF(storePriceFont()).height();
    laid.price.draw(painter, QRectF(left, y, width - 2 * StoreM::tilePadding, priceHeight), Qt::AlignLeft | Qt::AlignTop);
    y += priceHeight + StoreM::tileStackSpacing;
    // Null when the item has no blurb, since layOut() sets the pointer only for one that is there.
    if (laid.blurb) {
        painter.setPen(inkColor(Ink::secondary, environment));
        laid.blurb->draw(&painter, QPointF(left, y));
    }

    // Painted last, so the capsule lies over the tile's ground and texts.
    if (item_.badge) {
        const QRectF badge = badgeRect(width);
        Platform::ViewKit::Shape::capsule().fill(painter, badge, accent);
        painter.setPen(Qt::white);
        // Only the sides are drawn in; the words are centred in the capsule's full height.
        const QRectF words = badge.adjusted(StoreM::badgePaddingHorizontal, 0, -StoreM::badgePaddingHorizontal, 0);
        // Cut words may still reach a pixel past the capsule's inside: kept within it, as boxed text is.
        laid.badge.drawClipped(painter, words, Qt::AlignCenter);
    }
    painter.restore();
}

// --- the shelf of chips and tiles ---

class VornStoreShelf::Laid final : public VornDocPaintedLayout {
public:
    // Where the chip row ends, unscrolled.
    double chipsWidth = 0;
    // Stays 0 without chips. wheelEvent() takes it as the lower edge of the chip row.
    double chipsHeight = 0;
    // Each shown tile's texts, in the tiles' order.
    std::vector<VornStoreTile::Laid> tiles;
};

VornStoreShelf::VornStoreShelf(QWidget* parent) : VornDocPaintedView(parent)
{
    setObjectName(QStringLiteral("store.shelf"));
    repaintOnSchemeChange(this);
}

// Replaces everything the shelf shows in one go. The scroll offset is not part of the contents and
// carries over, so a pick leaves the chip row where it was.
void VornStoreShelf::setContents(QStringList chips, QString active, QList<VornStoreTile> tiles, std::function<void(const QString&)> pick)
{
    // A lone chip would leave nothing to choose between, so it is dropped, and layOut() then
    // starts the tiles at the very top.
    chips_ = chips.size() >= 2 ? std::move(chips) : QStringList();
    chipLines_.clear();
    const QFont chipFont = VornDocTypography::meta(QFont::Medium);
    // Kept in step with chips_, one line per chip at the same index; layOut() and paintItem()
    // index both alike. The as_const keeps the loop from detaching the shared list.
    for (const QString& category : std::as_const(chips_)) chipLines_ << VornDocTextLine(category, chipFont, true);
    active_ = std::move(active);
    tiles_ = std::move(tiles);
    pick_ = std::move(pick);
    // Comes last, once all members agree, because a new layout reads every one of them.
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornStoreShelf::layOut(int width) const
{
    // Every item reads (a chip as a button, a tile as its texts), so an item's place is its reading place.
    auto laid = std::make_unique<Laid>();
    double y = 0;
    if (!chips_.isEmpty()) {
        const double height = std::ceil(QFontMetricsF(VornDocTypography::meta(QFont::Medium)).height() + 2 * StoreM::chipPaddingVertical);
        double x = 0;
        for (qsizetype index = 0; index < chips_.size(); ++index) {
            const QString& category = chips_[index];
            const double chipWidth = std::ceil(chipLines_[index].advance() + 2 * StoreM::chipPaddingHorizontal);
            VornDocPaintedItem& item = laid->items.emplace_back();
            item.part = chip;
            // The offset is baked into the rectangle, while x itself runs on unscrolled; the row's
            // full width therefore does not change as it scrolls.
            item.rect = QRectF(x - scroll_, 0, chipWidth, height);
            item.radius = height / 2;
            item.role = QAccessible::Button;
            item.name = category;
            item.pressable = true;
            x += chipWidth + std::round(StoreM::chipSpacing);
        }
        // Takes back the spacing added after the last chip. Chips of 50 and 70 with a spacing of 6
        // bring x to 56 and then 132, so the row is 126 wide.
        laid->chipsWidth = x - std::round(StoreM::chipSpacing);
        laid->chipsHeight = height;
        y = height + StoreM::spacing;
    }
    // Two columns sharing the width, each row as tall as its tallest tile; tiles sit at the top.
    const int columns = StoreM::columns;
    // At least one pixel, so a very narrow view never yields a zero or negative column.
    const double columnWidth = std::max(1.0, (width - (columns - 1) * StoreM::tileSpacing) / columns);
    laid->tiles.reserve(size_t(tiles_.size()));
    for (qsizetype first = 0; first < tiles_.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, tiles_.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            const double left = double(i - first) * (columnWidth + StoreM::tileSpacing);
            // Both edges are rounded, not the width, so the columns fill the view exactly. At a
            // width of 401 with a spacing of 10 a column is 195.5: the first tile runs from 0 to
            // 196, the second from 206 to 401.
            const double x = std::round(left);
            const double right = std::round(left + columnWidth);
            // The tile is laid out at its rounded width, the same one it is painted at, and its
            // texts go into this layout, which keeps them alive for painting.
            const int height = laid->tiles.emplace_back(tiles_[i].layOut(*laid, static_cast<int>(right - x))).height;
            rowHeight = std::max(rowHeight, height);
            VornDocPaintedItem& item = laid->items.emplace_back();
            // Carries the tile's index, since its place among the items is shifted by the number
            // of chips.
            item.part = tile + static_cast<int>(i);
            // The tile keeps its own height; only the next row's start depends on the tallest one.
            item.rect = QRectF(x, std::round(y), right - x, height);
            item.role = QAccessible::StaticText;
            item.name = tiles_[i].accessibleLabel();
        }
        y += rowHeight;
        // Spacing goes between rows only, so the shelf has no empty strip under its last row.
        if (last < tiles_.size()) y += StoreM::tileSpacing;
    }
    laid->height = static_cast<int>(std::ceil(y));
    return laid;
}

// The fallback of 400 serves only while the view has no width of its own.
int VornStoreShelf::preferredWidth() const { return width() > 0 ? width() : 400; }

QAccessible::State VornStoreShelf::accessibleItemState(qsizetype item) const
{
    QAccessible::State state = VornDocPaintedView::accessibleItemState(item);
    const VornDocPaintedLayout& laid = laidOut();
    // The index is checked against the present layout before it is used. Tiles keep the base
    // state; only chips can be selected.
    if (item >= 0 && item < qsizetype(laid.items.size()) && laid.items[size_t(item)].part == chip) {
        state.selectable = true;
        state.selected = laid.items[size_t(item)].name == active_;
    }
    return state;
}

void VornStoreShelf::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // The part gives back the tile's index, which serves both tiles_ and the layout's texts
    // because layOut() adds them in the same order.
    if (item.part >= tile) {
        const qsizetype shown = item.part - tile;
        tiles_[shown].paint(painter, item.rect, static_cast<const Laid&>(layout).tiles[size_t(shown)], environment,
                            vornTertiaryBackground.resolve(this));
        return;
    }
    // A chip (the chips lead the items): the accent capsule when selected, the accent on its own tint
    // otherwise. A chip is as wide as its words, so they are never cut.
    const bool selected = item.name == active_;
    const QColor accent = environment.vornTheme.accent;
    Platform::ViewKit::Shape::capsule().fill(painter, item.rect, selected ? accent : storeAlpha(accent, StoreM::chipTintAlpha));
    painter.setPen(selected ? QColor(Qt::white) : accent);
    // The item index is also the chip index here, because layOut() places all chips before the
    // first tile.
    chipLines_[index].draw(painter, item.rect.adjusted(StoreM::chipPaddingHorizontal, 0, -StoreM::chipPaddingHorizontal, 0), Qt::AlignCenter);
}

void VornStoreShelf::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // Called from a copy: a pick fills the shelf again, and hands it a new pick with its new contents.
    if (item.part != chip || !pick_) return;
    const std::function<void(const QString&)> pick = pick_;
    pick(item.name);
}

QList<QRectF> VornStoreShelf::rects(int part) const
{
    // A chip matches one part value, but each tile has a part of its own, so tiles are found by
    // being at or above `tile`.
    QList<QRectF> found;
    for (const VornDocPaintedItem& item : laidOut().items)
        if (part == chip ? item.part == chip : item.part >= tile) found << item.rect;
    return found;
}

QList<QRectF> VornStoreShelf::chipRects() const { return rects(chip); }
QList<QRectF> VornStoreShelf::tileRects() const { return rects(tile); }

double VornStoreShelf::chipScrollRange() const
{
    if (chips_.isEmpty()) return 0;
    // A row 126 wide in a view of 100 can scroll by 26; one that fits gives 0. The cast holds
    // because layOut() makes this Laid.
    return std::max(0.0, static_cast<const Laid&>(laidOut()).chipsWidth - width());
}

void VornStoreShelf::scrollChips(double offset)
{
    offset = std::clamp(offset, 0.0, chipScrollRange());
    // Already there, as when the wheel turns on at either end: no new layout is needed.
    if (offset == scroll_) return;
    scroll_ = offset;
    // The chip rectangles contain the offset, so a scroll has to lay the shelf out again and not
    // just repaint it.
    contentsChanged();
}

void VornStoreShelf::wheelEvent(QWheelEvent* event)
{
    // Over a chip row wider than the card the wheel scrolls the chips; anywhere else it scrolls the page.
    const auto& laid = static_cast<const Laid&>(laidOut());
    if (chipScrollRange() <= 0 || event->position().y() > laid.chipsHeight) return VornDocPaintedView::wheelEvent(event);
    // Pixel deltas win when the device gives them, and sideways movement wins over vertical.
    // Otherwise an angle of 120, one notch of a common wheel, becomes 40 pixels.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const double delta = !pixels.isNull() ? (pixels.x() ? pixels.x() : pixels.y()) : (angle.x() ? angle.x() : angle.y()) / 120.0 * 40;
    // A positive delta moves back towards the first chip; scrollChips() clamps the result.
    scrollChips(scroll_ - delta);
    // Accepted even when the row is already at its end, so the page does not start to move under
    // the chips.
    event->accept();
}

// --- the store ---

VornStore::VornStore(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("store"));
    rebuild();
}

void VornStore::setProps(Props props)
{
    // An unchanged document ends here, so a repeated parse does not tear down and rebuild the
    // card.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

// Worked out on each call and not stored, so picked_ can outlast a document that lacks the
// category and apply again once it returns.
QString VornStore::activeCategory() const { return VornStoreStyle::activeCategory(picked_, style_.categories); }

void VornStore::pick(const QString& category)
{
    // Stored before the refill, which derives the active chip from it. `category` may refer to a
    // name inside the shelf's layout, so it is copied before the shelf's contents are replaced.
    picked_ = category;
    refill();
}

void VornStore::rebuild()
{
    // Comes first: the head, the placard test, activeCategory() and refill() all read style_ and
    // not the props.
    style_ = style();
    showFrame(StoreM::spacing, StoreM::padding);
    // Cleared before the empty case can return, so shelf() answers null under a placard and
    // refill() has nothing to fill.
    shelf_ = nullptr;

    VornDocCardHeadLook look;
    look.titleFont = textStyleFont(TextStyle::headline);
    look.glyphSize = StoreM::glyphSize;
    look.glyphWeight = QFont::Normal;
    look.spacing = StoreM::headSpacing;
    head_ = addHead(VornStoreStyle::headSymbol, style_.title, look);
    head_->addText(style_.countLabel, VornDocTypography::meta(), Ink::secondary).name = QStringLiteral("store.count");
    head_->setAccessibleLabel(style_.accessibilityLabel);
    setAccessibleLabel(style_.title);

    // The placard stands in for the shelf. picked_ is left alone, so the choice is still there
    // when items come back.
    if (style_.isEmpty) {
        addPlacard(VornStoreStyle::headSymbol, style_.title, VornStoreStyle::emptyDetail);
        finish();
        return;
    }
    shelf_ = new VornStoreShelf;
    add(shelf_);
    // The shelf gets its contents before finish() closes the build.
    refill();
    finish();
}

void VornStore::refill()
{
    // Reached when pick() is called while the placard shows: the pick is remembered, but there is
    // nothing to redraw.
    if (!shelf_) return;
    const QString active = activeCategory();
    QList<VornStoreTile> tiles;
    // By position in the filtered list: equal items both show.
    for (const VornStoreItem& item : VornStoreStyle::filter(style_.items, active)) tiles << VornStoreTile(item, style_.currency);
    // Hands over the full list of categories with the filtered tiles, so the other chips stay
    // available. The callback leads through pick() back to this method.
    shelf_->setContents(style_.categories, active, std::move(tiles), [this](const QString& category) { pick(category); });
}

} // namespace VornDocKit
