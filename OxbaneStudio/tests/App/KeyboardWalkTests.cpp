// Every control of the main window's screens reached with the keyboard alone: Tab from the window's
// home walks the screen's controls in reading order and comes back round, Shift+Tab walks the same stops
// the other way, every stop has a name a screen reader reads and wears the focus ring, and Space,
// Return and the arrows act on the control Tab reached rather than on the transport.
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/Knob.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// What a screen reader says of the widget holding the keyboard: its accessible name, else its role and
// object name marked unnamed.
QString stopName(QWidget* focus)
{
    if (!focus)
        return QStringLiteral("(none)");
    const QString name = StudioTest::nameWithoutValue(focus);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("(unnamed ") + (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                                         : focus->objectName()) + u')';
}

struct Stop {
    QWidget* widget;
    QString name;
};

struct KeyboardWalk : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        song = StudioTest::songWithATake("keyboard-walk");
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }
    void TearDown() override { StudioTest::closeStudio(app); }

    QMainWindow* window() const { return app->mainWindow(); }

    void show(StudioSection section)
    {
        app->model().setSection(section);
        StudioTest::settle();
        TextFocus::home(window())->setFocus(Qt::OtherFocusReason);
        StudioTest::settle();
    }

    // The stops Tab (or Shift+Tab) walks from the window's home until the walk comes back to its first
    // stop, at most `limit` of them.
    std::vector<Stop> walk(Qt::KeyboardModifiers modifiers = {}, int limit = 400)
    {
        std::vector<Stop> stops;
        for (int i = 0; i < limit; ++i) {
            user::key(Qt::Key_Tab, modifiers);
            QWidget* focus = QApplication::focusWidget();
            if (!stops.empty() && focus == stops.front().widget)
                break;
            stops.push_back({focus, stopName(focus)});
        }
        return stops;
    }

    static QStringList names(const std::vector<Stop>& stops)
    {
        QStringList out;
        for (const Stop& stop : stops)
            out << stop.name;
        return out;
    }

    // The walk written to the test's output, one stop a line, for the report of what Tab reaches.
    static void print(const char* screen, const std::vector<Stop>& stops)
    {
        std::cout << screen << ": " << stops.size() << " stops\n";
        for (const Stop& stop : stops)
            std::cout << "  " << stop.name.toStdString() << '\n';
    }
};

// The stops every screen of a song starts with: the side navigation, the song bar and the transport
// bar. (The tempo and the metre are locked once a take is recorded: disabled, they are no stops.)
const QStringList barStops{"Songs", "Tracks", "Mix", "Tuner", "FX", "Zorlo", "Interface", "Exports", "Settings",
                           "Song name", "Less, Count-in 2 bars", "More, Count-in 2 bars", "Key, —", "Back to bar 1", "Play", "Record", "Click",
                           "Click sound, Drums", "Click level", "Click output, Out 1–2", "Import", "Export"};

// The stops' names, but for the Interface screen's fold of quiet inputs ("No signal, 2 inputs"),
// which stands once the inputs were heard silent, sooner or later after the screen shows.
QStringList readNames(const std::vector<Stop>& stops)
{
    QStringList out;
    for (const Stop& stop : stops)
        if (!stop.name.startsWith(QStringLiteral("No signal")))
            out << stop.name;
    return out;
}

// A stop the keyboard reached shows it: a hand-drawn control wears the focus ring; Qt's own controls
// and the text fields draw their focus themselves.
bool showsItsFocus(QWidget* stop)
{
    if (TextFocus::isTextField(stop))
        return true;
    return Platform::ViewKit::FocusMark::markedWidget() == stop;
}

