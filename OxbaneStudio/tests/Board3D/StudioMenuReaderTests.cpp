// The studio's menus as a screen reader meets them, in the studio itself (xcb under Xvfb, the
// accessibility bus beside a private session bus): the keyboard reaches each menu's opener as Tab does,
// Space (or the menu key, for a context menu) opens the menu, and pyatspi, hearing the keyboard land on
// the menu's picked row (else its first), reads the menu by its name with every row's role and name.
#include "MenuReading.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

using namespace OxbaneStudio;
using MenuReading::Row;
namespace fs = std::filesystem;

namespace {

struct MenuCase {
    const char* what;
    StudioSection section;
    // The object name of the widget the keyboard opens the menu from.
    const char* opener;
    // Opened with the menu key (a context menu) rather than Space.
    bool context;
    // The menu's name; none: the opener's own (a picker named by its value).
    std::optional<QString> menu;
    // The menu's first rows as a reader hears them.
    std::vector<Row> first;
};

// The rows the menu holds, as a reader should hear them: a separator for each separator or section
// title (named by the title), a menu item for every other row, checked where it is checked.
std::vector<Row> rowsHeld(const QMenu& menu)
{
    std::vector<Row> rows;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible()) continue;
        QString name = action->text();
        name.remove(u'&');
        QStringList states;
        if (action == menu.activeAction()) states.append(QStringLiteral("focused"));
        if (action->isChecked()) states.append(QStringLiteral("checked"));
        if (!action->isEnabled() && !action->isSeparator()) states.append(QStringLiteral("disabled"));
        rows.push_back({action->isSeparator() ? QStringLiteral("separator") : QStringLiteral("menu item"), name, states});
    }
    return rows;
}

std::ostream& operator<<(std::ostream& out, const MenuCase& c) { return out << c.what; }

struct ScreenReaderStudioMenus : ::testing::TestWithParam<MenuCase> {
    static inline std::unique_ptr<Platform::ViewKit::Testing::AccessibilityBus> bus;
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;

    static void SetUpTestSuite()
    {
        bus = std::make_unique<Platform::ViewKit::Testing::AccessibilityBus>(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    }
    static void TearDownTestSuite() { bus.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(bus->started());
        app = std::make_unique<OxbaneStudioApp>();
        app->start();
        app->model().openSong(StudioTest::songWithATake("menu-reader"));
        QMainWindow* main = app->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 60000));
        // No window manager hands the bare X server's keyboard to the window: it takes it itself.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main->windowHandle(); }, 60000));
        ASSERT_TRUE(StudioTest::until([&] { return main->findChild<QLineEdit*>("SongName") != nullptr; }));
        // The launch releases a text field's focus on a 400 ms timer: nothing is typed before it fired.
        StudioTest::outlast(400);
    }
    void TearDown() override { StudioTest::closeStudio(app); }
};

TEST_P(ScreenReaderStudioMenus, OpenedFromTheKeyboardItsRowHasTheKeyboardAndEveryRowIsRead)
{
    const MenuCase& c = GetParam();
    app->model().setSection(c.section);
    StudioTest::settle();
    QWidget* opener = StudioTest::shownChild(app->mainWindow(), QString::fromLatin1(c.opener));
    ASSERT_TRUE(opener) << c.opener;
    // Where Tab puts the keyboard: the opener counts as reached by the keyboard.
    Platform::ViewKit::FocusMark::giveKeyboard(opener);
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == opener; })) << StudioTest::focusName();

    std::vector<Row> held;
    QString current;
    const auto open = [&] {
        if (!c.context) return user::key(Qt::Key_Space);
        // The menu key, as the window system hands it on: a context menu asked for from the keyboard, which
        // the window gives to the widget holding the keyboard.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint());
        QCoreApplication::sendEvent(user::keyboardWindow(), &menuKey);
    };
    const QString name = c.menu.value_or(Platform::ViewKit::MenuOpening::nameOf(opener));
    const MenuReading::Read read = MenuReading::read(name, open, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            held = rowsHeld(*menu);
            current = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("(none)");
        }
    });
    ASSERT_TRUE(read.ok) << read.said.toStdString();
    std::cout << c.what << " through AT-SPI: " << read.said.toStdString() << '\n';
    EXPECT_EQ(read.menu, (Row{"popup menu", name}));
    ASSERT_FALSE(read.rows.empty());
    // The row picked now, else the first row that can be chosen (a section's title above it, or a row that
    // is off, is no stop).
    auto landing = std::find_if(read.rows.begin(), read.rows.end(), [](const Row& row) { return row.states.contains("checked"); });
    if (landing == read.rows.end())
        landing = std::find_if(read.rows.begin(), read.rows.end(),
                               [](const Row& row) { return row.role != "separator" && !row.states.contains("disabled"); });
    ASSERT_NE(landing, read.rows.end());
    EXPECT_EQ(read.focused, *landing) << "the keyboard is on the picked or first row";
    EXPECT_TRUE(read.focused.states.contains("focused"));
    EXPECT_EQ(current.toStdString(), landing->name.toStdString()) << "the menu's own current row";
    EXPECT_EQ(std::vector<Row>(read.rows.begin(), read.rows.begin() + std::min(read.rows.size(), c.first.size())), c.first);
    EXPECT_EQ(read.rows, held) << "every row the menu holds is read, in its order";
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::activePopupWidget() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, ScreenReaderStudioMenus,
    ::testing::Values(
        MenuCase{"track source", StudioSection::tracks, "SourceMenu", false, "Source",
                 {{"separator", "Voice"}, {"menu item", "Vocals", {"focused"}}, {"menu item", "Backing vocals"}}},
        MenuCase{"track board", StudioSection::tracks, "TrackBoard", false, "Board",
                 {{"separator", "FX Board"}, {"menu item", "None", {"focused", "checked"}}, {"separator", ""},
                  {"menu item", "Edit on FX"}, {"menu item", "Print Through Board", {"disabled"}}}},
        MenuCase{"track input", StudioSection::tracks, "TrackInput", false, std::nullopt,
                 {{"menu item", "Input 1", {"focused"}}, {"menu item", "Input 2"}}},
        // The song's only track cannot be removed: its first row is off, and the keyboard lands on the next.
        MenuCase{"track", StudioSection::tracks, "Arm", true, "Track 1",
                 {{"menu item", QString::fromUtf8("Remove Track and 1 Take\u2026"), {"disabled"}},
                  {"menu item", QString::fromUtf8("Delete Takes on This Track\u2026"), {"focused"}}}},
        MenuCase{"song key", StudioSection::tracks, "KeyMenu", false, "Key",
                 {{"menu item", QString::fromUtf8("\u2014"), {"focused", "checked"}}, {"separator", "Major"}, {"menu item", "C"}}},
        MenuCase{"tuner input", StudioSection::tuner, "TunerInput", false, "Input",
                 {{"menu item", "Input 1", {"focused"}}, {"menu item", "Input 2"}}},
        MenuCase{"tuning", StudioSection::tuner, "TunerMode", false, "Tuning",
                 {{"menu item", "Chromatic"}, {"menu item", "Guitar", {"focused", "checked"}}, {"menu item", "Bass"}}},
        MenuCase{"interface picker", StudioSection::interface, "DevicePicker", false, std::nullopt,
                 {{"menu item", "Virtual Device", {"focused", "checked"}}}},
        MenuCase{"new pedal", StudioSection::effects, "NewPedal", false, "New pedal",
                 {{"menu item", QString::fromUtf8("Create Pedal\u2026"), {"focused"}}}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

} // namespace
