// The real main window, walked as a guitarist does: after the export sheet, the track EQ popover, the
// model menu, the settings window, the About window and the Create-pedal window close (Escape and Ctrl+W close a window,
// but not the Create-pedal window while a job runs), Space plays and the song keeps its name, and a
// field the keyboard was in before gets it back; a name of blanks only is refused; the FX screen's New
// pedal menu opens the one Create-pedal window; the New Song panel opens in the music folder; Escape
// takes the pedal page off the section and stops its demo.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "Platform/ViewKit/FileDialog.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;


namespace {

// A song of one track with a second of tone on it, so that it can be exported.

std::string savedName(const fs::path& song)
{
    std::ifstream in(song / "song.json");
    return nlohmann::json::parse(in).value("name", std::string());
}

QWidget* topLevel(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

struct MainWindowWalk : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        song = StudioTest::songWithATake("focus-walk");
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }

    void TearDown() override { StudioTest::closeStudio(app); }

    QWindow* main() const { return app->mainWindow()->windowHandle(); }

    // The settings window, opened, comes up with the keyboard and Escape closes it; the main window
    // is active again after it.
    void settingsClosedByEscape()
    {
        QWidget* settings = nullptr;
        ASSERT_TRUE(StudioTest::until([&] { return (settings = topLevel("settings")) != nullptr; }));
        QApplication::setActiveWindow(settings);
        ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == settings->windowHandle(); }));
        user::key(Qt::Key_Escape);
        ASSERT_EQ(topLevel("settings"), nullptr);
        // The window manager hands the activation back; offscreen, the test does.
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(StudioTest::until([&] { return QApplication::activeWindow() == app->mainWindow(); }));
    }


    void expectSpacePlaysAndTheNameStays(const char* after)
    {
        SCOPED_TRACE(after);
        // The window manager hands the activation back to the main window; offscreen, the test does.
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(StudioTest::until([&] { return QApplication::activeWindow() == app->mainWindow(); }));
        StudioTest::settle();
        ASSERT_FALSE(app->model().isPlaying);
        user::key(Qt::Key_Space);
        EXPECT_TRUE(app->model().isPlaying) << "focus: "
                                            << (QApplication::focusWidget()
                                                    ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("none"));
        StudioTest::stopAndTakeIn(app->model());
        app->model().saveNow();
        app->model().waitForWrites();
        EXPECT_EQ(app->model().doc->song.name, "Dusk");
        EXPECT_EQ(savedName(song), "Dusk");
    }
};

