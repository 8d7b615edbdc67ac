// The assistant's model menu as a screen reader meets it, from outside the process: a real window
// (xcb, under Xvfb) with Qt's accessibility bridge on, the accessibility bus beside a private session
// bus, and pyatspi hearing the keyboard land on the menu's first row when the menu opens from the
// keyboard, then reading the menu: a popup menu of menu items, the picks checkable and the one picked
// checked, its sections' headings and separators, and nothing else (none of the columns and the scroll
// area that hold the rows).
#include "MenuReading.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace OxbaneStudio;
using MenuReading::Row;

namespace {

TEST(ScreenReaderMenus, TheModelMenuTakesTheKeyboardToItsFirstRowAndReadsAsAMenuOfItsRows)
{
    Platform::ViewKit::Testing::AccessibilityBus bus(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    ASSERT_TRUE(bus.started());
    VornChatStore& store = VornChatStore::shared();
    store.setDevices({{.id = "a", .name = "Studio PC", .baseURL = QStringLiteral("http://127.0.0.1:9"), .isOnline = true,
                       .isThisMachine = true, .beatIsFresh = true}});
    store.hasRoster = true;
    store.setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});

    QWidget window;
    window.setWindowTitle(QStringLiteral("Model menu"));
    auto* column = new QVBoxLayout(&window);
    // A field the keyboard starts in, as the composer stands below the Model button on the screen.
    auto* field = new QLineEdit(&window);
    field->setAccessibleName(QStringLiteral("Ask"));
    column->addWidget(field);
    auto* model = new VornyHeadButton(store, {}, {}, &window);
    column->addWidget(model);
    column->addStretch(1);
    themed(&window);
    window.resize(420, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // No window manager hands the bare X server's keyboard to the window: it takes it itself.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 60000));

    // From the field, Tab to the Model button; Space opens its menu.
    field->setFocus(Qt::OtherFocusReason);
    // With the bus on, Qt's bridge hands each key to the registry first and delivers it when the
    // registry has answered: what a key does is waited for.
    user::key(Qt::Key_Tab);
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == model; })) << StudioTest::focusName();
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

} // namespace
