// The assistant's model menu as a screen reader meets it, from outside the process: a real window
// (xcb, under Xvfb) with Qt's accessibility bridge on, the accessibility bus beside a private session
// bus, and pyatspi hearing the keyboard land on the menu's first row when the menu opens from the
// keyboard, then reading the menu: a popup menu of menu items, the picks checkable and the one picked
// checked, its sections' headings and separators, and nothing else (none of the columns and the scroll
// area that hold the rows).
#include "MenuReading.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornChatCards.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

using namespace OxbaneStudio;
using MenuReading::Row;

namespace {

struct ScreenReaderMenus : MenuReading::OnTheBus<> {
    // One model server on this computer holding `models`, the platform's router beside it.
    static VornChatStore& storeWith(std::vector<VornDeviceModel> models)
    {
        VornChatStore& store = VornChatStore::shared();
        store.setDevices({{.id = "a", .name = "Studio PC", .baseURL = QStringLiteral("http://127.0.0.1:9"), .isOnline = true,
                           .isThisMachine = true, .beatIsFresh = true}});
        store.hasRoster = true;
        store.setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{std::move(models)}}});
        return store;
    }
    // Shows `window` with a field the keyboard starts in above `control` (as the composer stands below
    // the Model button on the screen), and Tabs from the field to the control's first stop, `stop`.
    static void tabTo(QWidget& window, QWidget* control, QWidget* stop, QSize size)
    {
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Ask"));
        column->addWidget(field);
        column->addWidget(control);
        column->addStretch(1);
        themed(&window);
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
        // No window manager hands the bare X server's keyboard to the window: it takes it itself.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 60000));
        field->setFocus(Qt::OtherFocusReason);
        // With the bus on, Qt's bridge hands each key to the registry first and delivers it when the
        // registry has answered: what a key does is waited for.
        user::key(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == stop; }, 10000)) << StudioTest::focusName();
    }
};

TEST_F(ScreenReaderMenus, TheModelMenuTakesTheKeyboardToItsFirstRowAndReadsAsAMenuOfItsRows)
{
    VornChatStore& store = storeWith({{"org/tiny-7b", {}, {}}});
    QWidget window;
    window.setWindowTitle(QStringLiteral("Model menu"));
    // From the field, Tab to the Model button; Space opens its menu.
    auto* model = new VornyHeadButton(store, {}, {}, &window);
    ASSERT_NO_FATAL_FAILURE(tabTo(window, model, model, {420, 200}));
    const MenuReading::Read read = MenuReading::read(QStringLiteral("Zorlo menu"), [] { user::key(Qt::Key_Space); });
    ASSERT_TRUE(read.ok) << read.said.toStdString();
    std::cout << "model menu through AT-SPI: " << read.said.toStdString() << '\n';

    ASSERT_TRUE(model->showsSheet());
    auto* sheet = model->sheet()->findChild<VornyHeadSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(QApplication::focusWidget(), sheet->chatsButton()) << "the keyboard is on the menu's first row";
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), static_cast<QWidget*>(sheet->chatsButton())) << "which wears the ring";
    EXPECT_EQ(read.menu, (Row{"popup menu", "Zorlo menu"}));
    EXPECT_EQ(read.focused, (Row{"menu item", "Chats", {"focused"}}));
    const std::vector<Row> wanted{
        {"menu item", "Chats", {"focused"}},
        {"menu item", "New chat"},
        {"separator", ""},
        {"heading", QString::fromUtf8("Studio PC \u00B7 this computer")},
        {"menu item", "tiny-7b"},
        {"heading", "Zorlo"},
        {"menu item", QString::fromUtf8("Zorlo \u00B7 Cloud"), {"checked"}},
        {"separator", ""},
        {"menu item", QString::fromUtf8("Add a model server\u2026")},
    };
    EXPECT_EQ(read.rows, wanted);

    // Down walks on to the next row, Escape closes the menu and gives the keyboard back.
    user::key(Qt::Key_Down);
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == sheet->newChatButton(); }));
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(StudioTest::until([&] { return !model->showsSheet(); }));
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == model; }));
}

// The fault card's remedy "Pick another model" drops the same rows down in a menu of the toolkit's: a
// reader meets a menu named after the remedy whose items are the rows (where it met one nameless item
// holding them all), the keyboard lands on the first model, and Down and Up walk the rows.
TEST_F(ScreenReaderMenus, TheFaultCardsModelMenuReadsAsAMenuOfTheModelRows)
{
    VornChatStore& store = storeWith({{"org/tiny-7b", {}, {}}, {"org/small-3b", {}, {}}});
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fault card"));
    auto* card = new VornChatFaultCard({QStringLiteral("The picked model cannot serve this chat."), VornChatFault::PickAnotherModel{}},
                                       store, store.startChat(), {}, &window);
    ASSERT_NO_FATAL_FAILURE(tabTo(window, card, card->action(), {640, 240}));
    const MenuReading::Read read = MenuReading::read(QStringLiteral("Pick another model"), [] { user::key(Qt::Key_Space); });
    ASSERT_TRUE(read.ok) << read.said.toStdString();
    std::cout << "fault card's model menu through AT-SPI: " << read.said.toStdString() << '\n';

    EXPECT_EQ(read.menu, (Row{"popup menu", "Pick another model"}));
    EXPECT_EQ(read.focused, (Row{"menu item", "tiny-7b", {"focused"}}));
    // The rows pick without a mark here: none reads checked.
    const std::vector<Row> wanted{
        {"heading", QString::fromUtf8("Studio PC \u00B7 this computer")},
        {"menu item", "tiny-7b", {"focused"}},
        {"menu item", "small-3b"},
        {"heading", "Zorlo"},
        {"menu item", QString::fromUtf8("Zorlo \u00B7 Cloud")},
        {"separator", ""},
        {"menu item", QString::fromUtf8("Add a model server\u2026")},
    };
    EXPECT_EQ(read.rows, wanted);

    // Opened again from the keyboard: Down walks on to the next row and Up back; Escape closes the menu
    // (which goes) and gives the keyboard back. The remedy holds the focus again as soon as the menu
    // goes, and the keyboard's mark a turn later: a key pressed in between opens the menu as a click does.
    // The reader has just gone, so the bridge may stop holding keys between the Space's press and its
    // release: the two come in turn, as a person's do.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() == card->action() && Platform::ViewKit::FocusMark::keyboardFocused() == card->action();
    }, 10000)) << StudioTest::focusName();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(MenuReading::keyInTurn(Qt::Key_Space));
    QPointer<QMenu> menu;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The menu shown, not the one closed before (it goes once its close is processed).
        for (QMenu* shown : card->findChildren<QMenu*>("panel.vorny.fault.menu"))
            if (shown->isVisible()) menu = shown;
        return menu && menu->isVisible() && QApplication::focusWidget() && QApplication::focusWidget()->accessibleName() == "tiny-7b";
    }, 10000)) << StudioTest::focusName() << "; menus " << card->findChildren<QMenu*>("panel.vorny.fault.menu").size()
               << ", one shown: " << (menu && menu->isVisible());
    StudioTest::grabBothAppearances(*menu, "model-menu-reader", "fault-menu-keyboard");
    QWidget* first = QApplication::focusWidget();
    user::key(Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != first; }, 10000));
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), QStringLiteral("small-3b")) << StudioTest::focusName();
    user::key(Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }, 10000));
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->isVisible(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == card->action(); }, 10000));
}

} // namespace