TEST_F(KeyboardWalk, TabAndShiftTabReachEveryControlOfEachScreenInReadingOrder)
{
    struct Screen {
        const char* name;
        StudioSection section;
        QStringList stops;
        // The stops whose ring is grabbed to a picture (the first of each name).
        QStringList pictured;
    };
    const Screen screens[] = {
        {"Tracks", StudioSection::tracks,
         barStops + QStringList{"Split", "Source, track 1", "Track name, track 1", "In 1, track 1", "Board, track 1",
                                "EQ, track 1", "Arm, track 1", "Mute, track 1", "Solo, track 1", "Pan, track 1",
                                "Room send, track 1", "Plate send, track 1", "Playback level, track 1",
                                "Timeline, track 1",
                                "Add track", "Notes", "Delete last take"},
         {"Songs", "Arm, track 1", "Pan, track 1", "Playback level, track 1", "Timeline, track 1", "Source, track 1"}},
        {"Mix", StudioSection::mix,
         barStops + QStringList{"Rides", "Export", "Pan, track 1", "Room, track 1", "Plate, track 1", "Level, track 1",
                                "Mute, track 1", "Solo, track 1", "Drum bus on", "Glue",
                                "Attack", "Release", "Low", "Mid", "High", "Gain", "Decay", "Tone", "Drift", "Mix",
                                "Level", "Decay", "Tone", "Thin", "Mix", "Level", "Master on", "Glue", "Attack",
                                "Release", "Low", "Mid", "High", "Gain", "Ceiling", "No target"},
         {"Mute, track 1", "Level, track 1", "Glue"}},
        {"Interface", StudioSection::interface,
         barStops + QStringList{"Virtual Device", "Measure empty inputs…"},
         {"Virtual Device", "Measure empty inputs…", "Click level"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        show(screen.section);
        QStringList pictured = screen.pictured;
        std::vector<Stop> forward;
        for (int i = 0; i < 400; ++i) {
            user::key(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!forward.empty() && focus == forward.front().widget)
                break;
            forward.push_back({focus, stopName(focus)});
            EXPECT_TRUE(showsItsFocus(focus)) << forward.back().name.toStdString() << " shows no focus";
            const QString& name = forward.back().name;
            if (pictured.contains(name)) {
                pictured.removeOne(name);
                QString file = QString::fromUtf8(screen.name).toLower() + u'-' + name.toLower();
                file.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
                StudioTest::grabBothAppearances(*window(), "keyboard-walk", file.toStdString());
            }
        }
        print(screen.name, forward);
        EXPECT_EQ(readNames(forward), screen.stops);
        // Shift+Tab walks the same stops the other way, from the first round to the last.
        show(screen.section);
        std::vector<Stop> backward = walk(Qt::ShiftModifier);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(readNames(backward), screen.stops);
    }
}

// Space, Return and the arrows act on the control Tab reached, not on the transport; a control the
// pointer clicked leaves Space to the transport.
TEST_F(KeyboardWalk, TheKeysActOnTheControlTabReached)
{
    show(StudioSection::tracks);
    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 100 && stopName(QApplication::focusWidget()) != name; ++i)
            user::key(Qt::Key_Tab);
        ASSERT_EQ(stopName(QApplication::focusWidget()), name);
    };
    AppModel& model = app->model();
    const auto track = [&] { return model.doc->song.tracks.front(); };

    ASSERT_NO_FATAL_FAILURE(tabTo("Arm, track 1"));
    const bool armed = track().armed;
    user::key(Qt::Key_Space);
    EXPECT_NE(track().armed, armed) << "Space arms the track";
    EXPECT_FALSE(model.isPlaying) << "and plays nothing";
    // A reader hears it as a toggle that is pressed now.
    const QAccessible::State arm = QAccessible::queryAccessibleInterface(QApplication::focusWidget())->state();
    EXPECT_TRUE(arm.checkable);
    EXPECT_EQ(bool(arm.checked), track().armed);
    user::key(Qt::Key_Tab);
    ASSERT_EQ(stopName(QApplication::focusWidget()), "Mute, track 1");
    user::key(Qt::Key_Return);
    EXPECT_TRUE(track().muted) << "Return mutes";
    EXPECT_FALSE(model.isPlaying);

    ASSERT_NO_FATAL_FAILURE(tabTo("Pan, track 1"));
    const std::int64_t playhead = model.live->playhead;
    user::key(Qt::Key_Right);
    EXPECT_GT(track().pan, 0) << "Right turns the pan knob";
    user::key(Qt::Key_Left);
    user::key(Qt::Key_Left);
    EXPECT_LT(track().pan, 0);
    EXPECT_EQ(model.live->playhead, playhead) << "the arrows leave the playhead where it is";
    ASSERT_NO_FATAL_FAILURE(tabTo("Playback level, track 1"));
    const double level = track().level;
    user::key(Qt::Key_Left);
    EXPECT_LT(track().level, level) << "Left lowers the level slider";

    // Clicked with the pointer, Solo takes the click; Space goes on playing the song.
    QWidget* solo = window()->findChild<QWidget*>("Solo");
    ASSERT_TRUE(solo);
    user::click(solo);
    EXPECT_TRUE(track().solo);
    user::key(Qt::Key_Space);
    EXPECT_TRUE(model.isPlaying) << "focus: " << StudioTest::focusName();
    StudioTest::stopAndTakeIn(model);
}

