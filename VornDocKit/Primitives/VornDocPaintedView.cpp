#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/Primitives/VornPointingHand.h"

#include <QAccessibleEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <utility>

namespace VornDocKit {

namespace {

// The focus ring: the highlight colour, 1.5 points wide, just outside the focused part, as the kit's
// other drawn buttons show it.
constexpr double paintedRingWidth = 1.5;

QRectF paintedRingRect(const VornDocPaintedItem& item)
{
    return item.rect.adjusted(-paintedRingWidth, -paintedRingWidth, paintedRingWidth, paintedRingWidth);
}

// Whether Tab stops at a widget, by the rule Qt's own focus chain follows.
bool takesTab(const QWidget* widget)
{
    if (!widget) return false;
    const Qt::FocusPolicy wanted =
        QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls ? Qt::TabFocus : Qt::StrongFocus;
    return (widget->focusPolicy() & wanted) == wanted && !widget->focusProxy() && widget->isEnabled() && widget->isVisibleTo(widget->window());
}

// The next widget of `from`'s window that Tab stops at, along the window's chain, or null.
QWidget* nextInChain(QWidget* from, bool forward)
{
    QWidget* const top = from->window();
    for (QWidget* widget = forward ? from->nextInFocusChain() : from->previousInFocusChain(); widget && widget != from;
         widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain())
        if (widget->window() == top && takesTab(widget)) return widget;
    return nullptr;
}

// A widget the keyboard moved to is scrolled into sight, as a scroll area does for the moves through it.
void scrollToFocused(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(widget);
}

} // namespace

QTextLayout& VornDocPaintedLayout::keepText(const QString& text, const QFont& font) { return texts_.emplace_back(text, font); }

const QTextLayout& VornDocPaintedLayout::wrapText(const QString& text, const QFont& font, double width, double* height)
{
    QTextLayout& layout = keepText(withLineSeparators(text), font);
    const double laid = layOutWrapped(layout, width);
    if (height) *height = laid;
    return layout;
}

VornDocPaintedView::VornDocPaintedView(QWidget* parent) : QWidget(parent)
{
    installPaintedAccessibility();
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

VornDocPaintedView::~VornDocPaintedView() = default;

std::shared_ptr<const VornDocPaintedLayout> VornDocPaintedView::layoutAt(int width) const
{
    width = std::max(1, width);
    for (Kept& kept : kept_)
        if (kept.width == width && kept.layout) {
            kept.used = ++uses_;
            return kept.layout;
        }
    Kept& oldest = *std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    std::unique_ptr<VornDocPaintedLayout> made = layOut(width);
    if (!made) made = std::make_unique<VornDocPaintedLayout>();
    made->read_.clear();
    for (qsizetype index = 0; index < qsizetype(made->items.size()); ++index) {
        VornDocPaintedItem& item = made->items[size_t(index)];
        if (!item.href.isEmpty() && VornDocHrefActivation::verb(item.href).isLink()) item.pressable = true;
        if (item.role != QAccessible::NoRole || item.widget) made->read_.push_back(index);
    }
    oldest = {width, std::shared_ptr<VornDocPaintedLayout>(std::move(made)), ++uses_};
    return oldest.layout;
}

const VornDocPaintedLayout& VornDocPaintedView::laidOut() const
{
    const std::shared_ptr<const VornDocPaintedLayout> layout = layoutAt(width());
    // A width that changes which items read is new contents to a screen reader.
    const qsizetype read = qsizetype(layout->read_.size());
    if (read != readCount_) {
        if (readCount_ >= 0) ++generation_;
        readCount_ = read;
    }
    return *layout;
}

void VornDocPaintedView::contentsChanged()
{
    for (Kept& kept : kept_) kept = {};
    ++generation_;
    readCount_ = -1;
    const qsizetype items = isVisible() ? qsizetype(laidOut().items.size()) : 0;
    if (hovered_ >= items) setHovered(-1);
    if (pressed_ >= items) pressed_ = -1;
    if (focused_ >= items) focused_ = -1;
    if (isVisible()) settle();
    updateGeometry();
    update();
}

QList<const VornDocPaintedItem*> VornDocPaintedView::itemsOfPart(int part) const
{
    QList<const VornDocPaintedItem*> found;
    for (const VornDocPaintedItem& item : laidOut().items)
        if (item.part == part) found << &item;
    return found;
}

QList<QRectF> VornDocPaintedView::rectsOfPart(int part) const
{
    QList<QRectF> found;
    for (const VornDocPaintedItem* item : itemsOfPart(part)) found << item->rect;
    return found;
}

qsizetype VornDocPaintedView::pressableAt(QPointF point) const
{
    const VornDocPaintedLayout& layout = laidOut();
    for (qsizetype index = qsizetype(layout.items.size()) - 1; index >= 0; --index) {
        const VornDocPaintedItem& item = layout.items[size_t(index)];
        if (item.pressable && item.rect.contains(point)) return index;
    }
    return -1;
}

bool VornDocPaintedView::handShown() const { return hand_ && hand_->pushed(); }

int VornDocPaintedView::heightForWidth(int width) const { return layoutAt(width)->height; }

QSize VornDocPaintedView::sizeHint() const
{
    const int width = std::max(1, preferredWidth());
    return {width, heightForWidth(width)};
}

// The size hint's own width: a layout asks both hints before it places the view, and one kept layout
// answers both.
QSize VornDocPaintedView::minimumSizeHint() const { return {leastWidth(), heightForWidth(std::max(1, preferredWidth()))}; }

qsizetype VornDocPaintedView::accessibleItemCount() const { return qsizetype(laidOut().read_.size()); }

QAccessible::Role VornDocPaintedView::accessibleItemRole(qsizetype item) const
{
    const VornDocPaintedLayout& layout = laidOut();
    return layout.items[size_t(layout.read_[size_t(item)])].role;
}

QString VornDocPaintedView::accessibleItemText(qsizetype item, QAccessible::Text text) const
{
    const VornDocPaintedLayout& layout = laidOut();
    if (item < 0 || item >= qsizetype(layout.read_.size())) return {};
    const VornDocPaintedItem& read = layout.items[size_t(layout.read_[size_t(item)])];
    switch (text) {
    // Held items always have a name, if only the empty one.
    case QAccessible::Name: return read.name.isNull() ? QStringLiteral("") : read.name;
    case QAccessible::Description: return read.description;
    case QAccessible::Value: return read.value;
    default: return {};
    }
}

QRect VornDocPaintedView::accessibleItemRect(qsizetype item) const
{
    const VornDocPaintedLayout& layout = laidOut();
    return layout.items[size_t(layout.read_[size_t(item)])].rect.toAlignedRect();
}

QAccessible::State VornDocPaintedView::accessibleItemState(qsizetype item) const
{
    QAccessible::State state = VornDocPaintedAccessibility::accessibleItemState(item);
    const VornDocPaintedLayout& layout = laidOut();
    const qsizetype index = layout.read_[size_t(item)];
    if (!layout.items[size_t(index)].href.isEmpty()) state.linked = true;
    if (focusedItem() == index) state.focused = true;
    if (!isEnabled()) state.disabled = true;
    return state;
}

bool VornDocPaintedView::accessibleItemPressable(qsizetype item) const
{
    const VornDocPaintedLayout& layout = laidOut();
    return layout.items[size_t(layout.read_[size_t(item)])].pressable;
}

void VornDocPaintedView::accessibleItemPress(qsizetype item) { press(laidOut().read_[size_t(item)]); }

QWidget* VornDocPaintedView::accessibleItemWidget(qsizetype item) const
{
    const VornDocPaintedLayout& layout = laidOut();
    if (item < 0 || item >= qsizetype(layout.read_.size())) return nullptr;
    return layout.items[size_t(layout.read_[size_t(item)])].widget;
}

void VornDocPaintedView::accessibleItemFocus(qsizetype item)
{
    const qsizetype index = laidOut().read_[size_t(item)];
    setFocus(Qt::OtherFocusReason);
    moveFocus(index);
}

void VornDocPaintedView::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    // A tall faint item is filled in bands, as any faint shape is.
    if (item.fill.isValid()) (item.radius > 0 ? Platform::ViewKit::Shape::rounded(item.radius) : Platform::ViewKit::Shape::rectangle()).fill(painter, item.rect, item.fill);
    if (item.text) {
        painter.setPen(item.ink);
        item.text->draw(&painter, item.rect.topLeft());
    }
}

void VornDocPaintedView::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    const QString& href = layout.items[size_t(index)].href;
    if (!href.isEmpty()) VornDocHrefActivation::activate(href);
}

