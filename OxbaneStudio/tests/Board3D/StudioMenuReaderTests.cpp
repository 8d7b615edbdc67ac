// The studio's menus as a screen reader meets them, in the studio itself (xcb under Xvfb, the
// accessibility bus beside a private session bus): the keyboard reaches each menu's opener as Tab does,
// Space (the menu key or Shift+F10 for a context menu, Alt and the title's letter for the menu bar's)
// opens the menu, and pyatspi, hearing the keyboard land on the menu's picked row (else its first),
// reads the menu by its name with every row's role and name.
#include "MenuReading.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

using namespace OxbaneStudio;
using MenuReading::Row;
namespace fs = std::filesystem;

namespace {

// The keys that open a menu.
struct Keys {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
};
// Qt_Key_Menu stands for the menu key, which the window system hands on as a context menu request.
const Keys space{Qt::Key_Space}, menuKey{Qt::Key_Menu}, shiftF10{Qt::Key_F10, Qt::ShiftModifier};
Keys alt(Qt::Key letter) { return {letter, Qt::AltModifier}; }

struct MenuCase {
    const char* what;
    StudioSection section;
    // The object name of the widget that holds the keyboard when the keys are pressed.
    const char* opener;
    Keys keys;
    // The menu's name; none: the opener's own (a picker named by its value).
    std::optional<QString> menu;
    // The menu's first rows as a reader hears them.
    std::vector<Row> first;
};

// The rows the menu holds, as a reader should hear them: a separator for each separator or section
// title (named by the title), a menu item for every other row, checked where it is checked; in a
// picker's list, a list item for every row, the pick selected.
std::vector<Row> rowsHeld(const QMenu& menu, bool list)
{
    std::vector<Row> rows;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible()) continue;
        QString name = action->text();
        name.remove(u'&');
        QStringList states;
        if (action == menu.activeAction()) states.append(QStringLiteral("focused"));
        if (action->isChecked()) states.append(list ? QStringLiteral("selected") : QStringLiteral("checked"));
        if (!action->isEnabled() && !action->isSeparator()) states.append(QStringLiteral("disabled"));
        const QString item = list ? QStringLiteral("list item") : QStringLiteral("menu item");
        rows.push_back({action->isSeparator() ? QStringLiteral("separator") : item, name, states});
    }
    return rows;
}

// Notes when the bridge has delivered a key it held for the registry: it posts it again, no longer
// spontaneous.
struct Delivered final : QObject {
    Qt::Key key;
    QEvent::Type type;
    bool seen = false;
    Delivered(Qt::Key k, QEvent::Type t) : key(k), type(t) { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type && !event->spontaneous() && static_cast<QKeyEvent*>(event)->key() == key) seen = true;
        return false;
    }
};

// Alt held and `letter` pressed, as a person presses them: with the bus on, Qt's bridge holds each key
// for the registry's answer and delivers it afterwards, while a shortcut acts at once, so that Alt and
// the letter sent in one instant had the menu open before Alt arrived (and Alt closes an open menu).
// Alt is waited for, as the time between a person's two keys gives the bridge.
void holdingAlt(Qt::Key letter)
{
    QWindow* window = user::keyboardWindow();
    ASSERT_TRUE(window);
    const auto inTurn = [&](bool press, Qt::Key key, Qt::KeyboardModifiers modifiers, bool wait) {
        Delivered delivered(key, press ? QEvent::KeyPress : QEvent::KeyRelease);
        QTest::simulateEvent(window, press, key, modifiers, key == Qt::Key_Alt ? QString() : QKeySequence(key).toString().toLower(), false);
        if (wait) (void)QTest::qWaitFor([&] { return delivered.seen; }, 5000);
    };
    inTurn(true, Qt::Key_Alt, {}, true);
    // The letter is a shortcut: it opens the menu there and then and is never delivered as a key.
    inTurn(true, letter, Qt::AltModifier, false);
    // The window hands the releases on to the menu now open.
    inTurn(false, letter, Qt::AltModifier, true);
    inTurn(false, Qt::Key_Alt, Qt::AltModifier, true);
}

std::ostream& operator<<(std::ostream& out, const MenuCase& c) { return out << c.what; }