// The settings window walks its controls in reading order too, opened from the side navigation with
// the keyboard alone.
TEST_F(KeyboardWalk, TheSettingsWindowOpensAndWalksByKeyboard)
{
    show(StudioSection::tracks);
    for (int i = 0; i < 20 && stopName(QApplication::focusWidget()) != "Settings"; ++i)
        user::key(Qt::Key_Tab);
    ASSERT_EQ(stopName(QApplication::focusWidget()), "Settings");
    user::key(Qt::Key_Space);
    QWidget* settings = StudioTest::shownWindow("settings");
    ASSERT_TRUE(settings);
    StudioTest::settle();
    std::vector<Stop> stops = walk();
    print("Settings", stops);
    ASSERT_FALSE(stops.empty());
    for (const Stop& stop : stops) {
        EXPECT_FALSE(stop.name.startsWith("(unnamed")) << stop.name.toStdString();
        EXPECT_EQ(stop.widget->window(), settings);
    }
    // Reading order: the appearance comes first, the workspace key's buttons after its field.
    const QStringList read = names(stops);
    EXPECT_EQ(read.mid(0, 3), (QStringList{"System", "Light", "Dark"}));
    // A picker says what it chooses before the value its face shows.
    for (const char* picker : {"Device, Virtual Device  (2 in / 2 out)", "Buffer, 256 frames",
                               "Tracks play on, Out 1–2", "Click sound, Drums"})
        EXPECT_TRUE(read.contains(QString::fromUtf8(picker))) << picker;
    // The walk came round to its first stop, System.
    user::key(Qt::Key_Tab);
    ASSERT_EQ(stopName(QApplication::focusWidget()), "Light");
    StudioTest::grabBothAppearances(*settings, "keyboard-walk", "settings-light-chip");
    user::key(Qt::Key_Escape);
}

// The Create-pedal window's first step walks its controls too, each with a name, none outside it.
TEST_F(KeyboardWalk, TheCreatePedalWindowWalksByKeyboard)
{
    app->openCreatePedal();
    QWidget* create = StudioTest::shownWindow("create-pedal");
    ASSERT_TRUE(create);
    StudioTest::settle();
    TextFocus::home(create)->setFocus(Qt::OtherFocusReason);
    const std::vector<Stop> forward = walk();
    print("Create pedal", forward);
    ASSERT_FALSE(forward.empty());
    for (const char* picker : {"Family, Fuzz", "Paint, Black"})
        EXPECT_TRUE(names(forward).contains(QString::fromUtf8(picker))) << picker;
    for (const Stop& stop : forward) {
        EXPECT_FALSE(stop.name.startsWith("(unnamed")) << stop.name.toStdString();
        EXPECT_EQ(stop.widget->window(), create);
    }
    std::vector<Stop> backward = walk(Qt::ShiftModifier);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(names(backward), names(forward));
    user::key(Qt::Key_Escape);
}

} // namespace