TEST_F(MainWindowWalk, SpacePlaysAfterEachSheetPopoverAndWindowCloses)
{
    // A popup that opened from a click on the main window, closed with Escape.
    const auto popupOpenedBy = [&](const char* name, StudioSection section) {
        return [this, name, section] {
            VornChatStore::shared().showThread();
            app->model().setSection(section);
            QWidget* opener = nullptr;
            ASSERT_TRUE(StudioTest::until([&] { return (opener = app->mainWindow()->findChild<QWidget*>(name)) && opener->isVisible(); }));
            // A chat view gives its composer the keyboard again 0.2 s after it shows: the menu is
            // opened after that, as a person's click comes.
            StudioTest::outlast(200);
            user::click(opener);
            ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() != nullptr; }));
        };
    };
    const auto popupClosed = [] {
        user::key(Qt::Key_Escape);
        ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
    };
    // A window of the studio's, come up with the keyboard, closed with `keys`.
    const auto windowOpened = [](const char* name, std::function<void()> open) {
        return [name, open] {
            open();
            QWidget* window = nullptr;
            ASSERT_TRUE(StudioTest::until([&] { return (window = topLevel(name)) != nullptr; }));
            QApplication::setActiveWindow(window);
            ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
        };
    };
    const auto windowClosedBy = [](const char* name, QKeySequence keys) {
        return [name, keys] {
            // The key closes the window as it is handled.
            user::key(keys[0].key(), keys[0].keyboardModifiers());
            ASSERT_EQ(topLevel(name), nullptr) << name << " stays open";
        };
    };
    struct Closing {
        const char* what;
        std::function<void()> open, close;
    };
    const Closing closings[] = {
        {"the export sheet, exported",
         [] { user::key(Qt::Key_E, Qt::ControlModifier); },
         [&] {
             QDialog* sheet = nullptr;
             ASSERT_TRUE(StudioTest::until([&] { return (sheet = app->mainWindow()->findChild<QDialog*>("ExportSheetDialog")) && sheet->isVisible(); }));
             user::click(sheet->findChild<QAbstractButton*>("Export"));
             ASSERT_TRUE(StudioTest::until([&] { return !app->model().busy && !app->model().exportSheet && app->model().freshExport; }))
                 << app->model().message;
         }},
        {"the export sheet, cancelled with Escape",
         [] { user::key(Qt::Key_E, Qt::ControlModifier); },
         [&] {
             ASSERT_TRUE(StudioTest::until([&] { return app->model().exportSheet && QApplication::activeWindow() != app->mainWindow(); }));
             user::key(Qt::Key_Escape);
             ASSERT_TRUE(StudioTest::until([&] { return !app->model().exportSheet; }));
         }},
        {"the track EQ popover", popupOpenedBy("TrackEQ", StudioSection::tracks), popupClosed},
        {"the model menu", popupOpenedBy("panel.vornychat.model", StudioSection::zorlo), popupClosed},
        {"the settings window, Escape", windowOpened("settings", [] { user::key(Qt::Key_Comma, Qt::ControlModifier); }),
         windowClosedBy("settings", QKeySequence(Qt::Key_Escape))},
        {"the settings window, Ctrl+W", windowOpened("settings", [&] { app->openSettings(); }),
         windowClosedBy("settings", QKeySequence(Qt::CTRL | Qt::Key_W))},
        {"the About window, Escape", windowOpened("about", [&] { app->openAbout(); }),
         windowClosedBy("about", QKeySequence(Qt::Key_Escape))},
        {"the About window, Ctrl+W", windowOpened("about", [&] { app->openAbout(); }),
         windowClosedBy("about", QKeySequence(Qt::CTRL | Qt::Key_W))},
        {"the Create-pedal window, Escape", windowOpened("create-pedal", [&] { app->openCreatePedal(); }),
         windowClosedBy("create-pedal", QKeySequence(Qt::Key_Escape))},
        {"the Create-pedal window, Ctrl+W", windowOpened("create-pedal", [&] { app->openCreatePedal(); }),
         windowClosedBy("create-pedal", QKeySequence(Qt::CTRL | Qt::Key_W))},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.what);
        app->model().setSection(StudioSection::tracks);
        StudioTest::settle();
        closing.open();
        closing.close();
        expectSpacePlaysAndTheNameStays(closing.what);
    }
}

// Alt+F, then Escape: the menu closes and the menu bar keeps the keyboard, its File title highlighted
// so that it shows where the keyboard is; Escape again hands the keyboard back to the button it came
// from, which wears its focus ring again.
TEST_F(MainWindowWalk, TheMenuBarShowsItHoldsTheKeyboardAndTheRingComesBackWhenItLeaves)
{
    app->mainWindow()->activateWindow();
    ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == main(); }));
    // A hand-drawn button reached with Tab wears the ring.
    QWidget* ringed = nullptr;
    for (int tab = 0; tab < 80 && !ringed; ++tab) {
        user::key(Qt::Key_Tab);
        ringed = Platform::ViewKit::FocusMark::markedWidget();
    }
    ASSERT_TRUE(ringed) << "Tab reached no button that wears the ring";
    QMenuBar* bar = app->mainWindow()->menuBar();
    QAction* file = bar->actions().value(0);
    ASSERT_TRUE(file);
    const QRect title = bar->actionGeometry(file);
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    // Pixels of the title in the highlight's colour (the title's ground when highlighted).
    const auto highlighted = [&] {
        const QImage image = bar->grab().toImage();
        int count = 0;
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                if (image.pixelColor(x, y) == highlight)
                    ++count;
        return count > title.width() * title.height() / 4;
    };
    EXPECT_FALSE(highlighted());

    user::key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(StudioTest::until([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
    // Offscreen, no window manager hands the activation back to the main window: the test does.
    if (QGuiApplication::focusWindow() != main()) {
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == main(); }));
    }
    StudioTest::settle();
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), file);
    EXPECT_TRUE(highlighted()) << "the menu bar holds the keyboard and shows nothing";
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), nullptr);
    StudioTest::grabBothAppearances(*app->mainWindow(), "main-window", "menu-bar-keyboard");

    user::key(Qt::Key_Escape);
    ASSERT_TRUE(StudioTest::until([&] { return !bar->hasFocus(); }));
    StudioTest::settle();
    EXPECT_FALSE(highlighted());
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), ringed) << "the ring did not come back";
}

