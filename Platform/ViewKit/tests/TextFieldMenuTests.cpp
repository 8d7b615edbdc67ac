// A text field's own context menu as a screen reader reads it: opened by Shift+F10 from the field that
// holds the keyboard, the menu is named after its field, and each row reads its words alone with the
// shortcut Qt wrote into its text told as the row's shortcut.
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

struct MenuRowHeard {
    QString name, keys;
};

TEST(TextFieldMenu, ShiftF10OpensTheFieldsMenuNamedAfterItWithItsShortcutsApart) {
    testApp();
    MenuOpening::openContextMenusOnShiftF10();
    MenuOpening::nameTextFieldMenus();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    field->setAccessibleName(QStringLiteral("Track name, track 2 Guitar"));
    field->setText(QStringLiteral("Guitar"));
    field->selectAll();
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    QString menuName;
    std::vector<MenuRowHeard> rows;
    // The menu is read once it stands, then closed.
    QTimer reader;
    reader.setInterval(10);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        reader.stop();
        menuName = QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* row = node->child(i);
            if (row->role() == QAccessible::Separator) continue;
            rows.push_back({row->text(QAccessible::Name), row->text(QAccessible::Accelerator)});
        }
        menu->close();
    });
    reader.start();
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_F10, Qt::ShiftModifier);
    // Qt's field pops its menu up and returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reader.isActive(); }, 5000)) << "Shift+F10 opened no menu";

    EXPECT_EQ(menuName, QStringLiteral("Track name, track 2 Guitar"));
    ASSERT_FALSE(rows.empty()) << "Shift+F10 opened no menu";
    bool cut = false;
    for (const MenuRowHeard& row : rows) {
        EXPECT_FALSE(row.name.contains(u'\t')) << row.name.toStdString();
        if (row.name == QStringLiteral("Cut")) {
            cut = true;
            EXPECT_EQ(row.keys, QKeySequence(QKeySequence::Cut).toString(QKeySequence::NativeText));
        }
    }
    EXPECT_TRUE(cut) << "no row reads Cut";
}

}  // namespace
