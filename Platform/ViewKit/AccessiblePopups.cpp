/*
 * Answers Qt's accessibility queries for three kinds of object: the application, menus marked as
 * pick lists, and the actions in those menus. Both public functions install one shared factory and
 * then discard any element Qt had already cached for the object, so that later queries reach the
 * classes here. Nothing about popups or rows is stored: each query reads the current windows, or
 * the menu's current actions. A press from a reader is the one path that changes anything, and it
 * is queued on the menu's event loop.
 */
#include "Platform/ViewKit/AccessiblePopups.h"

#include "Platform/ViewKit/InputHold.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Platform::ViewKit::AccessiblePopups {

namespace {

constexpr const char* listMark = "_oxb_accessiblePickList";

// Takes null, so the failed casts in listOf and factory can be passed straight in; an unset
// property reads as false.
bool isList(const QObject* object) { return object && object->property(listMark).toBool(); }

// The popups on screen, in the order they were made (a submenu after its menu).
QList<QWindow*> popupsShown()
{
    QList<QWindow*> popups;
    // A window with no accessible root is left out, so each entry counted has an element for
    // child() to return.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->type() == Qt::Popup && window->isVisible() && window->accessibleRoot()) popups.append(window);
    return popups;
}

class Application final : public QAccessibleApplication {
public:
    // Qt's own windows keep the first indices and the popups follow. With 2 windows and 1 popup
    // the count is 3, child(2) is the popup, and indexOfChild gives 2 + 0 for it. The three
    // methods must agree on this numbering.
    int childCount() const override { return QAccessibleApplication::childCount() + int(popupsShown().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) return QAccessibleApplication::child(index);
        const QList<QWindow*> popups = popupsShown();
        return index - windows < popups.size() ? popups.at(index - windows)->accessibleRoot() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        if (window >= 0) return window;
        const QList<QWindow*> popups = popupsShown();
        for (int i = 0; i < popups.size(); ++i)
            if (popups.at(i)->accessibleRoot() == child) return QAccessibleApplication::childCount() + i;
        return -1;
    }
};

// Finds the marked menu an action belongs to: its parent when the menu made the action, else a
// menu it was added to. Null means the action is no list's row, and the factory then declines it.
QMenu* listOf(const QAction* action)
{
    if (auto* menu = qobject_cast<QMenu*>(action->parent()); isList(menu)) return menu;
    for (QObject* object : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object); isList(menu)) return menu;
    return nullptr;
}

// A marked menu's element. Its rows come from querying each QAction, which the factory answers
// with a Row; hidden actions and separators keep their index, and Row reports them through its
// state and role.
class List final : public QAccessibleWidget {
public:
    explicit List(QMenu* menu) : QAccessibleWidget(menu, QAccessible::List) {}
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }

    // The rows are the menu's actions in its order, so that the index the menu tells with its focus
    // (the current row's place among its actions) names the same row here.
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> rows = menu()->actions();
        return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }
    // Takes screen coordinates, while actionAt wants the menu's own.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* row = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAction* row = menu()->activeAction();
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }
};

// A QAction is no widget, so there is no widget element to inherit from and the whole interface is
// written out here. The element can outlive its action or the action's place in the menu: the
// pointer then goes null or menu() finds nothing, and the row reports itself invalid.
class Row final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit Row(QAction* action) : action_(action) {}

    bool isValid() const override { return action_ && menu(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu() ? menu()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !action_) return {};
        QString title = action_->text();
        // Doubled ampersands are set aside before the single mnemonic marks are dropped, then
        // restored as one: "Cut && &Paste" becomes "Cut & Paste". Removing the marks first would
        // lose the literal ampersand too.
        title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        title.remove(u'&');
        title.replace(u'\x01', u'&');
        return title;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect box = menu()->actionGeometry(action_);
        return QRect(menu()->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (!action_->isVisible() || !menu()->isVisible()) s.invisible = true;
        // A separator stops here, so it is never offered as selectable or focusable.
        if (action_->isSeparator()) return s;
        s.selectable = s.focusable = true;
        // The pick is the row the list has selected, as a combo box's list marks its value.
        s.selected = action_->isChecked();
        s.focused = menu()->activeAction() == action_;
        s.disabled = !action_->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && action_->isEnabled() && !action_->isSeparator() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        // While input is held the press is dropped, not kept for later.
        if (name != pressAction() || !isValid() || InputHold::active()) return;
        // As a click on the row: the row chosen, then the list closed. After the reader's call is answered,
        // since closing takes the row away.
        QMetaObject::invokeMethod(menu(), [action = action_, menu = QPointer(menu())] {
            // Either object may be destroyed between the reader's call and this queued run, hence
            // the guarded pointers.
            if (!action || !menu) return;
            menu->setActiveAction(action);
            action->trigger();
            menu->close();
        }, Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* menu() const { return action_ ? listOf(action_) : nullptr; }
    QPointer<QAction> action_;
};

// Decides by the object alone, not the class name Qt passes. Null leaves the object to the other
// factories; a returned element belongs to Qt's cache.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (object == qApp) return new Application;
    if (auto* menu = qobject_cast<QMenu*>(object); isList(menu)) return new List(menu);
    if (auto* action = qobject_cast<QAction*>(object); action && listOf(action)) return new Row(action);
    return nullptr;
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

// An element Qt made for `object` before this kit's factory could answer is let go: the next question
// makes this kit's.
template <class Ours>
void adopt(QObject* object)
{
    // The query itself may create the element, in which case it is already ours and stays; so
    // calling this again for the same object changes nothing.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(object);
    if (existing && !dynamic_cast<Ours*>(existing)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

}  // namespace

// Needs the application object to exist, since its element is queried at once.
void install()
{
    installFactory();
    adopt<Application>(qApp);
}

void presentAsList(QMenu& menu)
{
    installFactory();
    // Marked before the query in adopt, so that a menu with no element yet gets its List from that
    // very query.
    menu.setProperty(listMark, true);
    adopt<List>(&menu);
}

}  // namespace Platform::ViewKit::AccessiblePopups