TEST_F(MainWindowWalk, AWindowThatClosesGivesTheKeyboardBackToTheFieldItCameFrom)
{
    app->model().setSection(StudioSection::tracks);
    QLineEdit* name = nullptr;
    ASSERT_TRUE(StudioTest::until([&] { return (name = app->mainWindow()->findChild<QLineEdit*>("TrackName")) && name->isVisible(); }));
    user::click(name, QPoint(name->width() - 4, name->height() / 2));
    user::type("x");
    user::key(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(settingsClosedByEscape());
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_FALSE(name->hasSelectedText()) << "the user left no selection";
    user::type("y");
    EXPECT_EQ(name->text(), "Track 1xy");
    EXPECT_FALSE(app->model().isPlaying);
}

// Tab to the Settings button, Space opens the window, Escape closes it: the keyboard is back on the
// button, which a reader names, not on the song area around it.
TEST_F(MainWindowWalk, AWindowThatClosesGivesTheKeyboardBackToTheButtonThatOpenedIt)
{
    app->model().setSection(StudioSection::tracks);
    app->mainWindow()->activateWindow();
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::activeWindow() == app->mainWindow(); }));
    StudioTest::settle();
    QWidget* opener = nullptr;
    for (int tab = 0; tab < 150 && !opener; ++tab) {
        user::key(Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        QAccessibleInterface* face = at ? QAccessible::queryAccessibleInterface(at) : nullptr;
        if (face && face->text(QAccessible::Name) == "Settings") opener = at;
    }
    ASSERT_TRUE(opener) << "Tab reached no Settings button";
    user::key(Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(settingsClosedByEscape());
    StudioTest::settle();
    EXPECT_EQ(QApplication::focusWidget(), opener)
        << "the keyboard is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(MainWindowWalk, NoKeyClosesTheCreatePedalWindowWhileAJobRuns)
{
    app->openCreatePedal();
    QWidget* window = nullptr;
    ASSERT_TRUE(StudioTest::until([&] { return (window = topLevel("create-pedal")) != nullptr; }));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    auto* view = static_cast<CreatePedalView*>(window->layout()->itemAt(0)->widget());
    view->session().activity = CaptureSession::Activity::working("Recording run 3");
    user::key(Qt::Key_Escape);
    user::key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(topLevel("create-pedal"), window) << "the running job goes on";
    view->session().activity = CaptureSession::Activity::idle();
    user::key(Qt::Key_Escape);
    EXPECT_EQ(topLevel("create-pedal"), nullptr);
}

TEST_F(MainWindowWalk, ANameOfBlanksIsRefusedAndTheOldNameKept)
{
    auto* name = app->mainWindow()->findChild<QLineEdit*>("SongName");
    ASSERT_NE(name, nullptr);
    for (const QString& typed : {QString(" "), QString("   "), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        if (!typed.isEmpty())
            QTest::keyClicks(name, typed);
        EXPECT_EQ(app->model().doc->song.name, "Dusk");
        // Leaving the field puts the song's name back into it.
        QTest::keyClick(name, Qt::Key_Return);
        app->mainWindow()->setFocus();
        EXPECT_EQ(name->text(), "Dusk");
        app->model().saveNow();
        app->model().waitForWrites();
        EXPECT_EQ(savedName(song), "Dusk");
    }
    // A real name still goes through as typed.
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, " Night ");
    EXPECT_EQ(app->model().doc->song.name, " Night ");
}

QList<QWidget*> createPedalWindows()
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "create-pedal")
            found << window;
    return found;
}

