#pragma once
// The stat row: big figures, each with its caption beneath, tinted by an authored colour word (the
// theme's accent for none), in as many columns of at least 120 pt as fit, wrapping onto more rows in a
// narrow place. No items draw nothing and take no space. The row draws its tiles itself; each tile reads
// as one element ("0, Failures").
#include "VornDocKit/Blocks/Stats/VornStatsStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <QList>

#include <vector>

namespace VornDocKit {

class VornStats : public VornDocCollapsing<VornDocPaintedView> {
    Q_OBJECT
public:
    struct Props {
        QList<VornStatItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornStats(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const QList<VornStatItem>& items() const { return items_; }
    VornStatsStyle style() const { return VornStatsStyle::resolve(static_cast<int>(items_.size())); }
    // The colour the item's value is drawn in here.
    QColor valueColor(const VornStatItem& item) const;
    // Tile `index`'s ground at the view's width, and its figure and caption lines.
    QRect tileRect(int index) const;
    QRect valueRect(int index) const;
    QRect captionRect(int index) const;

protected:
    bool drawsNothing() const override { return items_.isEmpty(); }
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    // The width the contents ask for, measured once per contents (layouts ask the size hint often).
    int naturalWidth() const;

private:
    void keepCaptions();

    QList<VornStatItem> items_;
    // Each item's caption, shaped once per contents.
    std::vector<VornDocKeptLabel> captions_;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
