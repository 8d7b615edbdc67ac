#include "OxbaneStudio/Views/Shell/TextFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include <vector>

namespace OxbaneStudio::TextFocus {

bool isTextField(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

bool takesText(const QWidget* focus)
{
    for (const QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (isTextField(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool typing() { return takesText(QApplication::focusWidget()); }

QWidget* home(QWidget* window)
{
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

namespace {

// One application-wide filter for the windows that keep their focus home.
class Keeper : public QObject {
public:
    void keep(QWidget* window)
    {
        std::erase_if(windows_, [](const QPointer<QWidget>& kept) { return !kept; });
        windows_.emplace_back(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Hide && type != QEvent::WindowActivate && type != QEvent::FocusOut &&
            type != QEvent::EnabledChange)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (!kept(window))
            return false;
        // A control disabled while it holds the keyboard (Add track once recording starts, say)
        // has already handed it on when it says it changed: Qt moves the focus to the next field of
        // the tab order as Tab does (the song's notes, where Space would type a blank), or clears it
        // when the control's parent went disabled. The keyboard goes home instead, where the
        // transport's keys work.
        if (type == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!widget->isEnabled() && (reason == Qt::TabFocusReason || reason == Qt::OtherFocusReason))
                disabledWithFocus_ = widget;
            return false;
        }
        if (type == QEvent::EnabledChange) {
            if (widget != disabledWithFocus_)
                return false;
            disabledWithFocus_ = nullptr;
            if (!widget->isEnabled() && window->focusWidget() != home(window))
                goHome(window, widget);
            return false;
        }
        if (event->type() == QEvent::WindowActivate) {
            // Sent before the window gives its focus back: a focus widget that is gone or hidden
            // would make it pick the first field of its tab order.
            if (widget == window && (!window->focusWidget() || !window->focusWidget()->isVisible()))
                goHome(window, nullptr);
            return false;
        }
        // A widget hidden inside a window that stays up: when it holds the focus, the window would
        // move it on to the next field of its tab order, its text all selected, as if the user had
        // pressed Tab. (A window closing hides itself first, and keeps its focus widget for when it
        // comes back.)
        if (widget->isWindow() || !window->isVisible())
            return false;
        QWidget* focus = window->focusWidget();
        if (focus && (focus == widget || widget->isAncestorOf(focus)))
            goHome(window, widget);
        return false;
    }

    bool kept(const QWidget* window) const
    {
        for (const QPointer<QWidget>& one : windows_)
            if (one == window)
                return true;
        return false;
    }

private:
    static void goHome(QWidget* window, const QWidget* hidden)
    {
        QWidget* target = home(window);
        if (hidden && (target == hidden || hidden->isAncestorOf(target)))
            target = window;
        target->setFocus(Qt::OtherFocusReason);
    }

    std::vector<QPointer<QWidget>> windows_;
    QPointer<QWidget> disabledWithFocus_;
};

Keeper* keeper()
{
    static QPointer<Keeper> one;
    if (!one) {
        one = new Keeper;
        one->setParent(qApp);
        qApp->installEventFilter(one);
    }
    return one;
}

} // namespace

void keepHome(QWidget* window) { keeper()->keep(window); }

void release(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!takesText(focus) || (window && focus->window() != window))
        return;
    // Whichever window holds the keyboard: only one of the studio's own, whose one-key commands the
    // field would take. A dialog's field (a file dialog's location, a name being typed) is where the
    // user is typing, and its window has no home but itself, where the keys would go nowhere.
    if (!window && !keeper()->kept(focus->window()))
        return;
    home(focus->window())->setFocus(Qt::OtherFocusReason);
}

} // namespace OxbaneStudio::TextFocus
