#include "Platform/ViewKit/MenuOpening.h"

#include <QAccessible>
#include <QMenu>
#include <QPointer>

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

}  // namespace

void prepare(QMenu& menu, const QString& name, bool fromKeyboard)
{
    menu.setAccessibleName(name);
    if (!fromKeyboard) return;
    // Once the menu is on screen: a row made current before the menu shows is cleared by its showing.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [menu = QPointer(&menu)] {
        QMetaObject::invokeMethod(menu, [menu] {
            if (!menu || !menu->isVisible() || menu->activeAction()) return;
            if (QAction* row = landingRow(*menu)) menu->setActiveAction(row);
        }, Qt::QueuedConnection);
    }, Qt::SingleShotConnection);
}

QString nameOf(QWidget* widget)
{
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

QAction* run(QMenu& menu, const QPoint& at, const QString& name, bool fromKeyboard)
{
    prepare(menu, name, fromKeyboard);
    return menu.exec(at);
}

}  // namespace Platform::ViewKit::MenuOpening