TEST_F(MainWindowWalk, NewPedalCreatePedalOpensTheOneCreatePedalWindow)
{
    app->model().setSection(StudioSection::effects);
    StudioMenu* newPedal = nullptr;
    ASSERT_TRUE(StudioTest::until([&] { return (newPedal = app->mainWindow()->findChild<StudioMenu*>("NewPedal")) != nullptr; }));
    EXPECT_EQ(newPedal->value(), "New pedal");
    ASSERT_TRUE(createPedalWindows().isEmpty());

    // The button opens its menu and waits in it; the item is picked there with the mouse.
    const auto pick = [&] {
        bool picked = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* create = menu ? StudioTest::menuItem(*menu, QStringLiteral("Create Pedal\u2026")) : nullptr;
            if (!create) {
                if (menu)
                    menu->close();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(create).center());
            picked = true;
        });
        QTest::mouseClick(newPedal, Qt::LeftButton);
        return picked;
    };

    ASSERT_TRUE(pick());
    ASSERT_TRUE(StudioTest::until([] { return !createPedalWindows().isEmpty(); }));
    QWidget* window = createPedalWindows().front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Create pedal");

    // A second time raises the same window; none is added.
    window->lower();
    app->mainWindow()->activateWindow();
    ASSERT_TRUE(pick());
    StudioTest::settle();
    EXPECT_EQ(createPedalWindows(), QList<QWidget*>{window});
    EXPECT_TRUE(window->isVisible());
    window->close();
}

TEST_F(MainWindowWalk, TheNewSongPanelOpensInTheMusicFolderNotWhereTheStudioStarted)
{
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(StudioTest::scratch("started-here").string())));
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    app->model().newSong();
    QDir::setCurrent(started);
    ASSERT_EQ(presenter->savePanels.size(), 1);
    EXPECT_TRUE(presenter->savePanels.front().inMusicFolder);
}

// The studio's own New Song panel, on a disk where every look at the tests' folders takes 200 ms,
// opens in the music folder the desktop names (the tests' own, in user-dirs.dirs there): the window's
// thread neither reads the folders file nor looks at the folder, and no turn of it waits for them.
TEST_F(MainWindowWalk, TheNewSongPanelFindsTheMusicFolderAwayFromTheWindow)
{
    Platform::ViewKit::ScopedPresenter scoped(std::make_shared<Platform::ViewKit::WidgetPresenter>(
        Platform::ViewKit::WidgetPresenter::Choosers::ownOnly));
    const std::string slow = StudioTest::configHome().parent_path().string();
    ASSERT_LT(slow.size(), sizeof FileReadWatch::folder);
    QString shownIn;
    QElapsedTimer opened;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Platform::ViewKit::FileDialog*>(QApplication::activeModalWidget());
        if (dialog && (!dialog->folder().isEmpty() || opened.elapsed() > 20'000)) {
            shownIn = dialog->folder();
            dialog->reject();
        }
    });
    Platform::ViewKit::Testing::EventLoopTurns turns;
    ASSERT_TRUE(turns.works());
    FileReadWatch::arm(slow, true);
    opened.start();
    look.start(10);
    // As a click asks for it: within a turn of the window's loop.
    bool asked = false;
    QTimer::singleShot(0, app.get(), [&] {
        app->model().newSong();
        asked = true;
    });
    ASSERT_TRUE(StudioTest::until([&] { return asked; }));
    look.stop();
    StudioTest::settle(); // the turns in which the panel goes
    const double longest = turns.longestHeld().held;
    FileReadWatch::disarm();

    EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread looked at " << FileReadWatch::lastRead();
    EXPECT_EQ(shownIn.toStdString(), StudioTest::musicFolder().string());
    EXPECT_LT(longest, 200) << "the window held a turn for " << longest << " ms";
}

} // namespace

