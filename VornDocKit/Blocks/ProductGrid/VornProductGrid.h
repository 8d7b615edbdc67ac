#pragma once
// A document's products as labelled groups, each an optional heading over a grid of items: compact link
// cards (emblem, name, tagline, an arrow for a link), or promo tiles on the ground their `bg` word asks
// for, with centred copy and up to two calls to action. Items are placed by position. It takes plain
// values and actions; the adapter decides what a link does.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/ProductGrid/VornProductGridStyle.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

namespace VornDocKit {

class ThumbnailImage;
class VornDocProseText;

// One item: a classic card or a promo tile, its texts, marks and calls to action painted. A link is
// pressable (the whole card, or the tile's ground around its calls to action) and says where it goes; a
// static item is neither. A card reads as one element; a tile is a link holding its name, its tagline
// and its calls to action. The emblem is drawn in a square of its side: a glyph in the accent, or a
// picture clipped to the picture corners. Only a picture emblem and a picture band, which load, stay
// widgets.
class VornProductItemView final : public VornDocPaintedView {
public:
    VornProductItemView(const VornProductItem& item, bool tile, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornProductItem& item() const { return item_; }
    bool isTile() const { return tile_; }
    const VornDocTileBackground::Spec& background() const { return background_; }
    const VornProductEmblem& emblem() const { return emblem_; }
    // The picture of an image emblem, else none.
    ThumbnailImage* emblemImage() const { return emblemImage_; }
    ThumbnailImage* media() const { return media_; }
    // The tagline as read: inline Markdown's marks taken out.
    const QString& taglineText() const { return taglineText_; }
    // Where the parts lie at the present width: none for a part the item does not draw (the arrow of a
    // tile or a static card, a missing tagline).
    QRectF nameRect() const;
    QRectF taglineRect() const;
    QRectF arrowRect() const;
    QRectF emblemRect() const;
    // A tile's calls to action, in order: the item's own link first.
    QList<QRectF> ctaRects() const;
    // The colours the copy is drawn in now.
    QColor titleColor() const;
    QColor taglineColor() const;

    // The width it asks for: its name on one line with what sits beside it.
    int naturalWidth() const { return preferredWidth(); }

    QAccessible::Role accessibleViewRole() const override;
    QString accessibleViewName() const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    void placeWidgets(const VornDocPaintedLayout& layout) override;

private:
    enum Part { ground, name, tagline, arrow, mark, cta };
    class Laid;
    std::unique_ptr<VornDocPaintedLayout> layOutCard(int width) const;
    std::unique_ptr<VornDocPaintedLayout> layOutTile(int width) const;

    VornProductItem item_;
    bool tile_;
    VornDocTileBackground::Spec background_;
    QString taglineText_;
    VornDocAttributedText taglineRuns_;
    VornProductEmblem emblem_;
    // The name's one-line width, measured once.
    double nameAdvance_ = 0;
    // A tile's calls to action, each label shaped once.
    std::vector<VornDocTextLine> ctaLines_;
    ThumbnailImage* emblemImage_ = nullptr;
    ThumbnailImage* media_ = nullptr;
};

// The groups as one painted view: each heading drawn as a label draws it, each item a card of its own
// placed on its cell of the group's grid.
class VornProductGrid : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornProductGroup> groups;
        bool tiles = false;
        std::optional<VornPerClassColumns> columns;
    };

    explicit VornProductGrid(Props props, QWidget* parent = nullptr);
    ~VornProductGrid() override;
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornProductGridStyle style() const { return VornProductGridStyle::resolve(props_.tiles, props_.groups); }
    // Each group's column count under the size class in force.
    QList<int> groupColumns() const;
    // Per group, where its heading lies at the present width: none when it has no label.
    QList<QRectF> headingRects() const;
    QList<VornProductItemView*> itemViews() const;

    // No least height of its own: its height is the one its width gives it. At the narrow width its size
    // hint asks for, cards stack tall, and a host that keeps least heights would leave that room empty.
    QSize minimumSizeHint() const override { return {leastWidth(), 0}; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;

private:
    // A group's heading is `heading` plus its group's place.
    enum Part { cell, heading };
    void rebuild();
    VornDocAdaptiveGrid::Look gridLook(qsizetype group) const;

    Props props_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    std::optional<QUrl> siteBase_;
    QList<int> columns_;
    // Per group, its heading's text shaped once (empty without a label).
    std::vector<VornDocKeptLabel> headings_;
    // Per group, its items' views, in reading order.
    std::vector<std::vector<VornProductItemView*>> views_;
};

} // namespace VornDocKit
