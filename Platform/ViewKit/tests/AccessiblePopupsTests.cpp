// Popups as a screen reader finds them: a menu that shows is one of the application's children until it
// closes, and a picker's menu presented as a list reads as a list of list items, the pick selected and
// the row the keyboard moves to focused.
#include "Platform/ViewKit/AccessiblePopups.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

// The application's children: their roles and names, in order.
QStringList childrenOfTheApplication()
{
    const auto roleName = [](QAccessible::Role role) {
        switch (role) {
        case QAccessible::List: return QStringLiteral("List");
        case QAccessible::PopupMenu: return QStringLiteral("PopupMenu");
        default: return QString::number(int(role));
        }
    };
    QStringList children;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface* child = app->child(i)) {
            children << roleName(child->role()) + QStringLiteral(" ") + child->text(QAccessible::Name);
            EXPECT_EQ(app->indexOfChild(child), i);
        }
    return children;
}

struct RowRead {
    QAccessible::Role role;
    QString name;
    bool selected, focused;
    friend bool operator==(const RowRead&, const RowRead&) = default;
};

std::vector<RowRead> rowsOf(QAccessibleInterface* list)
{
    std::vector<RowRead> rows;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        rows.push_back({row->role(), row->text(QAccessible::Name), bool(row->state().selected), bool(row->state().focused)});
    }
    return rows;
}

TEST(AccessiblePopups, AMenuShowingIsAChildOfTheApplicationAndAPickersMenuAListOfItsRows)
{
    testApp();
    AccessiblePopups::install();
    QWidget window;
    window.setAccessibleName(QStringLiteral("Studio"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList before = childrenOfTheApplication();

    QMenu menu(&window);
    AccessiblePopups::presentAsList(menu);
    menu.setAccessibleName(QStringLiteral("Interface, Virtual Device"));
    auto* group = new QActionGroup(&menu);
    for (const char* title : {"JACK", "Virtual Device", "USB &Audio"}) {
        QAction* row = menu.addAction(QString::fromUtf8(title));
        row->setCheckable(true);
        row->setChecked(QByteArray(title) == "Virtual Device");
        group->addAction(row);
    }
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(childrenOfTheApplication(), before + QStringList{QStringLiteral("List Interface, Virtual Device")})
        << "the open list comes after the windows that were there";

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    menu.setActiveAction(menu.actions().at(1));
    EXPECT_EQ(rowsOf(list), (std::vector<RowRead>{{QAccessible::ListItem, "JACK", false, false},
                                                  {QAccessible::ListItem, "Virtual Device", true, true},
                                                  {QAccessible::ListItem, "USB Audio", false, false}}));
    menu.setActiveAction(menu.actions().at(2));
    EXPECT_EQ(rowsOf(list).at(2), (RowRead{QAccessible::ListItem, "USB Audio", false, true}));
    EXPECT_EQ(list->focusChild(), list->child(2));
    // The row stands where the menu draws it.
    EXPECT_EQ(list->child(2)->rect(), QRect(menu.mapToGlobal(menu.actionGeometry(menu.actions().at(2)).topLeft()),
                                            menu.actionGeometry(menu.actions().at(2)).size()));

    // Pressing a row as a reader does chooses it and closes the list.
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* row) { chosen = row; });
    QAccessibleActionInterface* press = list->child(0)->actionInterface();
    ASSERT_TRUE(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
    EXPECT_EQ(chosen, menu.actions().at(0));
    EXPECT_EQ(childrenOfTheApplication(), before) << "a closed list is no child";
}

// A menu left as a menu keeps Qt's own reading; it too is a child of the application while it shows.
TEST(AccessiblePopups, AMenuNotPresentedReadsAsAPopupMenu)
{
    testApp();
    AccessiblePopups::install();
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu menu(&window);
    menu.setAccessibleName(QStringLiteral("New pedal"));
    menu.addAction(QStringLiteral("Create Pedal\u2026"));
    menu.popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(childrenOfTheApplication().contains(QStringLiteral("PopupMenu New pedal")));
    menu.close();
}

}  // namespace
