#pragma once
// The before-and-after pair: a red card of what was and a green card of what is, each a header and a
// bullet per item with an optional inline-Markdown detail, and the author's transition between them when
// both sides have items. Side by side on a tablet or desktop column, stacked on a phone's (and where no
// column was measured). Nothing authored draws nothing.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QColor>
#include <QFont>

#include <array>
#include <memory>
#include <vector>

class QLabel;

namespace VornDocKit {

// One side's card, read as one element: its title, then every label and detail. The card draws its header,
// bullets, labels and details itself from text laid out once per width, rather than as a box of labels.
class VornBeforeAfterCard final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    enum class Side : quint8 { before, after };
    VornBeforeAfterCard(Side side, const QList<VornBeforeAfterItem>& items, QWidget* parent = nullptr);
    ~VornBeforeAfterCard() override;
    Side side() const { return side_; }
    // The side's system colour in the scheme in force here.
    QColor tint() const;
    // Every item's label as drawn, and the detail lines that draw (an item without a detail has none).
    QStringList labelTexts() const;
    QList<VornDocAttributedText> detailTexts() const;
    // Where an item's label and detail lie at the card's present width; an empty rect for no detail.
    QRectF labelRect(qsizetype item) const;
    QRectF detailRect(qsizetype item) const;
    // The href of a detail's link at `point`, empty where there is none.
    QString linkAt(QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Item;
    // Lays every text out for a card `width` wide unless it already is; returns the card's height.
    int layOut(int width) const;

    Side side_;
    QString spoken_;
    QFont headerFont_;
    std::vector<std::unique_ptr<Item>> items_;
    bool hasLinks_ = false;
    mutable int laidOutWidth_ = -1;
    mutable int laidOutHeight_ = 0;
    mutable std::array<std::pair<int, int>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable std::size_t nextHeight_ = 0;
    QString pressedLink_;
};

class VornBeforeAfter : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornBeforeAfterItem> before;
        QList<VornBeforeAfterItem> after;
        std::optional<QString> transition;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBeforeAfter(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Resolved with the size class in force: any class but mobile is regular width.
    VornBeforeAfterStyle style() const;
    static VornDocAttributedText attributed(const QString& text);

    VornBeforeAfterCard* beforeCard() const { return before_; }
    VornBeforeAfterCard* afterCard() const { return after_; }
    QLabel* caption() const { return caption_; }

protected:
    bool drawsNothing() const override { return props_.before.isEmpty() && props_.after.isEmpty(); }
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    VornBeforeAfterCard* before_ = nullptr;
    VornBeforeAfterCard* after_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace VornDocKit
