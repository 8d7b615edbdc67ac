// What a screen reader is told of the on/off controls and of a track's controls, in the studio itself,
// driven by the keyboard alone: each on/off control reads as a two-state control, off or on as it is
// before and after Space switches it; each control of a track's row, lane or mixer strip says whose it is,
// and a track renamed by typing renames them. (The desktop's reader walk hears the same from outside,
// through the accessibility bus, with the changes told.)
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

QString readName(QObject* object)
{
    return StudioTest::nameWithoutValue(object);
}

struct ReadingTracks : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        song = StudioTest::songWithATake("reading-tracks");
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }
    void TearDown() override { StudioTest::closeStudio(app); }

    void show(StudioSection section)
    {
        app->model().setSection(section);
        StudioTest::settle();
        TextFocus::home(app->mainWindow())->setFocus(Qt::OtherFocusReason);
        StudioTest::settle();
    }
    QAccessibleInterface* focus() const { return QAccessible::queryAccessibleInterface(QApplication::focusWidget()); }
    // Tab until the keyboard stands on the control named `name`.
    void tabTo(const QString& name)
    {
        for (int i = 0; i < 150 && readName(QApplication::focusWidget()) != name; ++i)
            user::key(Qt::Key_Tab);
        ASSERT_EQ(readName(QApplication::focusWidget()), name);
    }
    // The names of the stops one round of Tab walks.
    QStringList walk()
    {
        QStringList names;
        QWidget* first = nullptr;
        for (int i = 0; i < 400; ++i) {
            user::key(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            if (at == first)
                break;
            if (!first)
                first = at;
            names << readName(at);
        }
        return names;
    }
};

// Tab to each on/off control and press Space: before, the reader finds a checkable two-state control
// whose checked state is the control's own; after, the state switched. (That the change is told, the
// reader walk hears on the bus: offscreen, Qt tells no one.)
TEST_F(ReadingTracks, EveryOnOffControlReadsItsStateAndTellsItsChange)
{
    struct Toggle {
        const char* where;
        StudioSection section;
        QStringList opening; // controls pressed on the way (the EQ chip opens its popover)
        QString name, nameAfter;
        bool onBefore;
        bool pressedAgainStaysOn = false; // a sidebar square: its section stays shown
    };
    const Toggle toggles[] = {
        {"Tracks' Arm", StudioSection::tracks, {}, "Arm, track 1", "Arm, track 1", false},
        {"Tracks' Mute", StudioSection::tracks, {}, "Mute, track 1", "Mute, track 1", false},
        {"Tracks' Solo", StudioSection::tracks, {}, "Solo, track 1", "Solo, track 1", false},
        {"the click", StudioSection::tracks, {}, "Click", "Click", true},
        // The same track's, muted and soloed on Tracks just before.
        {"Mix's Mute", StudioSection::mix, {}, "Mute, track 1", "Mute, track 1", true},
        {"Mix's Solo", StudioSection::mix, {}, "Solo, track 1", "Solo, track 1", true},
        {"the EQ's bypass", StudioSection::tracks, {"EQ, track 1"}, "EQ on", "Bypassed", true},
        {"the sidebar's square", StudioSection::tracks, {}, "Mix", "Mix", false, true},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.where);
        show(toggle.section);
        for (const QString& opener : toggle.opening) {
            ASSERT_NO_FATAL_FAILURE(tabTo(opener));
            // The chip that opens a popover is a plain button: it switches nothing.
            EXPECT_EQ(focus()->role(), QAccessible::Button);
            EXPECT_FALSE(focus()->state().checkable);
            user::key(Qt::Key_Space);
            StudioTest::settle();
        }
        ASSERT_NO_FATAL_FAILURE(tabTo(toggle.name));
        EXPECT_EQ(focus()->role(), QAccessible::CheckBox);
        EXPECT_TRUE(focus()->state().checkable);
        EXPECT_EQ(bool(focus()->state().checked), toggle.onBefore);
        user::key(Qt::Key_Space);
        StudioTest::settle();
        QAccessibleInterface* after = focus();
        EXPECT_EQ(after->text(QAccessible::Name), toggle.nameAfter);
        EXPECT_EQ(bool(after->state().checked), !toggle.onBefore) << "Space switched it";
        // And as voice control or a switch presses it, through its toggle action, as a click does:
        // back, and on again.
        QAccessibleActionInterface* actions = after->actionInterface();
        ASSERT_NE(actions, nullptr);
        for (const bool on : {toggle.pressedAgainStaysOn ? !toggle.onBefore : toggle.onBefore, !toggle.onBefore}) {
            actions->doAction(QAccessibleActionInterface::toggleAction());
            StudioTest::settle();
            EXPECT_EQ(bool(focus()->state().checked), on) << "its toggle action did not switch it";
        }
        if (!toggle.opening.isEmpty())
            user::key(Qt::Key_Escape);
    }
}

// A second track, named Guitar by typing: every control of its row, its lane and its mixer strip says
// so under its new name.
TEST_F(ReadingTracks, EveryControlOfARowALaneAndAStripSaysItsTrack)
{
    show(StudioSection::tracks);
    ASSERT_NO_FATAL_FAILURE(tabTo("Add track"));
    user::key(Qt::Key_Space);
    StudioTest::settle();
    ASSERT_EQ(app->model().doc->song.tracks.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(tabTo("Track name, track 2"));
    user::key(Qt::Key_A, Qt::ControlModifier);
    user::type("Guitar");
    StudioTest::settle();
    ASSERT_EQ(app->model().doc->song.tracks[1].name, "Guitar");

    struct Screen {
        const char* name;
        StudioSection section;
        QStringList controls;
    };
    const Screen screens[] = {
        {"Tracks", StudioSection::tracks,
         {"Arm", "Mute", "Solo", "Pan", "Room send", "Plate send", "Playback level", "Timeline"}},
        {"Mix", StudioSection::mix, {"Pan", "Room", "Plate", "Level", "Mute", "Solo"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        show(screen.section);
        const QStringList stops = walk();
        for (const QString& control : screen.controls) {
            for (const char* track : {"track 1", "track 2 Guitar"})
                EXPECT_TRUE(stops.contains(control + QStringLiteral(", ") + track))
                    << (control + u' ' + track).toStdString();
        }
    }
}

} // namespace