struct ScreenReaderStudioMenus : MenuReading::OnTheBus<::testing::TestWithParam<MenuCase>> {
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        OnTheBus::SetUp();
        if (HasFatalFailure()) return;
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
    // Where the menu stands: a context menu the keyboard opened stands over the control that holds the keyboard.
    QRect shownAt;
    const auto open = [&] {
        if (c.keys.modifiers & Qt::AltModifier) return holdingAlt(c.keys.key);
        if (c.keys.key != Qt::Key_Menu) return user::key(c.keys.key, c.keys.modifiers);
        // The menu key, as the window system hands it on: a context menu asked for from the keyboard, which
        // the window gives to the widget holding the keyboard.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(user::keyboardWindow(), &request);
    };
    const QString name = c.menu.value_or(Platform::ViewKit::MenuOpening::nameOf(opener));
    // A picker's menu reads as a list, as a combo box's does.
    const bool list = !c.first.empty() && c.first.front().role == "list item";
    const MenuReading::Read read = MenuReading::read(name, open, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            held = rowsHeld(*menu, list);
            shownAt = menu->geometry();
            // The menu as it shows, in both appearances: the reading changes nothing of its look.
            QString file = QString::fromLatin1(c.what);
            file.replace(u' ', u'-');
            StudioTest::grabBothAppearances(*menu, "studio-menu-reader", file.toLower().toStdString());
            current = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("(none)");
        }
    });
    ASSERT_TRUE(read.ok) << read.said.toStdString();
    std::cout << c.what << " through AT-SPI: " << read.said.toStdString() << '\n';
    EXPECT_EQ(read.menu, (Row{list ? "list" : "popup menu", name}));
    ASSERT_FALSE(read.rows.empty());
    // The row picked now, else the first row that can be chosen (a section's title above it, or a row that
    // is off, is no stop).
    auto landing = std::find_if(read.rows.begin(), read.rows.end(), [](const Row& row) {
        return row.states.contains("checked") || row.states.contains("selected");
    });
    if (landing == read.rows.end())
        landing = std::find_if(read.rows.begin(), read.rows.end(),
                               [](const Row& row) { return row.role != "separator" && !row.states.contains("disabled"); });
    ASSERT_NE(landing, read.rows.end());
    EXPECT_EQ(read.focused, *landing) << "the keyboard is on the picked or first row";
    EXPECT_TRUE(read.focused.states.contains("focused"));
    EXPECT_EQ(current.toStdString(), landing->name.toStdString()) << "the menu's own current row";
    EXPECT_EQ(std::vector<Row>(read.rows.begin(), read.rows.begin() + std::min(read.rows.size(), c.first.size())), c.first);
    EXPECT_EQ(read.rows, held) << "every row the menu holds is read, in its order";
    if (c.keys.key == Qt::Key_Menu || c.keys.key == Qt::Key_F10) {
        EXPECT_TRUE(QRect(opener->mapToGlobal(QPoint()), opener->size()).contains(shownAt.topLeft()))
            << "the menu opens over the control with the keyboard";
    }
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::activePopupWidget() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, ScreenReaderStudioMenus,
    ::testing::Values(
        MenuCase{"track source", StudioSection::tracks, "SourceMenu", space, "Source, track 1",
                 {{"separator", "Voice"}, {"menu item", "Vocals", {"focused"}}, {"menu item", "Backing vocals"}}},
        MenuCase{"track board", StudioSection::tracks, "TrackBoard", space, "Board, track 1",
                 {{"separator", "FX Board"}, {"menu item", "None", {"focused", "checked"}}, {"separator", ""},
                  {"menu item", "Edit on FX"}, {"menu item", "Print Through Board", {"disabled"}}}},
        MenuCase{"track input", StudioSection::tracks, "TrackInput", space, std::nullopt,
                 {{"menu item", "Input 1", {"focused"}}, {"menu item", "Input 2"}}},
        // The song's only track cannot be removed: its first row is off, and the keyboard lands on the next.
        MenuCase{"track", StudioSection::tracks, "Arm", menuKey, "Track 1",
                 {{"menu item", QString::fromUtf8("Remove Track and 1 Take\u2026"), {"disabled"}},
                  {"menu item", QString::fromUtf8("Delete Takes on This Track\u2026"), {"focused"}}}},
        MenuCase{"track from Shift F10", StudioSection::tracks, "Mute", shiftF10, "Track 1",
                 {{"menu item", QString::fromUtf8("Remove Track and 1 Take\u2026"), {"disabled"}},
                  {"menu item", QString::fromUtf8("Delete Takes on This Track\u2026"), {"focused"}}}},
        // The lane's own menu: no chunk is selected, so Delete Chunk is off.
        MenuCase{"lane", StudioSection::tracks, "Lane", menuKey, "Track 1",
                 {{"menu item", "Split at Playhead", {"focused"}}, {"menu item", "Delete Chunk", {"disabled"}}}},
        MenuCase{"lane from Shift F10", StudioSection::tracks, "Lane", shiftF10, "Track 1",
                 {{"menu item", "Split at Playhead", {"focused"}}, {"menu item", "Delete Chunk", {"disabled"}}}},
        MenuCase{"song key", StudioSection::tracks, "KeyMenu", space, "Key, —",
                 {{"menu item", QString::fromUtf8("\u2014"), {"focused", "checked"}}, {"separator", "Major"}, {"menu item", "C"}}},
        MenuCase{"tuner input", StudioSection::tuner, "TunerInput", space, "Input",
                 {{"menu item", "Input 1", {"focused"}}, {"menu item", "Input 2"}}},
        MenuCase{"tuning", StudioSection::tuner, "TunerMode", space, "Tuning",
                 {{"list item", "Chromatic"}, {"list item", "Guitar", {"focused", "selected"}}, {"list item", "Bass"}}},
        MenuCase{"interface picker", StudioSection::interface, "DevicePicker", space, std::nullopt,
                 {{"list item", "Virtual Device", {"focused", "selected"}}}},
        MenuCase{"new pedal", StudioSection::effects, "NewPedal", space, "New pedal",
                 {{"menu item", QString::fromUtf8("Create Pedal\u2026"), {"focused"}}}},
        // The menu bar's menus, from any control.
        MenuCase{"file", StudioSection::tracks, "SourceMenu", alt(Qt::Key_F), "File",
                 {{"menu item", QString::fromUtf8("New Song\u2026"), {"focused"}}, {"menu item", QString::fromUtf8("Open Song\u2026")}}},
        MenuCase{"edit", StudioSection::tracks, "SourceMenu", alt(Qt::Key_E), "Edit",
                 {{"menu item", "Undo", {"disabled"}}, {"menu item", "Redo", {"disabled"}}, {"separator", ""},
                  {"menu item", QString::fromUtf8("Settings\u2026"), {"focused"}}}},
        MenuCase{"help", StudioSection::tracks, "SongName", alt(Qt::Key_H), "Help",
                 {{"menu item", "About Oxbane Studio", {"focused"}}}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

} // namespace
