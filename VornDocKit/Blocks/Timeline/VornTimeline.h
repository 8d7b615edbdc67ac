#pragma once
// The timeline card: an optional title over a vertical rail with an accent dot per entry, the when in a
// fixed muted column to the left of the rail, the label to the right, and an upper-case group head where
// the group changes. With no entry left it draws the shared placard under its title. The card draws its
// parts itself; a reader meets the title and group heads as headings and each entry as one element
// ("1 of 5: 2026-01, Beta opens").
#include "VornDocKit/Blocks/Timeline/VornTimelineStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <vector>

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornTimeline : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        QList<VornTimelineEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTimeline(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTimelineStyle style() const { return style_; }
    // The placard drawn in place of the card when no entry is left, else none.
    VornDocChromeEmptyState* placard() const { return placard_; }

    // Where the parts of row `index` lie at the view's width: the row, its when, its label, the dot and
    // the rail down to the next dot (empty on the last row); and the head over group `head` (counted
    // from 0 in the order drawn). Empty when there is none.
    QRect entryRect(int index) const;
    QRect whenRect(int index) const;
    QRect labelRect(int index) const;
    QRectF dotIn(int index) const;
    QRectF railIn(int index) const;
    QRect groupHeadRect(int head) const;
    QRect titleRect() const;

    bool accessibleItemsShown() const override { return placard_ == nullptr; }
    QString accessibleViewName() const override { return style_.accessibilityLabel; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void resizeEvent(QResizeEvent* event) override;
    int preferredWidth() const override;
    // The width the contents ask for, measured once per contents (layouts ask the size hint often).
    int naturalWidth() const;

private:
    void refresh();

    // The texts drawn, shaped once per contents; a head per row (empty where the group goes on).
    struct Texts {
        VornDocKeptLabel title;
        std::vector<VornDocKeptLabel> heads, labels;
    };

    Props props_;
    VornTimelineStyle style_;
    Texts texts_;
    VornDocChromeEmptyState* placard_ = nullptr;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