void VornDocPaintedView::press(qsizetype item)
{
    // The layout is held through the press: a press may bring new contents, which drop the kept layouts.
    const std::shared_ptr<const VornDocPaintedLayout> layout = layoutAt(width());
    if (item < 0 || item >= qsizetype(layout->items.size()) || !layout->items[size_t(item)].pressable || !isEnabled()) return;
    pressItem(*layout, item);
}

void VornDocPaintedView::paintEvent(QPaintEvent* event)
{
    const std::shared_ptr<const VornDocPaintedLayout> layout = layoutAt(width());
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGround(painter, *layout, exposed);
    const qsizetype focused = focusedItem();
    for (qsizetype index = 0; index < qsizetype(layout->items.size()); ++index) {
        const VornDocPaintedItem& item = layout->items[size_t(index)];
        // The focus ring reaches just past its item.
        if (!paintedRingRect(item).intersects(exposed)) continue;
        paintItem(painter, *layout, index, {index == hovered_, index == pressed_, index == focused});
    }
    if (ringShown_ && focused >= 0 && focused < qsizetype(layout->items.size())) {
        const VornDocPaintedItem& item = layout->items[size_t(focused)];
        const QRectF ring = item.rect.adjusted(-paintedRingWidth / 2, -paintedRingWidth / 2, paintedRingWidth / 2, paintedRingWidth / 2);
        const double radius = item.radius > 0 ? item.radius + paintedRingWidth / 2 : 0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), paintedRingWidth));
        painter.drawRoundedRect(ring, radius, radius);
    }
}