TEST_F(MainWindowWalk, EscapeTakesThePedalPageOffTheSectionAndStopsItsDemo)
{
    EffectsRack& rack = app->rack();
    // The host plays through the interface the studio opened for the song.
    ASSERT_TRUE(app->model().device.has_value());
    ASSERT_EQ(rack.device(), app->model().device);
    const QUuid dust = *rack.own(SpacePedals::component(SpacePedal::tape), "Dust");
    // A dry take in the host's library for the demos to cut.
    const fs::path take = rack.library() / "Blues Fuzz" / "di" / "short-c.wav";
    fs::create_directories(take.parent_path());
    const int rate = 48000;
    std::vector<float> tone(size_t(CapturePassage::shortPassage().frames(rate) + rate));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2 * 3.14159265f * 110.0f * float(i) / float(rate));
    WAVFile::write(take, {tone}, rate);

    app->model().setSection(StudioSection::tracks);
    rack.setDetails(PedalDetails::of(*rack.registry().pedal(dust), rack));
    // The page's class has no meta-object of its own: found by its name.
    const auto shownPage = [&] { return static_cast<PedalDetailsView*>(app->mainWindow()->findChild<QWidget*>("PedalDetailsView")); };
    PedalDetailsView* page = nullptr;
    ASSERT_TRUE(StudioTest::until([&] { return (page = shownPage()) && page->isVisible(); }));
    const QWidget* column = app->mainWindow()->findChild<QWidget*>("SectionColumn");
    EXPECT_EQ(page->parentWidget(), column);
    EXPECT_EQ(page->geometry(), column->rect()) << "the page covers the section";
    ASSERT_TRUE(StudioTest::until([&] { return !page->demos().cuts().empty() || page->demos().failure(); }));
    ASSERT_FALSE(page->demos().failure()) << page->demos().failure()->toStdString();
    StudioTest::settle();
    QTest::mouseClick(page->findChildren<StudioButton*>("DemoPlay").front(), Qt::LeftButton);
    ASSERT_TRUE(rack.playingDemo()) << rack.message();

    // Escape as the window system hands it over, to the main window, whatever holds the focus.
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::activeWindow() == app->mainWindow(); }));
    QTest::keyClick(main(), Qt::Key_Escape);
    EXPECT_TRUE(StudioTest::until([&] { return !rack.details(); }));
    EXPECT_FALSE(rack.playingDemo());
    EXPECT_TRUE(StudioTest::until([&] { return shownPage() == nullptr; })) << "the page is gone";
    EXPECT_EQ(app->model().shownSection(), StudioSection::tracks) << "the section under it stays";
}

// The page belongs to the FX screen it was opened from: closing the song or going to another
// section takes it away (and its demo with it), and the screen that comes is not covered.
TEST_F(MainWindowWalk, ThePedalPageClosesWithItsSongAndWhenFXIsLeft)
{
    EffectsRack& rack = app->rack();
    const QUuid dust = *rack.own(SpacePedals::component(SpacePedal::tape), "Dust");
    const auto shownPage = [&] { return app->mainWindow()->findChild<QWidget*>("PedalDetailsView"); };
    struct Case {
        const char* leaving;
        std::function<void()> leave;
        StudioSection shown;
    };
    const Case cases[] = {
        {"to Tracks", [&] { app->model().setSection(StudioSection::tracks); }, StudioSection::tracks},
        {"to Exports", [&] { app->model().setSection(StudioSection::exports); }, StudioSection::exports},
        {"by Close Song", [&] { app->model().closeSong(); }, StudioSection::songs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaving);
        if (!app->model().doc) app->model().openSong(song);
        ASSERT_TRUE(StudioTest::until([&] { return app->model().doc.has_value(); }));
        app->model().setSection(StudioSection::effects);
        ASSERT_TRUE(StudioTest::until([&] { return app->mainWindow()->findChild<QWidget*>("EffectsView") != nullptr; }));
        rack.setDetails(PedalDetails::of(*rack.registry().pedal(dust), rack));
        ASSERT_TRUE(StudioTest::until([&] { return shownPage() && shownPage()->isVisible(); }));
        c.leave();
        EXPECT_TRUE(StudioTest::until([&] { return !rack.details(); })) << "the host no longer holds the page";
        EXPECT_TRUE(StudioTest::until([&] { return shownPage() == nullptr; })) << "the page is gone";
        EXPECT_EQ(app->model().shownSection(), c.shown);
        EXPECT_FALSE(rack.playingDemo());
    }
}
