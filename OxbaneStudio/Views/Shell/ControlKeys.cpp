#include "OxbaneStudio/Views/Shell/ControlKeys.h"

#include "Platform/ViewKit/FocusMark.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace OxbaneStudio::ControlKeys {

namespace {

constexpr const char* arrowsProperty = "takesArrowKeys";

bool presses(KeyPress::Key key)
{
    return key == KeyPress::Key::space || key == KeyPress::Key::returnKey || key == KeyPress::Key::keypadEnter;
}

// A slider's own keys among the studio's commands: the arrows, and Home (its lowest value).
bool arrow(KeyPress::Key key)
{
    return key == KeyPress::Key::left || key == KeyPress::Key::right || key == KeyPress::Key::home;
}

bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// What a reader hears as something to press or open: a button, and as well a hand-drawn control that
// is none of Qt's buttons but reads as one (a chat's row, a tab, a list's row).
bool pressable(const QWidget* focus)
{
    if (qobject_cast<const QAbstractButton*>(focus))
        return true;
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(focus));
    if (!accessible)
        return false;
    switch (accessible->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ComboBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

class ReturnPresses : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isReturn(key->key()) || key->modifiers() & ~Qt::KeypadModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Push buttons press on Return themselves; only the button Tab reached is pressed.
        if (!button || qobject_cast<QPushButton*>(button) || !button->isEnabled() ||
            Platform::ViewKit::FocusMark::keyboardFocused() != button)
            return false;
        button->click();
        return true;
    }
};

} // namespace

void takesArrows(QWidget* control) { control->setProperty(arrowsProperty, true); }

bool takes(const QWidget* focus, KeyPress::Key key)
{
    if (!focus || Platform::ViewKit::FocusMark::keyboardFocused() != focus)
        return false;
    if (presses(key))
        return pressable(focus);
    if (arrow(key))
        return focus->property(arrowsProperty).toBool();
    return false;
}

bool focusTakes(KeyPress::Key key)
{
    // A popup (a menu, a popover) holds the keyboard: its keys are all its own.
    if (QApplication::activePopupWidget())
        return true;
    return takes(QApplication::focusWidget(), key);
}

void install()
{
    static QPointer<ReturnPresses> one;
    if (one || !qApp)
        return;
    one = new ReturnPresses;
    one->setParent(qApp);
    qApp->installEventFilter(one);
}

} // namespace OxbaneStudio::ControlKeys