void VornDocPaintedView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    settle();
}

void VornDocPaintedView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    settle();
}

void VornDocPaintedView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (hand_) hand_->setWanted(isEnabled() && hovered_ >= 0);
        update();
    }
}

void VornDocPaintedView::settle()
{
    refreshFocusPolicy();
    const VornDocPaintedLayout& layout = laidOut();
    std::vector<QPointer<QWidget>> held;
    for (const VornDocPaintedItem& item : layout.items) {
        if (!item.widget) continue;
        held.push_back(item.widget);
        if (item.widget->geometry() != item.rect.toRect()) item.widget->setGeometry(item.rect.toRect());
        // Tab focus that Qt's chain hands a held widget is set right by the view's walk.
        item.widget->installEventFilter(this);
        // Named again after the view put it away.
        if (const auto stowed = std::find(stowed_.begin(), stowed_.end(), item.widget); stowed != stowed_.end()) {
            stowed_.erase(stowed);
            item.widget->show();
        }
    }
    // A widget the layout no longer names would stay drawn where it was: the view puts it away until a
    // layout names it again (the kind may still hold it, or delete it). One given to another parent is
    // no longer the view's to hide.
    for (const QPointer<QWidget>& widget : held_)
        if (widget && isAncestorOf(widget) && std::find(held.begin(), held.end(), widget) == held.end() && !widget->isHidden()) {
            widget->hide();
            stowed_.push_back(widget);
        }
    std::erase_if(stowed_, [](const QPointer<QWidget>& widget) { return !widget; });
    held_ = std::move(held);
    placeWidgets(layout);
}

