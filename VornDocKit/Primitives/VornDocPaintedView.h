#pragma once
// A block drawn by one widget instead of a tree of labels in box layouts. The view lays its contents out
// at a width into items (boxes, each with what it draws, how it reads and what a press does) and keeps
// the layouts of the last four widths asked for, because a layout pass asks the same few widths over and
// over; it paints only the items crossing the exposed rectangle. It does what the widgets did for a
// person: the pointing hand over a pressable item, presses released over the item they began on, Tab
// and Backtab across its pressable items and the real widgets it holds, in drawing order, with the focus
// ring, Space and Return to press; and for a screen reader every item with a role is a child of its own
// (VornDocPaintedAccessibility).
#include "VornDocKit/Primitives/VornDocPaintedAccessibility.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace VornDocKit {

class VornPointingHand;

struct VornDocPaintedItem {
    // In the view, at its layout's width.
    QRectF rect;
    // What the view calls this item (its own numbering), for its paintItem and pressItem.
    int part = 0;
    // What the plain paintItem draws: a fill (rounded by `radius`), then `text` with its lines placed from
    // the rect's top-left corner, in `ink`.
    QColor fill;
    double radius = 0;
    const QTextLayout* text = nullptr;
    QColor ink;
    // How it reads: an item without a role is drawn only.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value;
    // What a press does: a link is performed by the kit's one link rule, and marked pressable when its
    // href is one; any other pressable item goes to the view's pressItem.
    QString href;
    bool pressable = false;
    // A real widget the view holds (a card of its own, a picture): placed on `rect` after every new size
    // and new contents, and read in this item's place as it reads itself. Guarded: a layout kept for
    // another width may outlive the widget it names.
    QPointer<QWidget> widget;
};

// What a view's layOut returns: its height at the width and its items in drawing order. A view whose
// drawing needs more keeps it in a subclass of its own.
class VornDocPaintedLayout {
public:
    virtual ~VornDocPaintedLayout() = default;

    int height = 0;
    std::vector<VornDocPaintedItem> items;

    // A text kept as long as this layout, to be set up and laid out by the caller.
    QTextLayout& keepText(const QString& text, const QFont& font);
    // A text kept as long as this layout, wrapped in lines of `width` as the kit's painted texts wrap
    // (line feeds break lines); `height` receives the height of its lines.
    const QTextLayout& wrapText(const QString& text, const QFont& font, double width, double* height = nullptr);

private:
    friend class VornDocPaintedView;
    // Positions of the items with a role, in order: the view's accessible children.
    std::vector<qsizetype> read_;
    std::deque<QTextLayout> texts_;
};

class VornDocPaintedView : public QWidget, public VornDocPaintedAccessibility {
public:
    explicit VornDocPaintedView(QWidget* parent = nullptr);
    ~VornDocPaintedView() override;

    // The layout at `width` (at least 1): made once, kept while among the last four widths asked for.
    std::shared_ptr<const VornDocPaintedLayout> layoutAt(int width) const;
    // The layout at the view's present width.
    const VornDocPaintedLayout& laidOut() const;
    // Call after new contents (or a new look): drops the kept layouts, reads the view anew, asks its
    // layout for a new size and repaints.
    void contentsChanged();

    // The items a view numbered `part`, and their boxes, at the present width, in drawing order.
    QList<const VornDocPaintedItem*> itemsOfPart(int part) const;
    QList<QRectF> rectsOfPart(int part) const;
    // The topmost pressable item under `point` (in the view), or -1.
    qsizetype pressableAt(QPointF point) const;
    qsizetype hoveredItem() const { return hovered_; }
    qsizetype pressedItem() const { return pressed_; }
    // The item the keyboard is on while the view has focus, or -1.
    qsizetype focusedItem() const { return hasFocus() ? focused_ : -1; }
    bool handShown() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleItemRole(qsizetype item) const override;
    QString accessibleItemText(qsizetype item, QAccessible::Text text) const override;
    QRect accessibleItemRect(qsizetype item) const override;
    QAccessible::State accessibleItemState(qsizetype item) const override;
    qsizetype accessibleItemCount() const override;
    bool accessibleItemPressable(qsizetype item) const override;
    void accessibleItemPress(qsizetype item) override;
    void accessibleItemFocus(qsizetype item) override;
    QWidget* accessibleItemWidget(qsizetype item) const override;
    quint64 accessibleItemsGeneration() const override { return generation_; }

protected:
    struct ItemState {
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
    };

    // The contents at `width`: items and height. Called once per kept width.
    virtual std::unique_ptr<VornDocPaintedLayout> layOut(int width) const = 0;
    // Drawn under the items, within the exposed rectangle (a card's ground).
    virtual void paintGround(QPainter&, const VornDocPaintedLayout&, const QRect& /*exposed*/) const {}
    // Draws one item crossing the exposed rectangle; the plain drawing is the item's fill and text.
    virtual void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const;
    // A press of a pressable item (click, Space or Return, a screen reader's press): performs its link.
    virtual void pressItem(const VornDocPaintedLayout& layout, qsizetype index);
    // Places the real widgets the view holds (a field, a picture) on their boxes of `layout`, the layout at
    // the present width: called after every new size and every new contents of a shown view.
    virtual void placeWidgets(const VornDocPaintedLayout& /*layout*/) {}
    // The width the size hint asks for (the present width unless the view knows better), and the least.
    virtual int preferredWidth() const { return width(); }
    virtual int leastWidth() const { return 0; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        int width = -1;
        std::shared_ptr<VornDocPaintedLayout> layout;
        quint64 used = 0;
    };

    // The next pressable item after `from` (before it when not `forward`), or -1.
    qsizetype nextPressable(qsizetype from, bool forward) const;
    // The same across the items Tab stops at: the pressable ones and those holding a widget that takes
    // Tab itself (a field a person types in).
    qsizetype nextStop(qsizetype from, bool forward) const;
    // The item holding `widget`, or -1.
    qsizetype holderOf(const QWidget* widget) const;
    // Gives the keyboard to a stop: its held widget, or the view on that item.
    void enterStop(qsizetype item, bool forward);
    // Past its first or last stop: the next widget of the window's chain outside the view, or the view's
    // other end when nothing outside takes Tab.
    void leave(bool forward);
    void setHovered(qsizetype item);
    void moveFocus(qsizetype item);
    void repaintItem(qsizetype item);
    // After a new size or new contents: the tab stop and the held widgets follow the layout.
    void settle();
    // Tab stops only while some item can be pressed.
    void refreshFocusPolicy();
    void press(qsizetype item);

    mutable std::array<Kept, 4> kept_;
    mutable quint64 uses_ = 0;
    mutable quint64 generation_ = 1;
    // How many items read at the present width, so a new width that changes them is read anew.
    mutable qsizetype readCount_ = -1;
    qsizetype hovered_ = -1;
    qsizetype pressed_ = -1;
    qsizetype focused_ = -1;
    // Whether the focused item wears the focus ring: focus the keyboard or a reader gave.
    bool ringShown_ = false;
    // While the view itself moves the keyboard between its stops, and the item the view's own focus is
    // headed for: Tab focus arriving otherwise came from outside, through Qt's chain, which meets the
    // view before every widget it holds and the last held one first on the way back.
    bool walking_ = false;
    qsizetype arriving_ = -1;
    // Made the first time the pointer is over something pressable: most views never are.
    VornPointingHand* hand_ = nullptr;
    // The held widgets the present layout places, and those the view hid when a layout stopped naming them.
    std::vector<QPointer<QWidget>> held_;
    std::vector<QPointer<QWidget>> stowed_;
};

} // namespace VornDocKit
