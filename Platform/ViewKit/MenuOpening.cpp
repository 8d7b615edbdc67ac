#include "Platform/ViewKit/MenuOpening.h"

#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace Platform::ViewKit::MenuOpening {

namespace {

// Where the keyboard lands: the row picked now (a picker's menu opens on its value, as a combo box's
// list does), else the first row that can be chosen.
QAction* landingRow(const QMenu& menu)
{
    QAction* first = nullptr;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
        if (action->isChecked()) return action;
        if (!first) first = action;
    }
    return first;
}

// Once the menu is on screen: a row made current before the menu shows is cleared by its showing.
void landOnceShown(QMenu& menu)
{
    QMetaObject::invokeMethod(&menu, [menu = QPointer(&menu)] {
        if (!menu || !menu->isVisible() || menu->activeAction()) return;
        if (QAction* row = landingRow(*menu)) menu->setActiveAction(row);
    }, Qt::QueuedConnection);
}

// Turns Shift+F10 into the context menu request the window sends for the menu key: to the focus
// widget, at the middle of its caret (its own middle when it has none), the request going on to its
// parents while none takes it.
class ShiftF10 final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
        // An open menu keeps its keys.
        if (QApplication::activePopupWidget()) return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !focus->isEnabled()) return false;
        const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at), Qt::NoModifier);
        QApplication::sendEvent(focus, &request);
        return request.isAccepted();
    }
};

bool isTextField(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object);
}

// The field whose menu `menu` is: Qt makes a field's standard menu its child (a text view's, its
// viewport's child's).
QWidget* fieldOf(const QMenu& menu)
{
    for (QWidget* up = menu.parentWidget(); up; up = up->parentWidget()) {
        if (isTextField(up)) return up;
        if (up->isWindow()) break;
    }
    return nullptr;
}

class TextFieldMenus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu) return false;
        QWidget* field = fieldOf(*menu);
        if (!field) return false;
        if (menu->accessibleName().isEmpty()) {
            const QString name = nameOf(field);
            menu->setAccessibleName(name.isEmpty() ? QStringLiteral("Edit") : name);
        }
        for (QAction* row : menu->actions()) {
            const QString text = row->text();
            const qsizetype tab = text.indexOf(u'\t');
            if (tab < 0) continue;
            // The menu draws a row's shortcut where it drew the words after the tab. The key is the
            // field's own already: the row's shortcut answers only inside the open menu.
            row->setShortcutContext(Qt::WidgetShortcut);
            row->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::NativeText));
            row->setText(text.left(tab));
        }
        return false;
    }
};

}  // namespace

void prepare(QMenu& menu, const QString& name, bool fromKeyboard)
{
    menu.setAccessibleName(name);
    if (!fromKeyboard) return;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [menu = QPointer(&menu)] {
        if (menu) landOnceShown(*menu);
    }, Qt::SingleShotConnection);
}

void follow(QMenu& menu, QWidget* opener)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [menu = QPointer(&menu), opener = QPointer(opener)] {
        if (!menu || !opener) return;
        menu->setAccessibleName(nameOf(opener));
        if (FocusMark::keyboardFocused() == opener) landOnceShown(*menu);
    });
}

QString nameOf(QWidget* widget)
{
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

void nameAfterTitle(QMenu& menu)
{
    QString title = menu.title();
    // "&&" stands for an ampersand shown; a single one marks the mnemonic's letter.
    title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    title.remove(u'&');
    title.replace(u'\x01', u'&');
    menu.setAccessibleName(title);
}

namespace {
// One filter of the kind for the application, found again by its name.
template <class Filter>
void installOnce(const QString& name)
{
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new Filter(qApp);
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
}
}  // namespace

void openContextMenusOnShiftF10() { installOnce<ShiftF10>(QStringLiteral("_oxb_shiftF10")); }

void nameTextFieldMenus() { installOnce<TextFieldMenus>(QStringLiteral("_oxb_textFieldMenus")); }

QAction* run(QMenu& menu, const QPoint& at, const QString& name, bool fromKeyboard)
{
    prepare(menu, name, fromKeyboard);
    const QPointer<QWidget> before = QApplication::focusWidget();
    QAction* chosen = menu.exec(at);
    // The menu gone, the keyboard is back where it was without a word to a reader: as Qt sees it, the
    // widget had it all along (a popup takes the keys, not the focus), so Qt tells no focus, and a
    // reader stayed on the menu's last row ("Oxbane Studio frame." as the window came back). It is
    // told, as a widget taking the keyboard is.
    if (before && before == QApplication::focusWidget() && QAccessible::isActive()) {
        QAccessibleEvent focused(before.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
    return chosen;
}

}  // namespace Platform::ViewKit::MenuOpening