void VornDocPaintedView::refreshFocusPolicy()
{
    const VornDocPaintedLayout& layout = laidOut();
    const bool pressable = std::any_of(layout.items.begin(), layout.items.end(), [](const VornDocPaintedItem& item) { return item.pressable; });
    const Qt::FocusPolicy wanted = pressable ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != wanted) setFocusPolicy(wanted);
}

void VornDocPaintedView::repaintItem(qsizetype item)
{
    const VornDocPaintedLayout& layout = laidOut();
    if (item >= 0 && item < qsizetype(layout.items.size())) update(paintedRingRect(layout.items[size_t(item)]).toAlignedRect());
}

void VornDocPaintedView::setHovered(qsizetype item)
{
    if (item != hovered_) {
        repaintItem(hovered_);
        hovered_ = item;
        repaintItem(hovered_);
    }
    const bool wanted = VornPointingHand::wanted(hovered_ >= 0, isEnabled());
    if (wanted && !hand_) hand_ = new VornPointingHand(this);
    if (hand_) hand_->setWanted(wanted);
}

void VornDocPaintedView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(pressableAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void VornDocPaintedView::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void VornDocPaintedView::mousePressEvent(QMouseEvent* event)
{
    const qsizetype item = event->button() == Qt::LeftButton ? pressableAt(event->position()) : -1;
    if (item < 0) return QWidget::mousePressEvent(event);
    pressed_ = item;
    repaintItem(item);
    event->accept();
}

void VornDocPaintedView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressed_ < 0) return QWidget::mouseReleaseEvent(event);
    const qsizetype began = std::exchange(pressed_, -1);
    repaintItem(began);
    event->accept();
    // Released away from where it began, a press is let go.
    if (pressableAt(event->position()) == began) press(began);
}

void VornDocPaintedView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && focusedItem() >= 0) {
        event->accept();
        press(focused_);
        return;
    }
    QWidget::keyPressEvent(event);
}

qsizetype VornDocPaintedView::nextPressable(qsizetype from, bool forward) const
{
    const VornDocPaintedLayout& layout = laidOut();
    const qsizetype count = qsizetype(layout.items.size());
    for (qsizetype index = forward ? from + 1 : (from < 0 ? count : from) - 1; index >= 0 && index < count; index += forward ? 1 : -1)
        if (layout.items[size_t(index)].pressable) return index;
    return -1;
}

qsizetype VornDocPaintedView::nextStop(qsizetype from, bool forward) const
{
    const VornDocPaintedLayout& layout = laidOut();
    const qsizetype count = qsizetype(layout.items.size());
    for (qsizetype index = forward ? from + 1 : (from < 0 ? count : from) - 1; index >= 0 && index < count; index += forward ? 1 : -1) {
        const VornDocPaintedItem& item = layout.items[size_t(index)];
        if (item.pressable || (item.widget && item.widget->parentWidget() == this && takesTab(item.widget))) return index;
    }
    return -1;
}

qsizetype VornDocPaintedView::holderOf(const QWidget* widget) const
{
    if (!widget) return -1;
    const VornDocPaintedLayout& layout = laidOut();
    for (qsizetype index = 0; index < qsizetype(layout.items.size()); ++index)
        if (const QWidget* held = layout.items[size_t(index)].widget; held && (held == widget || held->isAncestorOf(widget))) return index;
    return -1;
}

void VornDocPaintedView::enterStop(qsizetype item, bool forward)
{
    const VornDocPaintedLayout& layout = laidOut();
    if (item < 0 || item >= qsizetype(layout.items.size())) return;
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QScopedValueRollback walking(walking_, true);
    if (QWidget* held = layout.items[size_t(item)].widget; held && !layout.items[size_t(item)].pressable) {
        held->setFocus(reason);
        scrollToFocused(held);
        return;
    }
    ringShown_ = true;
    if (hasFocus()) return moveFocus(item);
    const QScopedValueRollback arriving(arriving_, item);
    setFocus(reason);
}

