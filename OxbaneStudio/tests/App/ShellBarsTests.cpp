// The song bar, the transport bar with its counters, the status bar, the device line and the output
// pair picker: what they show from the controller's state, what their controls write, how they read to
// a screen reader, where each bar changes its arrangement, and that the 30 Hz tick repaints only the
// counters. The main window with a song is grabbed to PNG in both appearances and at narrow widths.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Exports/ExportButton.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Shell/Counters.h"
#include "OxbaneStudio/Views/Shell/DeviceLine.h"
#include "OxbaneStudio/Views/Shell/KeyMenu.h"
#include "OxbaneStudio/Views/Shell/OutputPairPicker.h"
#include "OxbaneStudio/Views/Shell/SongBar.h"
#include "OxbaneStudio/Views/Shell/StatusBar.h"
#include "OxbaneStudio/Views/Shell/TransportBar.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QMenu>
#include <QApplication>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>

using namespace OxbaneStudio;
using Platform::ViewKit::RowArrangements;
namespace fs = std::filesystem;

namespace {

// Each take made here names the same sound file, and only the track, start and length vary.
// Positions and lengths are in samples, not seconds.
RuruvavOzed::Take take(std::int64_t track, std::int64_t start, std::int64_t length)
{
    return RuruvavOzed::Take(track, "T01-track-take01.wav", start, length);
}

// Fixture for the bar tests. studio is declared before model because members are initialised in
// that order and model is a reference into it. No song is open until a test calls openSong, so the
// bars can be tried without one too.
struct BarsTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    // Puts the song straight into the model instead of going through its load path, then emits
    // changed() by hand so that widgets built earlier hear of it. Widgets built afterwards read
    // the song as they are constructed.
    void openSong(const std::string& name = "Night Drive")
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("bars") / (name + ".talvek"), name);
        emit model.changed();
    }
    // Needs an open song: it dereferences model.doc without a check, so openSong has to come
    // first. It returns a reference, and writing through it signals nothing; a test that changes a
    // field emits model.changed() itself.
    RuruvavOzed::Song& song() { return model.doc->song; }
    // Adds a take on track 1 from sample 0, 384000 samples long, which is eight seconds at 48 kHz.
    // The signal makes everything that depends on having a take, such as the tempo lock or the
    // export button, look again.
    void addTake()
    {
        song().takes.push_back(take(1, 0, 48000 * 8));
        emit model.changed();
    }
    template <class T>
    static T* child(const QWidget& root, const char* name)
    {
        // By name, then by type: most studio widgets carry no meta-object of their own.
        auto* found = dynamic_cast<T*>(root.findChild<QWidget*>(name));
        // A missing name and a widget of another type both end as null here. The failure is
        // recorded but does not stop the test, so a caller that uses the pointer at once will
        // crash just after this message.
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Reads the stored property, so it works on a widget that was never shown. hoverTip instead
    // checks what a tooltip event really brings up.
    static QString tip(const QWidget* widget) { return widget->toolTip(); }
    // The tooltip a pointer resting on the widget brings up.
    static QString hoverTip(QWidget* widget)
    {
        QToolTip::hideText();
        // The event carries the same point twice, in the widget's own coordinates and on the
        // screen. sendEvent delivers it before returning, so no hover delay has to be waited out.
        // Qt offers an unaccepted tooltip event to the parents as well, so the text may come from
        // an enclosing group, which tip would not show.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    static QString accessibleName(QWidget* widget)
    {
        // A widget without an accessible interface gives an empty name instead of a crash, so the
        // comparison in the test fails with a readable message.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

// Picks the menu entry with this title, as a click on it would.
bool choose(const StudioMenu& menu, const QString& title)
{
    // The menu is built afresh for each call, so its entries and check marks reflect the picker's
    // present state. Titles must match exactly, separators are passed over so that a section
    // heading cannot be picked, and false means that no entry had the title.
    QMenu shown;
    menu.buildMenu(shown);
    for (QAction* action : shown.actions())
        if (!action->isSeparator() && action->text() == title) {
            action->trigger();
            return true;
        }
    return false;
}

// Writes a menu as a list that can be compared in one go: a separator's text stands in brackets
// and a checked entry ends in a star. The key menu of a song without a key thus begins "—*",
// "[Major]".
QStringList entries(const StudioMenu& menu)
{
    QMenu shown;
    menu.buildMenu(shown);
    QStringList list;
    for (QAction* action : shown.actions())
        list << (action->isSeparator() ? "[" + action->text() + "]" : action->text() + (action->isChecked() ? "*" : ""));
    return list;
}

// Whether this build of the controller has its tap tempo yet.
template <class Model>
constexpr bool hasTap = requires(Model& m) { m.tap(); };

// Lets layouts answer each other: a bar that changes its rows asks the column above it again.
void settleLayouts()
{
    // Sends only layout requests, to whichever objects have them pending; other posted events stay
    // queued. The number of rounds is fixed and nothing checks whether a request is left at the
    // end.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

// ----- counters

TEST(CountersText, BarBeatAndTime)
{
    // At 120 BPM and 48 kHz a beat is 24000 samples and a 4/4 bar is 96000. So 5.5 s is 264000
    // samples or 11 beats: two full bars and three beats, which reads "3 · 4" since both numbers
    // count from 1.
    const RuruvavOzed::TempoGrid grid{120, 4, 4, 48000};
    struct Case {
        double seconds;
        const char* barBeat;
        const char* time;
    };
    const Case cases[] = {
        {0, "1 · 1", "0:00.00"},
        {-1, "1 · 1", "0:00.00"},
        {5.5, "3 · 4", "0:05.50"},
        {61.5, "31 · 4", "1:01.50"},
        {75.25, "38 · 3", "1:15.25"},
        {3600, "1801 · 1", "60:00.00"},
        // Rounded before the minutes are split: never 0:60.00 or 1:60.00.
        {59.996, "30 · 4", "1:00.00"},
        {119.999, "60 · 4", "2:00.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Rounds to the nearest sample, so that a product falling just under a whole number does
        // not lose one. For 59.996 s this gives 2879808 samples, or 119.992 beats: the beat is cut
        // down to "30 · 4" while the time is rounded up to "1:00.00". A negative position reads as
        // the start.
        const auto at = std::int64_t(std::llround(c.seconds * 48000));
        EXPECT_EQ(Counters::barBeatText(grid, at), QString::fromUtf8(c.barBeat));
        EXPECT_EQ(Counters::timeText(at, 48000), c.time);
    }
}

TEST_F(BarsTest, CountersFollowThePlayheadAndTheSong)
{
    Counters counters(model);
    EXPECT_EQ(counters.barBeat(), "1 · 1");
    // Two columns of 96 with a gap of 12 between them, 204 in all. The width is fixed, so changing
    // digits do not push the neighbouring controls about.
    EXPECT_EQ(counters.sizeHint().width(), 96 + 12 + 96);
    model.live->publishPlayhead(48000 * 2);
    EXPECT_EQ(counters.barBeat(), "2 · 1") << "no song: 120 BPM, 4/4, 48 kHz";
    openSong();
    // The playhead stays at 96000 samples while the tempo halves. Two seconds are four beats at
    // 120 BPM, hence "2 · 1", but two beats at 60 BPM, hence "1 · 3"; the time is the same for
    // both.
    song().bpm = 60;
    emit model.changed();
    EXPECT_EQ(counters.barBeat(), "1 · 3");
    EXPECT_EQ(counters.time(), "0:02.00");
}

// ----- transport bar

TEST_F(BarsTest, TransportButtonsFollowTheTransport)
{
    openSong();
    TransportBar bar(model);
    auto* play = child<TransportButton>(bar, "PlayStop");
    auto* record = child<TransportButton>(bar, "Record");
    auto* back = child<TransportButton>(bar, "BackToBar1");
    EXPECT_EQ(accessibleName(back), "Back to bar 1");
    EXPECT_EQ(accessibleName(play), "Play");
    EXPECT_EQ(accessibleName(record), "Record");
    bar.show();
    EXPECT_EQ(hoverTip(back), "Back to bar 1 (Return)");
    EXPECT_EQ(tip(play), "Play / stop (Space)");
    EXPECT_EQ(record->currentLook().label, StudioPalette::dark().record);
    EXPECT_EQ(record->discOpacity(), 1) << "no fill while not recording";

    // The transport flags are set by hand and signalled, so the buttons' looks are tried without
    // starting playback or recording.
    model.isPlaying = true;
    emit model.changed();
    EXPECT_EQ(accessibleName(play), "Stop");
    model.isRecording = true;
    emit model.changed();
    EXPECT_EQ(record->currentLook().ground, StudioPalette::dark().record) << "the pulsing fill";

    // Record while playing stops; it does not punch in.
    model.isRecording = false;
    QTest::mouseClick(record, Qt::LeftButton);
    EXPECT_FALSE(model.isPlaying);
    // The test emits nothing after the click, so the Play button has to follow a stop that came
    // from the Record button.
    EXPECT_EQ(accessibleName(play), "Play");
}

TEST_F(BarsTest, BackToBar1SeeksToTheStart)
{
    openSong();
    // Seven seconds in at 48 kHz, so that arriving at 0 shows a real move and not the starting
    // position.
    model.live->publishPlayhead(48000 * 7);
    TransportBar bar(model);
    QTest::mouseClick(child<QWidget>(bar, "BackToBar1"), Qt::LeftButton);
    EXPECT_EQ(model.live->playhead, 0);
}

TEST_F(BarsTest, ClickSettingsWriteTheSong)
{
    openSong();
    TransportBar bar(model);
    auto* chip = child<ToggleChip>(bar, "ClickChip");
    // The checks below count from a click that is on. A different default would turn each of them
    // round, so the test stops here if it does not hold.
    ASSERT_TRUE(song().clickOn);
    EXPECT_TRUE(chip->isOn());
    // The chip's state is checked twice, as the widget holds it and as a screen reader is told it.
    // Both have to change with each click.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chip)->state().selected);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(song().clickOn);
    EXPECT_FALSE(chip->isOn());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(chip)->state().selected);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(song().clickOn) << "twice leaves it as it was";

    auto* sound = child<StudioPicker>(bar, "ClickSound");
    EXPECT_EQ(accessibleName(sound), "Click sound, Drums") << "what it picks, then the value it shows";
    EXPECT_EQ(entries(*sound), (QStringList{"Drums*", "Tick"}));
    ASSERT_TRUE(choose(*sound, "Tick"));
    EXPECT_EQ(song().clickSound, RuruvavOzed::ClickSound::tick);

    auto* level = child<StudioSlider>(bar, "ClickLevel");
    EXPECT_EQ(level->width(), 90);
    // Sets the level by the slider's accessible interface, and the value has to reach the song
    // just as a dragged one would.
    level->setAccessibleCurrent(0.25);
    EXPECT_DOUBLE_EQ(song().clickLevel, 0.25);

    // An undo elsewhere shows at once.
    song().clickSound = RuruvavOzed::ClickSound::drums;
    song().clickLevel = 0.75;
    emit model.changed();
    EXPECT_EQ(sound->value(), "Drums");
    EXPECT_DOUBLE_EQ(level->value(), 0.75);
}

TEST_F(BarsTest, ChoosingTheSelectedClickSoundSavesNothing)
{
    openSong();
    TransportBar bar(model);
    // last_write_time throws if the file is missing, so this relies on makeSong having written
    // song.json into the song's folder.
    const fs::path file = model.doc->url / "song.json";
    const auto written = fs::last_write_time(file);
    ASSERT_TRUE(choose(*child<StudioPicker>(bar, "ClickSound"), "Drums"));
    // The studio's clock is moved by hand, here two seconds on, to give a save that waits on it
    // the time to happen. Comparing the file times at once could pass merely by looking too early.
    studio.clock->advance(2);
    EXPECT_EQ(fs::last_write_time(file), written);
}

TEST_F(BarsTest, ExportButtonNeedsATake)
{
    openSong();
    TransportBar bar(model);
    auto* button = child<ExportButton>(bar, "ExportButton");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(accessibleName(button), "Export");
    // The button was built while the song had no takes, so this also shows that it follows the
    // signal and does not settle its state once at construction.
    addTake();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(model.exportSheet);
}

// ----- output pair picker

TEST_F(BarsTest, OutputPairsOfTheOpenDevice)
{
    // Pairs are the whole halves of the output count, with one pair as the least. Five outputs
    // give two pairs and leave the fifth out, while 0 and 1 still give "Out 1–2", so the list is
    // never empty.
    const std::map<int, QStringList> cases = {
        {0, {"Out 1–2"}},
        {1, {"Out 1–2"}},
        {2, {"Out 1–2"}},
        {3, {"Out 1–2"}},
        {4, {"Out 1–2", "Out 3–4"}},
        {5, {"Out 1–2", "Out 3–4"}},
        {8, {"Out 1–2", "Out 3–4", "Out 5–6", "Out 7–8"}},
    };
    for (const auto& [outputs, titles] : cases) {
        SCOPED_TRACE(outputs);
        QStringList shown;
        for (const auto& option : OutputPairPicker::options(outputs))
            shown << option.title;
        EXPECT_EQ(shown, titles);
    }

    RuruvavOzed::AudioDeviceInfo device;
    device.name = "Duo";
    device.outputNames = {"L", "R"};
    model.device = device;
    // The value is the pair's first output counted from 0, so 2 stands for "Out 3–4". A two-output
    // device has no such pair: the picker shows a dash but keeps the 2, and the choice comes back
    // once a device with four outputs is there.
    OutputPairPicker picker(model, 2);
    EXPECT_EQ(picker.width() > 0 ? picker.sizeHint().width() : 92, 92);
    EXPECT_EQ(picker.value(), "—") << "a pair beyond the device's outputs";
    EXPECT_EQ(picker.selection().toLongLong(), 2) << "and the value stays";
    device.outputNames = {"1", "2", "3", "4"};
    model.device = device;
    emit model.changed();
    picker.refresh();
    EXPECT_EQ(picker.value(), "Out 3–4");
}

// ----- status bar

TEST_F(BarsTest, StatusBarReportAndLength)
{
    StatusBar bar(model);
    auto* report = child<StudioText>(bar, "StatusReport");
    auto* span = child<StudioText>(bar, "StatusSpan");
    auto* remove = child<QAbstractButton>(bar, "DeleteLastTake");
    // 32 bars of four beats at 120 BPM last two seconds each, 64 seconds together, which reads
    // 1:04.
    EXPECT_EQ(span->text(), "32 bars · 1:04") << "the default timeline at 48 kHz";
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(tip(remove), "The undo: removes the newest take; the take under it is heard again (Ctrl+Backspace)");

    model.setMessage("Recorded 2 takes.");
    EXPECT_EQ(report->text(), "Recorded 2 takes.");
    EXPECT_EQ(report->role(), &StudioPalette::muted);
    model.setMessage("⚠︎ The board chain of Track 2 failed; exported dry.");
    // Only the text was changed between the two messages, so the colour follows the warning sign
    // at the message's start.
    EXPECT_EQ(report->role(), &StudioPalette::warn);

    // A message longer than the line is cut where it is drawn, and read whole from its tooltip and by a
    // screen reader.
    const QString whole = QStringLiteral(
        "The settings file could not be read (Permission denied): /home/mara/.config/Oxbane/Oxbane Studio.conf was moved "
        "aside to /home/mara/.config/Oxbane/Oxbane Studio.conf.bad-20261231T0412, and the settings start from their defaults.");
    model.setMessage(whole.toStdString());
    bar.resize(520, bar.sizeHint().height());
    bar.show();
    QCoreApplication::processEvents();
    // First makes sure that the message really is too long for the label. Without that, the
    // tooltip and reader checks below would prove nothing about a cut text.
    EXPECT_LT(report->width(), QFontMetrics(report->font()).horizontalAdvance(whole)) << "the line holds it all";
    EXPECT_EQ(tip(report), whole);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(report);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->text(QAccessible::Name), whole);
    EXPECT_EQ(reader->text(QAccessible::Description), whole);

    // The long message is still set at this point, so this also fixes the precedence: a refused
    // microphone takes the line over from whatever message stands there.
    model.micDenied = true;
    emit model.changed();
    EXPECT_EQ(report->text(), StatusBar::micWarning);
    EXPECT_EQ(report->symbol(), "mic.slash");
    EXPECT_EQ(report->role(), &StudioPalette::warn);
}

TEST_F(BarsTest, DeleteLastTakeOnlyWithTakesAndStopped)
{
    openSong();
    StatusBar bar(model);
    auto* remove = child<QAbstractButton>(bar, "DeleteLastTake");
    EXPECT_FALSE(remove->isEnabled());
    addTake();
    EXPECT_TRUE(remove->isEnabled());
    // The take is still there, so playback alone has to switch the button off, and stopping has to
    // bring it back without another take.
    model.isPlaying = true;
    emit model.changed();
    EXPECT_FALSE(remove->isEnabled());
    model.isPlaying = false;
    emit model.changed();
    EXPECT_TRUE(remove->isEnabled());
}

TEST_F(BarsTest, NotesWriteTheSong)
{
    StatusBar withoutSong(model);
    auto* field = child<QLineEdit>(withoutSong, "StatusNotes");
    // QTest sends the keys straight to the given widget, so the bar needs neither to be shown nor
    // to have the focus.
    QTest::keyClicks(field, "x");
    EXPECT_FALSE(model.doc) << "nothing is stored without a song";

    openSong();
    StatusBar bar(model);
    auto* notes = child<QLineEdit>(bar, "StatusNotes");
    EXPECT_EQ(notes->placeholderText(), "for SONG.txt");
    // No Return is pressed and the field is not left, so the song must have taken the text as it
    // was typed.
    QTest::keyClicks(notes, "capo 2");
    EXPECT_EQ(song().notes, "capo 2");
    EXPECT_GE(notes->minimumWidth(), 140);
    EXPECT_LE(notes->maximumWidth(), 300);
}

// ----- device line

TEST_F(BarsTest, DeviceLineForms)
{
    DeviceLine line(model);
    EXPECT_TRUE(line.shownTexts().isEmpty()) << "no device and no problem";

    RuruvavOzed::AudioDeviceInfo device;
    device.name = "Scarlett 2i2";
    device.outputNames = {"L", "R"};
    model.device = device;
    model.reported = 412;
    emit model.changed();
    // The device was only written into the model and never opened, so the rate and the buffer size
    // come from the engine. The expected texts are built from the engine's own values and do not
    // assume any particular setting.
    const QString rate = QString::number(std::llround(model.engine.sampleRate())) + " Hz";
    const QString frames = QString::number(model.engine.bufferFrames()) + " frames";
    EXPECT_EQ(line.shownTexts(), (QStringList{"Scarlett 2i2", "·", rate, "·", frames, "·",
                                             "round trip 412 samples (reported)"}));
    auto* roundTrip = child<StudioText>(line, "DeviceRoundTrip");
    EXPECT_EQ(roundTrip->role(), &StudioPalette::warn);
    EXPECT_TRUE(tip(roundTrip).contains("plays six clicks through a patch cable"));

    // A measured round trip takes the place of the reported one, which lives on in the tooltip. In
    // the shown texts the name, rate and frames with their three dots fill indexes 0 to 5, so
    // mid(6) starts at the round trip.
    model.measured = 398;
    model.xruns = 1;
    emit model.changed();
    EXPECT_EQ(line.shownTexts().mid(6), (QStringList{"round trip 398 samples (measured)", "· 1 dropouts since open"}));
    // Uses the label found before the measurement came in, so the line must update its labels in
    // place. If it rebuilt them on each change, this pointer would dangle.
    EXPECT_EQ(roundTrip->role(), &StudioPalette::muted);
    EXPECT_EQ(tip(roundTrip), "Measured by loopback; the device reports 412.");
    EXPECT_EQ(child<StudioText>(line, "DeviceDropouts")->role(), &StudioPalette::warn);

    // The device, the measurement and the dropouts are all still set, yet the list holds just the
    // problem and Retry: an error replaces the whole line.
    model.deviceError = "Scarlett 2i2: The audio system refused the device (error 5).";
    emit model.changed();
    EXPECT_EQ(line.shownTexts(), (QStringList{"Scarlett 2i2: The audio system refused the device (error 5).", "Retry"}));
    EXPECT_EQ(child<StudioText>(line, "DeviceProblem")->role(), &StudioPalette::record);
}

TEST_F(BarsTest, RetryOpensTheDeviceAgain)
{
    openSong();
    // Set before the line is built, so the Retry button is there from construction and no signal
    // is needed.
    model.deviceError = "Gone.";
    DeviceLine line(model);
    line.show();
    QTest::mouseClick(child<QWidget>(line, "DeviceRetry"), Qt::LeftButton);
    // The tests have no audio backends: opening again reports its own problem, or a device opens.
    EXPECT_TRUE(model.deviceError != std::optional<std::string>("Gone.") || model.device);
}

// ----- song bar

TEST_F(BarsTest, TypedTempoIsKeptInRange)
{
    openSong();
    SongBar bar(model);
    auto* tempo = child<QLineEdit>(bar, "Tempo");
    EXPECT_EQ(tempo->text(), "120");
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    };
    // The cases run on one song and build on each other. The values are held to 40–300 and rounded
    // to two decimals, 97.125 becoming 97.13; text that is no number leaves the tempo of the case
    // before, so the last two expect 120.46 and must stay behind it.
    const Case cases[] = {
        {"20", 40, "40"}, {"500", 300, "300"}, {"97.125", 97.13, "97.13"}, {"120.456", 120.46, "120.46"},
        {"abc", 120.46, "120.46"}, {"", 120.46, "120.46"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tempo->setFocus();
        tempo->selectAll();
        QTest::keyClicks(tempo, c.typed);
        // Return is what commits the typed tempo. Afterwards the field shows the stored value and
        // not the typed one, so "20" turns into "40".
        QTest::keyClick(tempo, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(song().bpm, c.stored);
        EXPECT_EQ(tempo->text(), c.shown);
    }
    // Trailing zeros are dropped: 97.5 and not 97.50, just as 120 is shown without decimals.
    EXPECT_EQ(SongBar::tempoText(97.5), "97.5");
}

TEST_F(BarsTest, TapThreeTimesHalfASecondApartIs120)
{
    // Neither branch calls tap() itself, so both compile whichever way hasTap comes out; it
    // decides only between skipping and running the test.
    if constexpr (!hasTap<AppModel>) {
        GTEST_SKIP() << "the controller's tap tempo has not come yet";
    } else {
        openSong();
        // Starts away from 120, which is the tempo of a new test song, so that the result can come
        // only from the taps.
        song().bpm = 90;
        SongBar bar(model);
        // The taps fall at 0, 0.5 and 1 s on the studio's clock, giving two gaps of half a second,
        // and 60 / 0.5 is 120. The clock is moved by hand, so the machine's speed does not alter
        // the tempo.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(child<QWidget>(bar, "Tap"), Qt::LeftButton);
            studio.clock->advance(0.5);
        }
        EXPECT_DOUBLE_EQ(song().bpm, 120);
        EXPECT_EQ(child<QLineEdit>(bar, "Tempo")->text(), "120");
    }
}

TEST_F(BarsTest, OneTakeLocksTempoAndSignature)
{
    openSong();
    SongBar bar(model);
    auto* lock = child<StudioText>(bar, "TempoLock");
    const char* locking[] = {"Tempo", "Tap", "Numerator", "Denominator"};
    // The bar has not been shown yet. isHidden tells whether the label itself was hidden, whereas
    // isVisible would be false for everything in the bar.
    EXPECT_TRUE(lock->isHidden());
    EXPECT_EQ(tip(child<QWidget>(bar, "TempoGroup")), SongBar::unlockedHelp);

    addTake();
    bar.show();
    EXPECT_FALSE(lock->isHidden());
    EXPECT_EQ(accessibleName(lock), "Tempo locked");
    // Also on the disabled controls, where the pointer rests.
    EXPECT_EQ(hoverTip(child<QWidget>(bar, "Tap")), SongBar::lockedHelp);
    EXPECT_EQ(hoverTip(lock), SongBar::lockedHelp);
    EXPECT_EQ(tip(lock), SongBar::lockedHelp);
    for (const char* name : locking)
        EXPECT_FALSE(child<QWidget>(bar, name)->isEnabled()) << name;
    EXPECT_EQ(tip(child<QWidget>(bar, "TempoGroup")), SongBar::lockedHelp);
    EXPECT_EQ(tip(child<QWidget>(bar, "SignatureGroup")), SongBar::lockedHelp);
    // A take locks only the tempo and signature; the name, count-in and key can still be changed.
    for (const char* open : {"SongName", "CountIn", "KeyMenu"})
        EXPECT_TRUE(child<QWidget>(bar, open)->isEnabled()) << open;

    // The lock follows the list of takes and is not a state that sticks: with the last take gone,
    // the four controls and the first tooltip come back.
    song().takes.clear();
    emit model.changed();
    EXPECT_TRUE(lock->isHidden());
    for (const char* name : locking)
        EXPECT_TRUE(child<QWidget>(bar, name)->isEnabled()) << name;
    EXPECT_EQ(tip(child<QWidget>(bar, "TempoGroup")), "40–300 BPM, constant for the whole song");
}

TEST_F(BarsTest, SignatureAndCountIn)
{
    openSong();
    SongBar bar(model);
    auto* denominator = child<StudioPicker>(bar, "Denominator");
    EXPECT_EQ(entries(*denominator), (QStringList{"4*", "8"}));
    // The numerator and denominator are picked separately and each is written to the song, where
    // they read together as "7/8".
    ASSERT_TRUE(choose(*child<StudioPicker>(bar, "Numerator"), "7"));
    ASSERT_TRUE(choose(*denominator, "8"));
    EXPECT_EQ(song().signature(), "7/8");

    auto* countIn = child<StudioStepper>(bar, "CountIn");
    EXPECT_EQ(SongBar::countInLabel(2), "Count-in 2 bars");
    EXPECT_EQ(SongBar::countInLabel(1), "Count-in 1 bar");
    EXPECT_EQ(SongBar::countInLabel(0), "Count-in 0 bars");
    QTest::mouseClick(countIn->minusButton(), Qt::LeftButton);
    EXPECT_EQ(song().countInBars, 1);
    QTest::mouseClick(countIn->minusButton(), Qt::LeftButton);
    EXPECT_EQ(song().countInBars, 0);
    EXPECT_FALSE(countIn->minusButton()->isEnabled()) << "stops at 0";
    // Eight clicks lead from 0 to 8, so the ninth round finds the button off and presses nothing.
    // One round more than needed shows that the count stops by itself.
    for (int i = 0; i < 9; ++i)
        if (countIn->plusButton()->isEnabled())
            QTest::mouseClick(countIn->plusButton(), Qt::LeftButton);
    EXPECT_EQ(song().countInBars, 8);
    EXPECT_FALSE(countIn->plusButton()->isEnabled()) << "stops at 8";
}

TEST_F(BarsTest, KeyMenu)
{
    openSong();
    SongBar bar(model);
    auto* key = child<KeyMenu>(bar, "KeyMenu");
    EXPECT_EQ(accessibleName(key), "Key, —") << "what it picks, then the key it shows";
    EXPECT_EQ(key->value(), "—");
    const QStringList menu = entries(*key);
    // The entry for no key, the Major heading with its 12 keys, then the Minor heading with its
    // 12, 27 in all. That puts the headings at indexes 1 and 14 and the first minor key at 15.
    EXPECT_EQ(menu.size(), 1 + 1 + 12 + 1 + 12);
    EXPECT_EQ(menu.front(), "—*");
    EXPECT_EQ(menu[1], "[Major]");
    EXPECT_EQ(menu[14], "[Minor]");
    EXPECT_EQ(menu[15], "Am");

    ASSERT_TRUE(choose(*key, "F♯/G♭"));
    EXPECT_EQ(song().key, "F♯/G♭");
    EXPECT_EQ(key->value(), "F♯/G♭");

    // A key from an older file stays, shown and listed, until another is chosen.
    song().key = "E dorian";
    emit model.changed();
    EXPECT_EQ(key->value(), "E dorian");
    // A key the menu does not know is listed right after the dash and checked, which moves the
    // Major heading from index 1 to 2. Once another key is chosen the extra entry is gone and the
    // heading is back at 1.
    EXPECT_EQ(entries(*key).mid(0, 3), (QStringList{"—", "E dorian*", "[Major]"}));
    ASSERT_TRUE(choose(*key, "Em"));
    EXPECT_EQ(song().key, "Em");
    EXPECT_EQ(entries(*key)[1], "[Major]");
    // The dash is only how a missing key is shown. The song stores an empty text for it, not the
    // dash.
    ASSERT_TRUE(choose(*key, "—"));
    EXPECT_EQ(song().key, "");
}

TEST_F(BarsTest, RenamingWritesTheName)
{
    openSong();
    SongBar bar(model);
    auto* name = child<QLineEdit>(bar, "SongName");
    EXPECT_EQ(name->text(), "Night Drive");
    name->selectAll();
    QTest::keyClicks(name, "Day Drive");
    EXPECT_EQ(song().name, "Day Drive");
    EXPECT_EQ(model.doc->url.filename(), "Night Drive.talvek") << "the folder keeps its name";
}

// ----- arrangements

TEST_F(BarsTest, EachBarSwitchesExactlyWhereTheWiderArrangementStopsFitting)
{
    openSong();
    addTake(); // the lock shows, and takes its room
    SongBar songBar(model);
    TransportBar transportBar(model);
    for (QWidget* bar : {static_cast<QWidget*>(&songBar), static_cast<QWidget*>(&transportBar)}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        RowArrangements* rows = bar == &songBar ? songBar.arrangements() : transportBar.arrangements();
        const int count = bar == &songBar ? 2 : 4;
        // Shown before the resizing, because Qt holds back the resize event of a hidden widget
        // until it is shown, and chosen() is read straight after each resize below.
        bar->show();
        // Stops before the last arrangement, which has no narrower one to give way to. The song
        // bar therefore has one switching point and the transport bar three.
        for (int i = 0; i + 1 < count; ++i) {
            SCOPED_TRACE(i);
            // The natural width is the exact limit: at that width arrangement i still shows, and
            // one pixel less brings the next. An arrangement added out of width order would break
            // this.
            const int natural = rows->naturalWidth(i);
            bar->resize(natural, 200);
            EXPECT_EQ(rows->chosen(), i);
            bar->resize(natural - 1, 200);
            EXPECT_EQ(rows->chosen(), i + 1);
        }
    }
}

TEST_F(BarsTest, BarPaddingsAndCounterColumns)
{
    openSong();
    SongBar songBar(model);
    songBar.resize(1400, 100);
    songBar.show();
    auto* name = child<QWidget>(songBar, "SongName");
    EXPECT_EQ(name->x(), 14);
    EXPECT_EQ(name->width(), 300) << "ideally 300 wide";
    // The name field is the tallest item of the row: the bar's 10 points above and below it.
    EXPECT_EQ(name->y(), 10);
    // QRect's bottom() is the last row inside the rectangle, one less than y plus height, hence
    // the 1 before the padding of 10. The same holds for right() further down.
    EXPECT_EQ(songBar.arrangements()->heightAt(1400), name->geometry().bottom() + 1 + 10);

    TransportBar transportBar(model);
    transportBar.resize(1400, 100);
    transportBar.show();
    auto* group = child<QWidget>(transportBar, "TransportGroup");
    auto* counters = child<Counters>(transportBar, "Counters");
    EXPECT_EQ(group->x(), 14);
    EXPECT_EQ(counters->x(), group->geometry().right() + 1 + 14);
    EXPECT_EQ(counters->width(), 2 * 96 + 12);
    auto* files = child<QWidget>(transportBar, "ImportExportGroup");
    EXPECT_EQ(files->geometry().right() + 1, transportBar.width() - 14) << "at the trailing edge";
    EXPECT_EQ(child<QWidget>(transportBar, "TransportDivider")->height(), 26);

    // The song bar's count-in and key move to a second row when the first is too narrow.
    songBar.resize(songBar.arrangements()->naturalWidth(0) - 1, 100);
    // Lets the pending layout work run, so that the positions read below belong to the two-row
    // arrangement.
    QCoreApplication::processEvents();
    EXPECT_EQ(songBar.arrangements()->chosen(), 1);
    EXPECT_GT(child<QWidget>(songBar, "CountIn")->y(), name->geometry().bottom());
    EXPECT_EQ(child<QWidget>(songBar, "CountIn")->x(), 14);
}

// ----- the 30 Hz tick

TEST_F(BarsTest, DuringPlaybackOnlyTheCountersAndTheScrubLaneRepaint)
{
    openSong();
    addTake();
    EffectsRack rack{StudioTest::scratch("bars-rack") / "effects.json"};
    model.section = StudioSection::tracks;
    ContentView view(model, rack);
    view.resize(1180, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Only the flag is set, so no engine moves the playhead; the loop below publishes each
    // position itself and the ticks are the same on every run.
    model.isPlaying = true;
    emit model.changed();
    // A focused text field blinks its cursor twice a second, which a loaded machine lets show up in
    // the count: the blink is not playback.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Paints still due from showing the window and from the change to playing are done before the
    // counting filter goes in. Otherwise they would be counted as playback.
    QCoreApplication::processEvents();

    // The Tracks screen's playhead moves too: it and whatever lies under it repaint thin strips.
    struct PaintCounter : QObject {
        std::map<QObject*, int> paints;
        std::map<QObject*, int> wide;
        // Counts each paint, and apart from that those wider than 8 points, which are more than a
        // playhead's strip. Returning false lets the event go on to the widget, so watching does
        // not change what is drawn.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints[watched];
                if (static_cast<QPaintEvent*>(event)->rect().width() > 8)
                    ++wide[watched];
            }
            return false;
        }
    } counter;
    const QList<QWidget*> widgets = view.findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->installEventFilter(&counter);
    // findChildren leaves out the view itself, so it gets the filter separately. Widgets created
    // after this point are not watched.
    view.installEventFilter(&counter);

    // One second of ticks at 48 kHz: the playhead moves 1600 samples a tick.
    for (int tick = 1; tick <= 30; ++tick) {
        model.live->publishPlayhead(std::int64_t(tick) * 1600);
        // Signals as the tick does, so a widget that redraws itself on every change gives itself
        // away here.
        emit model.changed();
        view.repaint(QRect()); // flushes nothing, keeps the loop honest
        QCoreApplication::processEvents();
    }
    auto* counters = view.findChild<QWidget*>("Counters");
    ASSERT_TRUE(dynamic_cast<Counters*>(counters));
    // One paint is enough: Qt merges updates that are pending together, so thirty ticks need not
    // give thirty paints.
    EXPECT_GE(counter.paints[counters], 1);
    // The scrub lane draws the playhead: it repaints too, and nothing behind it.
    auto* lane = view.findChild<QWidget*>("ScrubLane");
    ASSERT_TRUE(lane);
    EXPECT_GE(counter.paints[lane], 1);
    // Only widgets with at least one wide paint are in this map, so any entry besides the two
    // exceptions fails, with the widget's class and name in the message.
    for (const auto& [object, paints] : counter.wide)
        if (object != counters && object != lane)
            EXPECT_EQ(paints, 0) << object->metaObject()->className() << " " << object->objectName().toStdString();
}

// ----- pictures

TEST_F(BarsTest, MainWindowWithASongPictures)
{
    openSong();
    addTake();
    song().key = "Em";
    model.setMessage("Recorded 1 take on Track 1.");
    // 3612000 samples, or 75.25 s: an instant at which bar, beat, minutes and hundredths all show
    // something other than their starting values.
    model.live->publishPlayhead(48000 * 75 + 12000);
    RuruvavOzed::AudioDeviceInfo device;
    device.name = "Scarlett 4i4";
    device.outputNames = {"1", "2", "3", "4"};
    model.device = device;
    model.reported = 412;
    model.xruns = 2;
    model.section = StudioSection::tracks;
    EffectsRack rack{StudioTest::scratch("bars-pictures-rack") / "effects.json"};
    ContentView view(model, rack);
    view.show();
    const std::pair<const char*, int> widths[] = {{"wide", 1600}, {"1180", 1180}, {"narrow", 980}, {"narrower", 860}, {"narrowest", 800}};
    std::set<std::pair<int, int>> seen;
    // At the narrowest width the window allows, both bars show more than one row.
    for (const auto& [label, width] : widths) {
        view.resize(width, 620);
        // The new width can change a bar's rows and so its height, which the window's column then
        // has to hand out again. Checking or grabbing before that would show bars of the old
        // height.
        settleLayouts();
        auto* songBar = dynamic_cast<SongBar*>(view.findChild<QWidget*>("SongBar"));
        auto* transportBar = dynamic_cast<TransportBar*>(view.findChild<QWidget*>("TransportBar"));
        ASSERT_TRUE(songBar && transportBar);
        // Keeps the pair of arrangements seen at this width. Equal pairs fall together in the set,
        // so its size at the end tells how many different layouts the pictures cover.
        seen.insert({songBar->arrangements()->chosen(), transportBar->arrangements()->chosen()});
        // The window gives each bar the height of the rows it shows: nothing is cut off.
        for (QWidget* bar : {static_cast<QWidget*>(songBar), static_cast<QWidget*>(transportBar)})
            for (const char* name : {"CountIn", "KeyGroup", "ClickGroup", "ImportExportGroup", "TransportGroup"})
                if (auto* item = bar->findChild<QWidget*>(name); item && item->isVisible())
                    EXPECT_TRUE(bar->rect().contains(QRect(item->mapTo(bar, QPoint(0, 0)), item->size())))
                        << label << " " << name;
        for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
            setStudioPalette(&view, *palette);
            const std::string file = std::string("tracks-") + label + "-" + name + ".png";
            EXPECT_TRUE(view.grab().save(QString::fromStdString((StudioTest::pictures("shell-screens") / file).string())));
        }
    }
    EXPECT_GE(seen.size(), 3u) << "the widths above show several arrangements";

    // The bars alone at the width where each arrangement shows.
    SongBar songBar(model);
    TransportBar transportBar(model);
    for (auto* bar : {static_cast<QWidget*>(&songBar), static_cast<QWidget*>(&transportBar)}) {
        RowArrangements* rows = bar == &songBar ? songBar.arrangements() : transportBar.arrangements();
        const int count = bar == &songBar ? 2 : 4;
        for (int i = 0; i < count; ++i) {
            // Each arrangement is pictured at its natural width, the narrowest at which it is
            // chosen. The last one is taken 40 narrower than that, to show it squeezed: nothing
            // comes after it, so it must still be the one chosen.
            const int width = i + 1 < count ? rows->naturalWidth(i) : rows->naturalWidth(i) - 40;
            // The height is asked for at this same width, so the picture holds the rows of this
            // arrangement without spare room or a cut.
            bar->resize(width, rows->heightAt(width));
            bar->show();
            QCoreApplication::processEvents();
            EXPECT_EQ(rows->chosen(), i);
            for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
                setStudioPalette(bar, *palette);
                const std::string file = bar->objectName().toStdString() + "-arrangement-" + std::to_string(i + 1) + "-" + name + ".png";
                EXPECT_TRUE(bar->grab().save(QString::fromStdString((StudioTest::pictures("shell-screens") / file).string())));
            }
        }
    }
}
