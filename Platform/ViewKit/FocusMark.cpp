#include "Platform/ViewKit/FocusMark.h"

#include "Platform/ViewKit/Shapes.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace Platform::ViewKit::FocusMark {

namespace {

constexpr const char* radiusProperty = "focusMarkRadius";
constexpr const char* ownRingProperty = "drawsOwnFocusRing";
constexpr const char* wearsProperty = "wearsFocusMark";
constexpr double ringWidth = 1.5;
constexpr double defaultRadius = 6;
// The ring's room around its button: its width and half a point more for its smoothed outer edge.
constexpr int room = 2;

bool wearsMark(const QObject* object) {
    if (object->property(wearsProperty).toBool()) {
        const auto* control = static_cast<const QWidget*>(object);
        return control->parentWidget() && !control->isWindow();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    if (!button || !button->parentWidget() || button->isWindow()) return false;
    // Qt's styled buttons show their focus in the style's own way.
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button) ||
        qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button))
        return false;
    return !button->property(ownRingProperty).toBool();
}

bool fromKeyboard(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

// The reasons that hand the focus back to where it was: the window coming to the front again, a menu
// (one the button opened, say) closing, the menu bar left.
bool givesBack(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

QRect around(const QWidget* button, const QWidget* host) {
    return QRect(button->mapTo(host, QPoint()), button->size()).adjusted(-room, -room, room, room);
}

// Where the ring is laid: the nearest widget above the button with room for it all round (a row that
// holds its buttons edge to edge would cut it), but never above the window or out of a scrolled view's
// viewport, so that the ring scrolls and is cut with its button.
QWidget* hostFor(QWidget* button) {
    QWidget* host = button->parentWidget();
    while (!host->isWindow() && !host->rect().contains(around(button, host))) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(host->parentWidget());
        if (area && area->viewport() == host) break;
        host = host->parentWidget();
    }
    return host;
}

// The ring itself, laid over its button so that it can draw outside the button's edge. A focus frame by
// type, so that screen readers pass it by as they pass Qt's own; it places itself, as it watches no
// widget of Qt's choosing (Qt's focus frame would mask off all but a rectangular band and cut the rounded
// corners).
class Ring final : public QFocusFrame {
public:
    explicit Ring(QWidget* button) : QFocusFrame(hostFor(button)), button_(button) {
        setObjectName(QStringLiteral("focusMark"));
        setFocusPolicy(Qt::NoFocus);
        follow();
        show();
    }

    void follow() {
        setGeometry(around(button_, parentWidget()));
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVariant set = button_->property(radiusProperty);
        const double radius = set.isValid() ? set.toDouble() : defaultRadius;
        const QRectF outside = QRectF(rect()).adjusted(room - ringWidth, room - ringWidth, ringWidth - room, ringWidth - room);
        Shape::rounded(radius + ringWidth)
            .strokeInside(painter, outside, button_->palette().color(QPalette::Highlight), ringWidth);
    }

private:
    QWidget* button_;
};

class Watcher final : public QObject {
public:
    QWidget* marked() const { return marked_; }
    void giveKeyboard(QWidget* widget) {
        // Already holding the focus (a closing menu's window gave it back first), it hears no focus
        // again: it counts as reached by the keyboard now.
        if (widget->hasFocus()) {
            given_ = nullptr;
            focusIn(widget, Qt::TabFocusReason);
            return;
        }
        given_ = widget;
        widget->setFocus(Qt::TabFocusReason);
    }
    QWidget* reached() const {
        QWidget* focus = QApplication::focusWidget();
        return reached_ && reached_.data() == focus ? focus : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: focusIn(watched, static_cast<QFocusEvent*>(event)->reason()); break;
        case QEvent::FocusOut: focusOut(watched, static_cast<QFocusEvent*>(event)->reason()); break;
        case QEvent::Move:
        case QEvent::Resize:
            // The button or a row that holds it, laid out anew.
            if (ring_ && marked_ && watched->isWidgetType() &&
                (watched == marked_.data() || static_cast<QWidget*>(watched)->isAncestorOf(marked_)))
                ring_->follow();
            break;
        case QEvent::ZOrderChange:
            if (ring_ && watched == marked_.data()) ring_->follow();
            break;
        case QEvent::ParentChange:
            if (watched == marked_.data()) {
                QWidget* button = marked_;
                unmark();
                mark(button);
            }
            break;
        default: break;
        }
        return false;
    }

private:
    void focusIn(QObject* watched, Qt::FocusReason reason) {
        if (!watched->isWidgetType()) return;
        if (watched == given_.data()) {
            reason = Qt::TabFocusReason;
            given_ = nullptr;
        }
        if (givesBack(reason)) {
            if (watched == resumeReach_.data()) reached_ = static_cast<QWidget*>(watched);
            resumeReach_ = nullptr;
        } else {
            resumeReach_ = nullptr;
            reached_ = fromKeyboard(reason) ? static_cast<QWidget*>(watched) : nullptr;
        }
        // A menu or another window taking the focus on its way keeps the ring owed to the button.
        if (givesBack(reason)) {
            if (watched != resume_.data()) return;
            resume_ = nullptr;
        } else {
            resume_ = nullptr;
            if (!fromKeyboard(reason)) return;
        }
        if (wearsMark(watched)) mark(static_cast<QWidget*>(watched));
    }

    void focusOut(QObject* watched, Qt::FocusReason reason) {
        if (watched == reached_.data()) {
            if (givesBack(reason)) resumeReach_ = reached_;
            reached_ = nullptr;
        }
        if (watched != marked_.data()) return;
        if (givesBack(reason)) resume_ = marked_;
        unmark();
    }

    void mark(QWidget* button) {
        unmark();
        marked_ = button;
        if (button->parentWidget()) ring_ = new Ring(button);
    }

    void unmark() {
        delete ring_.data();
        marked_ = nullptr;
    }

    QPointer<QWidget> marked_;
    QPointer<Ring> ring_;
    // The button that wore the ring when its window or a menu took the keyboard away.
    QPointer<QObject> resume_;
    // The widget the keyboard reached, and the one it reached when a window or a menu took it away.
    QPointer<QWidget> reached_;
    QPointer<QObject> resumeReach_;
    // The widget handed the focus for the keyboard, until its focus comes.
    QPointer<QWidget> given_;
};

Watcher*& watcher() {
    static Watcher* instance = nullptr;
    return instance;
}

}  // namespace

void install() {
    if (watcher() || !qApp) return;
    // Lives as long as the application and goes with it.
    watcher() = new Watcher;
    watcher()->setParent(qApp);
    qApp->installEventFilter(watcher());
    QObject::connect(watcher(), &QObject::destroyed, [] { watcher() = nullptr; });
}

void setCornerRadius(QWidget* button, double radius) { button->setProperty(radiusProperty, radius); }

void drawsOwnFocusRing(QWidget* button) { button->setProperty(ownRingProperty, true); }

void wears(QWidget* control) { control->setProperty(wearsProperty, true); }

QWidget* markedWidget() { return watcher() ? watcher()->marked() : nullptr; }

QWidget* keyboardFocused() { return watcher() ? watcher()->reached() : nullptr; }

void giveKeyboard(QWidget* widget) {
    if (watcher())
        watcher()->giveKeyboard(widget);
    else
        widget->setFocus(Qt::TabFocusReason);
}

}  // namespace Platform::ViewKit::FocusMark
