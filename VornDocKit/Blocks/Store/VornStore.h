#pragma once
// A small storefront on the document card: a head with a bag glyph, the title and the count; a row of
// category chips that filter the tiles; and two columns of product tiles, each the name, the price behind
// the store's currency, a blurb and a corner badge. The picked chip is the store's own and goes nowhere.
#include "VornDocKit/Blocks/Store/VornStoreStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <functional>

namespace VornDocKit {

struct VornDocEnvironment;

// One product tile as the shelf paints it: the name, the price behind the store's currency, a blurb and
// a corner badge. What it measures and draws at a width; a store may list thousands. The price and the
// badge are shaped once, with the tile; the name and the blurb once per width, into the shelf's layout.
class VornStoreTile {
public:
    // The tile's texts at one width, kept by the layout they were laid out into.
    struct Laid {
        const QTextLayout* name = nullptr;
        const QTextLayout* blurb = nullptr;
        double nameHeight = 0;
        double blurbHeight = 0;
        // The price and the badge as drawn: cut with an ellipsis only where the width is short of them.
        VornDocTextLine price;
        VornDocTextLine badge;
        int height = 0;
    };

    VornStoreTile(VornStoreItem item, QString currency);
    const VornStoreItem& item() const { return item_; }
    const QString& priceText() const { return price_.text(); }
    // How wide the name may wrap inside the tile at `width`.
    double nameWidth(double width) const;
    double badgeWidth(double width) const;
    // Where the badge capsule lies in a tile of `width`, none without a badge.
    QRectF badgeRect(double width) const;
    // Its texts at `width`, laid out into `keep`, which holds them.
    Laid layOut(VornDocPaintedLayout& keep, int width) const;
    int heightForWidth(int width) const;
    // Read as one element of its texts.
    QString accessibleLabel() const;
    void paint(QPainter& painter, const QRectF& box, const Laid& laid, const VornDocEnvironment& environment, const QColor& ground) const;

private:
    VornStoreItem item_;
    VornDocTextLine price_;
    VornDocTextLine badge_;
};

// The category chips over the grid of tiles, painted as one view: the chips in a row that scrolls by hand
// when it is wider than the card, the tiles in two columns. A chip is a button read with its selected
// state; a tile is read as one element.
class VornStoreShelf final : public VornDocPaintedView {
public:
    VornStoreShelf(QWidget* parent = nullptr);
    // The chips (none under two) with the active one, the tiles shown, and what a chip's press picks.
    void setContents(QStringList chips, QString active, QList<VornStoreTile> tiles, std::function<void(const QString&)> pick);

    const QStringList& chips() const { return chips_; }
    const QList<VornStoreTile>& tiles() const { return tiles_; }
    // Where the chips and the tiles lie at the present width, in order.
    QList<QRectF> chipRects() const;
    QList<QRectF> tileRects() const;
    // How far the chip row is scrolled, and the farthest it goes at the present width.
    double chipScroll() const { return scroll_; }
    double chipScrollRange() const;
    void scrollChips(double offset);

    QAccessible::State accessibleItemState(qsizetype item) const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A tile's part is `tile` plus its place among the tiles.
    enum Part { chip, tile };
    class Laid;
    QList<QRectF> rects(int part) const;

    QStringList chips_;
    // Each chip's words, shaped once per contents.
    QList<VornDocTextLine> chipLines_;
    QString active_;
    QList<VornStoreTile> tiles_;
    std::function<void(const QString&)> pick_;
    double scroll_ = 0;
};

class VornStore : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> currency;
        QList<VornStoreItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornStore(Props props, QWidget* parent = nullptr);
    // A new document keeps the picked chip; a chip it no longer lists shows All.
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornStoreStyle style() const { return VornStoreStyle::resolve(props_.title, props_.currency, props_.items); }
    const std::optional<QString>& pickedCategory() const { return picked_; }
    QString activeCategory() const;
    void pick(const QString& category);

    VornDocCardHead* head() const { return head_; }
    // The chips and the tiles, none for the placard.
    VornStoreShelf* shelf() const { return shelf_; }

private:
    void rebuild();
    void refill();

    Props props_;
    VornStoreStyle style_;
    std::optional<QString> picked_;
    VornDocCardHead* head_ = nullptr;
    VornStoreShelf* shelf_ = nullptr;
};

} // namespace VornDocKit
