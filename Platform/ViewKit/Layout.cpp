#include "Platform/ViewKit/Layout.h"

#include "Platform/ViewKit/AnimationClock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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

QPoint Popover::present() {
    adjustSize();
    const QPoint below = anchor_->mapToGlobal(QPoint(anchor_->width() / 2, anchor_->height()));
    QPoint at(below.x() - width() / 2, below.y() + 6);
    if (QScreen* screen = anchor_->screen()) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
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

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(1.5, width() / 8.0);
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    painter.setPen(QPen(color_, line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    painter.drawArc(box, int((90 - angle()) * 16), int(-270 * 16));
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
