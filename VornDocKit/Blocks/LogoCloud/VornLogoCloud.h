#pragma once
// A strip of logos as name tiles: an optional title as a centred, muted, upper-case caption over a
// wrapping row of tiles, each the authored name or the file's own. Every source is recorded as the
// tile's tooltip and never loaded, so the strip draws the same with or without a network. The card is
// one painted view: a strip of two thousand tiles is one widget, each tile still read by its name.
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <vector>

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornLogoCloud : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        QList<VornLogoItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };
    enum class Part { title, tile };

    explicit VornLogoCloud(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornLogoCloudStyle style() const { return VornLogoCloudStyle::resolve(props_.title, props_.items); }
    // The placard drawn in place of the card when there is no tile, else none.
    VornDocChromeEmptyState* placard() const { return placard_; }
    // What is drawn at the present width: the title's words and box (none without a title), the tiles
    // and their boxes, and the tooltip shown over a point (a tile's source; empty elsewhere).
    QString titleText() const;
    QRect titleRect() const;
    const QList<VornLogoTile>& tiles() const { return style_.tiles; }
    QList<QRect> tileRects() const;
    // The rows of tile indices at a width of the card.
    std::vector<std::vector<int>> rows(int width) const;
    QString toolTipAt(QPoint point) const;

    bool accessibleItemsShown() const override { return placard_ == nullptr; }
    QString accessibleViewName() const override { return style_.title.value_or(VornLogoCloudStyle::fallbackTitle); }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void placeWidgets(const VornDocPaintedLayout& layout) override;
    int preferredWidth() const override;
    int leastWidth() const override;
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornLogoCloudStyle style_;
    // Every tile's name, shaped once, and its whole-pixel size.
    std::vector<VornDocTextLine> names_;
    std::vector<QSize> sizes_;
    // The title, shaped once per contents.
    VornDocKeptLabel title_;
    VornDocChromeEmptyState* placard_ = nullptr;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
