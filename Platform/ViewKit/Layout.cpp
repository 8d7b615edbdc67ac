#include "Platform/ViewKit/Layout.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/BandedPaint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

namespace Platform::ViewKit {

namespace {
template <class Box>
Box* stack(double spacing, const QList<QWidget*>& items, QWidget* parent) {
    auto* box = new Box(parent);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(int(std::lround(spacing)));
    for (QWidget* item : items) {
        if (item) box->addWidget(item);
        else box->addStretch(1);
    }
    return box;
}
}  // namespace

QHBoxLayout* hstack(double spacing, const QList<QWidget*>& items, QWidget* parent) {
    return stack<QHBoxLayout>(spacing, items, parent);
}

QVBoxLayout* vstack(double spacing, const QList<QWidget*>& items, QWidget* parent) {
    return stack<QVBoxLayout>(spacing, items, parent);
}

QWidget* hgroup(double spacing, const QList<QWidget*>& items) {
    auto* box = new QWidget;
    hstack(spacing, items, box);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* padded(QWidget* content, const QMargins& padding) {
    auto* frame = new QWidget;
    auto* box = new QHBoxLayout(frame);
    box->setContentsMargins(padding);
    box->addWidget(content);
    return frame;
}

FirstThatFits::FirstThatFits(const QList<QWidget*>& arrangements, QWidget* parent)
    : QWidget(parent), arrangements_(arrangements) {
    for (QWidget* w : arrangements_) w->setParent(this);
    choose();
}

QWidget* FirstThatFits::shown() const {
    for (QWidget* w : arrangements_)
        if (!w->isHidden()) return w;
    return nullptr;
}

QSize FirstThatFits::sizeHint() const { return arrangements_.isEmpty() ? QSize() : arrangements_.first()->sizeHint(); }

QSize FirstThatFits::minimumSizeHint() const {
    return arrangements_.isEmpty() ? QSize() : arrangements_.last()->minimumSizeHint();
}

void FirstThatFits::resizeEvent(QResizeEvent* event) {
    choose();
    QWidget::resizeEvent(event);
}

void FirstThatFits::choose() {
    QWidget* chosen = arrangements_.isEmpty() ? nullptr : arrangements_.last();
    for (QWidget* w : arrangements_) {
        if (std::max(w->sizeHint().width(), w->minimumWidth()) <= width()) {
            chosen = w;
            break;
        }
    }
    for (QWidget* w : arrangements_) {
        w->setVisible(w == chosen);
        if (w == chosen) w->setGeometry(rect());
    }
}

// --- RowArrangements

namespace {
int naturalWidthOf(const QWidget* w) {
    const QVariant ideal = w->property("idealWidth");
    int width = ideal.isValid() ? ideal.toInt() : w->sizeHint().width();
    if (width < 0) width = 0;
    return std::clamp(width, w->minimumWidth(), std::max(w->minimumWidth(), w->maximumWidth()));
}

int naturalHeightOf(const QWidget* w) {
    int height = w->sizeHint().height();
    if (height < 0) height = 0;
    return std::clamp(height, w->minimumHeight(), std::max(w->minimumHeight(), w->maximumHeight()));
}

}  // namespace

// A widget its owner hid takes no room; one this view hid because the arrangement shown leaves it out
// still counts for the arrangements that hold it.
QList<QWidget*> RowArrangements::shownIn(const Row& row) const {
    QList<QWidget*> out;
    for (QWidget* w : row) {
        const bool hiddenByOwner =
            w && w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide) && !absent_.contains(w);
        if (!hiddenByOwner) out << w;
    }
    return out;
}

int RowArrangements::rowWidth(const Row& row) const {
    const int spacing = spacing_;
    int width = 0, count = 0;
    for (QWidget* w : shownIn(row)) {
        if (!w) continue;
        width += naturalWidthOf(w);
        ++count;
    }
    return width + spacing * std::max(0, count - 1);
}

RowArrangements::RowArrangements(QList<Arrangement> arrangements, double spacing, double rowSpacing,
                                 const QMargins& padding, QWidget* parent)
    : QWidget(parent), arrangements_(std::move(arrangements)), spacing_(int(std::lround(spacing))),
      rowSpacing_(int(std::lround(rowSpacing))), padding_(padding) {
    for (const Arrangement& a : arrangements_)
        for (const Row& row : a)
            for (QWidget* w : row)
                if (w) w->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chosen_ = choose(width());
    setFixedHeight(heightOf(chosen_));
}

int RowArrangements::naturalWidth(int arrangement) const {
    int widest = 0;
    for (const Row& row : arrangements_.value(arrangement)) widest = std::max(widest, rowWidth(row));
    return widest + padding_.left() + padding_.right();
}

int RowArrangements::choose(int width) const {
    for (int i = 0; i < arrangements_.size(); ++i)
        if (naturalWidth(i) <= width) return i;
    return std::max(0, int(arrangements_.size()) - 1);
}

int RowArrangements::heightOf(int arrangement) const {
    int total = 0, rows = 0;
    for (const Row& row : arrangements_.value(arrangement)) {
        int tallest = 0;
        bool any = false;
        for (QWidget* w : shownIn(row))
            if (w) {
                tallest = std::max(tallest, naturalHeightOf(w));
                any = true;
            }
        if (!any) continue;
        total += tallest;
        ++rows;
    }
    return total + rowSpacing_ * std::max(0, rows - 1) + padding_.top() + padding_.bottom();
}

QSize RowArrangements::sizeHint() const { return {naturalWidth(0), heightOf(chosen_)}; }

QSize RowArrangements::minimumSizeHint() const { return {0, heightOf(chosen_)}; }

int RowArrangements::heightAt(int width) const { return heightOf(choose(width)); }

void RowArrangements::relayout() {
    chosen_ = choose(width());
    // The height is fixed to the rows shown, so the layouts above give the bar exactly that.
    const int rowsHeight = heightOf(chosen_);
    if (minimumHeight() != rowsHeight || maximumHeight() != rowsHeight) setFixedHeight(rowsHeight);
    place();
}

void RowArrangements::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool RowArrangements::event(QEvent* event) {
    // A widget inside changed its size hint, or was shown or hidden.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

void RowArrangements::place() {
    QSet<QWidget*> wanted;
    for (const Row& row : arrangements_.value(chosen_))
        for (QWidget* w : row)
            if (w) wanted.insert(w);
    for (const Arrangement& a : arrangements_)
        for (const Row& row : a)
            for (QWidget* w : row) {
                if (!w) continue;
                if (wanted.contains(w) && absent_.contains(w)) {
                    absent_.remove(w);
                    w->show();
                } else if (!wanted.contains(w) && !absent_.contains(w) &&
                           !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
                    absent_.insert(w);
                    w->hide();
                }
            }
    int y = padding_.top();
    const int available = width() - padding_.left() - padding_.right();
    for (const Row& row : arrangements_.value(chosen_)) {
        const QList<QWidget*> items = shownIn(row);
        int tallest = 0, spaces = 0;
        QList<int> widths;
        for (QWidget* w : items) {
            if (!w) {
                ++spaces;
                widths << 0;
                continue;
            }
            tallest = std::max(tallest, naturalHeightOf(w));
            widths << naturalWidthOf(w);
        }
        if (tallest == 0) continue;
        // Too wide: the widgets that may be narrower give up room, first to last.
        int excess = rowWidth(row) - available;
        for (int i = 0; i < items.size() && excess > 0; ++i) {
            if (!items[i]) continue;
            const int give = std::min(excess, std::max(0, widths[i] - items[i]->minimumWidth()));
            widths[i] -= give;
            excess -= give;
        }
        int used = 0;
        for (int w : widths) used += w;
        int count = 0;
        for (QWidget* w : items) count += w ? 1 : 0;
        const int room = std::max(0, available - used - spacing_ * std::max(0, count - 1));
        int x = padding_.left();
        int spaceIndex = 0;
        bool previousWidget = false;
        for (int i = 0; i < items.size(); ++i) {
            QWidget* w = items[i];
            if (!w) {
                // The free room is shared by the flexible spaces, the first ones taking the odd points.
                const int share = room / spaces + (spaceIndex < room % spaces ? 1 : 0);
                x += share;
                ++spaceIndex;
                continue;
            }
            if (previousWidget) x += spacing_;
            const int h = naturalHeightOf(w);
            w->setGeometry(x, y + (tallest - h) / 2, widths[i], h);
            x += widths[i];
            previousWidget = true;
        }
        y += tallest + rowSpacing_;
    }
}

Sheet::Sheet(QWidget* parentWindow) : QWidget(parentWindow, Qt::Sheet | Qt::Dialog) {
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Sheet::present() {
    if (QWidget* p = parentWidget()) {
        adjustSize();
        const QRect frame = p->window()->geometry();
        move(frame.center().x() - width() / 2, frame.top() + 28);
    }
    show();
    raise();
}

void Sheet::dismiss() { hide(); }

Popover::Popover(QWidget* anchor) : QWidget(anchor, Qt::Popup), anchor_(anchor) {}

QPoint Popover::placed(QSize size, const QRect& anchor, const QRect& window, const QRect& screen) {
    constexpr int gap = 6;
    // Inside the window where it has room, else inside the screen; a room narrower than the popover
    // keeps it at the room's leading (top) edge.
    const auto within = [](int at, int length, int low, int roomLength) {
        return std::clamp(at, low, std::max(low, low + roomLength - length));
    };
    const QRect across = window.width() >= size.width() ? window : screen;
    const int x = within(anchor.left() + anchor.width() / 2 - size.width() / 2, size.width(), across.left(), across.width());
    const QRect down = window.height() >= size.height() ? window : screen;
    int y = anchor.bottom() + 1 + gap;
    if (y + size.height() > down.bottom() + 1 && anchor.top() - gap - size.height() >= down.top())
        y = anchor.top() - gap - size.height();
    return {x, within(y, size.height(), down.top(), down.height())};
}

QPoint Popover::present() {
    adjustSize();
    const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QWidget* window = anchor_->window();
    const QRect screen = anchor_->screen() ? anchor_->screen()->availableGeometry() : QRect(anchor.topLeft(), size());
    const QPoint at = placed(frameSize(), anchor, window->geometry(), screen);
    move(at);
    show();
    return at;
}

Spinner::Spinner(double size, QWidget* parent) : QWidget(parent) {
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

double Spinner::angle() const { return std::fmod(AnimationClock::current().now(), 1.0) * 360.0; }

void Spinner::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Spinner::paint(QPainter& painter, const QRectF& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(1.5, box.width() / 8.0);
    const QRectF arc = box.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const double angle = std::fmod(AnimationClock::current().now(), 1.0) * 360.0;
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    paintInBands(painter, box, [&] { painter.drawArc(arc, int((90 - angle) * 16), int(-270 * 16)); }, curvedBandDeviceLines);
    painter.restore();
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), color_);
}

void Spinner::showEvent(QShowEvent* event) {
    if (!timer_ && !AnimationClock::isManual()) timer_ = startTimer(33);
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event) {
    if (timer_) killTimer(timer_);
    timer_ = 0;
    QWidget::hideEvent(event);
}

void Spinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_) update();
}

}  // namespace Platform::ViewKit