void VornDocPaintedView::leave(bool forward)
{
    const VornDocPaintedLayout& layout = laidOut();
    const bool holdsStops = std::any_of(layout.items.begin(), layout.items.end(),
                                        [this](const VornDocPaintedItem& item) { return item.widget && item.widget->parentWidget() == this && takesTab(item.widget); });
    if (!holdsStops) {
        QWidget::focusNextPrevChild(forward);
        // The only tab stop in its window gets the focus back unannounced: it starts again from its end.
        if (hasFocus()) moveFocus(nextPressable(-1, forward));
        return;
    }
    // Qt's chain meets the view before every widget it holds (and a widget made after the view was placed
    // at the window's end), so the way out is taken from the view's own place in it. A view held by
    // another lets its holder walk on from it.
    if (auto* holder = dynamic_cast<VornDocPaintedView*>(parentWidget()); holder && holder->holderOf(this) >= 0) {
        holder->focusNextPrevChild(forward);
        return;
    }
    // When nothing outside the view takes Tab, the chain only goes round the widgets it holds: once round
    // is the end of it, and the walk starts again from the view's own first stop.
    QWidget* const first = nextInChain(this, forward);
    QWidget* outside = first;
    while (outside && outside != this && isAncestorOf(outside))
        if (outside = nextInChain(outside, forward); outside == first) outside = nullptr;
    if (!outside || outside == this) return enterStop(nextStop(-1, forward), forward);
    outside->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    scrollToFocused(outside);
}

void VornDocPaintedView::moveFocus(qsizetype item)
{
    if (item == focused_) return repaintItem(item);
    repaintItem(focused_);
    focused_ = item;
    repaintItem(focused_);
    if (item < 0 || !hasFocus() || !QAccessible::isActive()) return;
    const std::vector<qsizetype>& read = laidOut().read_;
    const auto found = std::find(read.begin(), read.end(), item);
    if (found == read.end()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(int(found - read.begin()));
    QAccessible::updateAccessibility(&focus);
}

void VornDocPaintedView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring shows where the keyboard or a reader put the focus, not where a window opening left it.
    const Qt::FocusReason reason = event->reason();
    ringShown_ = reason != Qt::ActiveWindowFocusReason && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
    const qsizetype count = qsizetype(laidOut().items.size());
    if (walking_ && arriving_ >= 0 && arriving_ < count) return moveFocus(arriving_);
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // Arriving through the window's chain: the first stop, or the last one going back, which may be a
        // widget the view holds.
        const bool forward = reason == Qt::TabFocusReason;
        const qsizetype stop = nextStop(-1, forward);
        if (stop >= 0 && !laidOut().items[size_t(stop)].pressable) return enterStop(stop, forward);
        moveFocus(stop >= 0 ? stop : nextPressable(-1, forward));
    } else if (focused_ < 0 || focused_ >= count || !laidOut().items[size_t(focused_)].pressable)
        moveFocus(nextPressable(-1, true));
    else
        repaintItem(focused_);
}

void VornDocPaintedView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    repaintItem(focused_);
}

bool VornDocPaintedView::focusNextPrevChild(bool next)
{
    qsizetype from = focused_;
    if (hasFocus()) {
        ringShown_ = true;
    } else {
        // From a widget it holds, the walk goes on from that widget's item.
        from = holderOf(QApplication::focusWidget());
        if (from < 0) return QWidget::focusNextPrevChild(next);
    }
    if (const qsizetype to = nextStop(from, next); to >= 0)
        enterStop(to, next);
    else
        leave(next);
    return true;
}

bool VornDocPaintedView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn || walking_ || !watched->isWidgetType()) return QWidget::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return QWidget::eventFilter(watched, event);
    // Qt's chain arrived at a held widget from outside: going back it meets the last held widget first,
    // whatever items come after it; going on, a held widget before the view's own first stop.
    const bool forward = reason == Qt::TabFocusReason;
    const qsizetype held = holderOf(static_cast<QWidget*>(watched));
    const qsizetype stop = nextStop(-1, forward);
    if (held < 0 || stop < 0 || stop == held) return QWidget::eventFilter(watched, event);
    enterStop(stop, forward);
    return true;
}

} // namespace VornDocKit
