// The Mix section: the header, the strips and what they write, the ride lanes and their gestures,
// the compact layout with the lanes open; a 16-track mix grabbed to PNG in both appearances.

#include "StudioTestSupport.h"
#include "../support/ReaderEvents.h"

#include "../support/Mouse.h"
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Mix/BusStrip.h"
#include "OxbaneStudio/Views/Mix/MixView.h"
#include "OxbaneStudio/Views/Mix/ReductionMeter.h"
#include "OxbaneStudio/Views/Mix/ReturnStrip.h"
#include "OxbaneStudio/Views/Mix/RideLaneView.h"
#include "OxbaneStudio/Views/Mix/RideLanes.h"
#include "OxbaneStudio/Views/Mix/TrackStrip.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QBackingStore>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Builds the mix views over an AppModel and checks both directions: simulated clicks, drags and
// dial edits must land in the song, and changes to the song or live state must show in the views.
// Plain tests come first and check text and geometry helpers without a window; the fixture tests
// then fill a song with mixSong, hand it to the model through open, and construct the view under
// test. Song edits made directly on the model reach the views through model.changed, playhead and
// meter values through the live state. Where a test calls settle, it lets pending layout, deletion
// or paint work finish before it reads widgets or pixels.
const QString minus = QStringLiteral("\u2212");

using StudioTest::settle;
using StudioTest::shown;

void grabMix(QWidget& view, const std::string& state) { StudioTest::grabBothAppearances(view, "studio-mix", state); }

// Track i takes names[i], so mixSong can be asked for sixteen tracks at most.
const char* names[] = {"Kick", "Snare", "Hats", "Toms", "Overheads", "Bass", "Guitar L", "Guitar R",
                       "Lead", "Keys", "Pad", "Vox", "Vox Double", "Harmony", "Shaker", "FX"};

// A song of `count` tracks, each with a second of a quiet tone as its take; Bass has a level ride.
SongDocument mixSong(const std::string& folder, int count)
{
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch(folder) / "Song.talvek", "Mix");
    // Replaces the song that makeSong set up, so the track count comes from the argument alone.
    // Track ids then run from 1: index 5 is track 6, the Bass that many tests look up.
    doc.song = Song("Mix", count);
    for (int i = 0; i < count; ++i) {
        Track& t = doc.song.tracks[std::size_t(i)];
        t.name = names[i];
        // Gives pans of -0.4, 0 and 0.4 in turn, while the room amount on the next line cycles
        // through 0, 0.1, 0.2 and 0.3, so neighbouring strips differ.
        t.pan = (i % 3 - 1) * 0.4;
        t.room = 0.1 * (i % 4);
        std::vector<float> tone(48000);
        for (std::size_t n = 0; n < tone.size(); ++n)
            tone[n] = 0.2f * std::sin(2 * 3.14159265f * 110.0f * float(i + 1) * float(n) / 48000);
        // The track id keeps the file names apart; the take refers to its audio by this bare name,
        // and the file itself lies under the document's audio folder.
        const std::string file = "T" + std::to_string(t.id) + ".wav";
        WAVFile::write(doc.audioURL() / file, {tone}, 48000);
        // The take starts at sample 0 and lasts the 48000 samples just written. Takes are pushed
        // in track order, which lets a test drop a given track's take by its index.
        doc.song.takes.push_back(Take(t.id, file, 0, 48000));
    }
    // Index 5 exists from six tracks on. The ride goes from 0 dB at sample 0 to -6 dB at 96000 and
    // +3 dB at 192000, and the readout tests count on these numbers.
    if (count >= 6)
        doc.song.tracks[5].setRide(RideParam::level, {{0, 0}, {96000, -6}, {192000, 3}});
    return doc;
}

// Fixture with a fresh studio and model for each test. The model reference is bound from studio,
// so studio has to stay declared before it.
struct MixTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    // The open state of the lanes is a stored setting that outlives a view, so a test that opened
    // them would change the layout of the next one. Tests that want lanes from the start write
    // true after this and before they construct the view.
    void SetUp() override { Platform::ViewKit::SettingValue::write(MixView::ridesOpenKey, false); }
    void open(SongDocument doc)
    {
        // The document is put in place first and announced second, so that listeners reading the
        // model during the signal find the new song.
        model.doc = std::move(doc);
        emit model.changed();
    }
    // Needs an open document that has a track of this id, as both pointers are dereferenced
    // unchecked. Tests call it anew for each look, so they read the song as it is now.
    Track& track(std::int64_t id) { return *model.doc->song.track(id); }
};

// The views of a type under a root (the strips are no QObject types of their own, so qobject_cast
// cannot tell them apart).
template <class T>
std::vector<T*> allIn(QWidget& root)
{
    // findChildren searches the whole tree below the root but leaves out the root itself. The
    // result is a snapshot of plain pointers and must be fetched again once the view has rebuilt
    // its children.
    std::vector<T*> found;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

// Returns the first match, or the first of the type when no name is given, and null when nothing
// fits. Tests that go on with the pointer rely on the widget being there.
template <class T>
T* one(QWidget& root, const QString& name = {})
{
    for (T* t : allIn<T>(root))
        if (name.isEmpty() || t->objectName() == name)
            return t;
    return nullptr;
}

} // namespace

TEST(MixTexts, ReadoutsOfLevelsLoudnessReductionAndPeaks)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A gain of 0 has no finite decibel value and reads as minus infinity. A gain of 2 is 20 *
    // log10(2) = 6.02 dB, shown as +6 dB with its sign.
    EXPECT_EQ(MixText::levelText(0), minus + QStringLiteral("\u221E"));
    EXPECT_EQ(MixText::levelText(1), "0 dB");
    EXPECT_EQ(MixText::levelText(2), "+6 dB");
    // Infinite and NaN loudness both read as a dash, each figure on its own, so one missing value
    // does not blank the others. A default-made loudness shows three dashes.
    EXPECT_EQ(MixText::loudnessText({-14.2f, -15.0f, -inf}), "M " + minus + "14.2  S " + minus + "15.0  I \u2014");
    EXPECT_EQ(MixText::loudnessText({-14.2f, nan, -inf}), "M " + minus + "14.2  S \u2014  I \u2014");
    EXPECT_EQ(MixText::loudnessText({}), "M \u2014  S \u2014  I \u2014");
    EXPECT_EQ(MixText::reductionText(true, 3.24f), minus + "3.2");
    // A bus that is off reads 0 even though 3.24 dB is passed in; no minus sign is put before a
    // zero.
    EXPECT_EQ(MixText::reductionText(false, 3.24f), "0");
    EXPECT_EQ(MixText::reductionText(true, 0), "0");
    EXPECT_EQ(MixText::peakText({1.0f}), "0");
    // The loudest channel counts: 0.5 wins over 0.2 and is -6.02 dB, shown as -6. A peak of 1.05
    // is +0.42 dB and shows as +0.4. Silence and an empty list both read as minus infinity.
    EXPECT_EQ(MixText::peakText({0.2f, 0.5f}), minus + "6");
    EXPECT_EQ(MixText::peakText({1.05f, 0}), "+0.4");
    EXPECT_EQ(MixText::peakText({0, 0}), minus + QStringLiteral("\u221E"));
    EXPECT_EQ(MixText::peakText({}), minus + QStringLiteral("\u221E"));

    // The meter is full at 12 dB, so 6 dB fills half. Larger values stop at 1, and negative or NaN
    // values give 0, which keeps the painted length within the meter.
    EXPECT_DOUBLE_EQ(ReductionMeter::fraction(6), 0.5);
    EXPECT_DOUBLE_EQ(ReductionMeter::fraction(20), 1);
    EXPECT_DOUBLE_EQ(ReductionMeter::fraction(-3), 0);
    EXPECT_DOUBLE_EQ(ReductionMeter::fraction(nan), 0);
}

TEST(ReturnKnobs, MissingKnobsRestAndAWriteCompletesTheList)
{
    // One row per stored length: none, too few and too many. In the first, writing 9 to knob 1 of
    // an empty room list fills the rest from the resting values and gives 5, 9, 3, 10. In the
    // last, the fifth stored value has to survive the write.
    struct Case {
        ReturnKind kind;
        std::vector<double> stored;
        int knob;
        std::vector<double> written;
    };
    for (const Case& c : {Case{ReturnKind::room, {}, 1, {5, 9, 3, 10}},
                          Case{ReturnKind::plate, {1, 2}, 0, {8, 2, 4, 10}},
                          Case{ReturnKind::room, {1, 2, 3, 4, 5}, 2, {1, 2, 8, 4, 5}}}) {
        const ReturnBus bus(c.kind, 1, c.stored);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(ReturnStrip::knob(bus, i),
                             std::size_t(i) < c.stored.size() ? c.stored[std::size_t(i)]
                                                              : ReturnBus::restingKnobs(c.kind)[std::size_t(i)]);
        // The value to write is taken from the expected list itself, so a row cannot contradict
        // itself about what was turned.
        const double v = c.written[std::size_t(c.knob)];
        EXPECT_EQ(ReturnStrip::withKnob(bus, c.knob, v).knobs, c.written);
    }
}

TEST(RideLaneGeometry, PositionsValuesHitsAndBarLines)
{
    // The lane keeps 6 points free on each side: 212 wide leaves 200 for 48000 samples, and 56
    // high leaves 44 for the 36 dB from +12 down to -24. So x = 106 is (106 - 6) / 200 of the
    // length, sample 24000, and places outside the lane clamp to its ends.
    RideLaneGeometry g{212, 56, 48000, RideParam::level};
    EXPECT_DOUBLE_EQ(g.x(0), 6);
    EXPECT_DOUBLE_EQ(g.x(48000), 206);
    EXPECT_EQ(g.sample(106), 24000);
    EXPECT_EQ(g.sample(-50), 0);
    EXPECT_EQ(g.sample(500), 48000);
    EXPECT_DOUBLE_EQ(g.y(12), 6);
    EXPECT_DOUBLE_EQ(g.y(-24), 50);
    EXPECT_DOUBLE_EQ(g.y(40), 6) << "values past the range are drawn at its edge";
    EXPECT_DOUBLE_EQ(g.value(6), 12);
    EXPECT_DOUBLE_EQ(g.value(-10), 12);
    EXPECT_DOUBLE_EQ(g.value(90), -24);
    // 14.3 of 44 points down is 11.7 dB below +12, hence 0.3 dB; the tolerance leaves room for the
    // rounding to tenths.
    EXPECT_NEAR(g.value(20.3), 12 - 36 * (14.3 / 44), 0.05);
    EXPECT_DOUBLE_EQ(g.value(20.3) * 10, std::round(g.value(20.3) * 10)) << "level lands on 0.1 dB";
    g.param = RideParam::pan;
    // Pan is symmetric, so the middle height of 28 is the centre. Pan lands on hundredths where
    // level lands on tenths.
    EXPECT_DOUBLE_EQ(g.value(28), 0);
    EXPECT_DOUBLE_EQ(g.value(17.1) * 100, std::round(g.value(17.1) * 100));

    // The nearer point within 7 points; the earlier on a tie; none beyond.
    g.param = RideParam::level;
    // At 200 points for 48000 samples these two lie at x = 6 and x = 16. From x = 13 they are 7
    // and 3 away, so the second wins; from 11 both are 5 away, which is the tie. The last probe is
    // 7.5 below and reaches neither.
    const RidePoints points{{0, 0}, {2400, 0}};
    EXPECT_EQ(g.pointAt(points, {6, g.y(0)}), std::optional<std::size_t>(0));
    EXPECT_EQ(g.pointAt(points, {13, g.y(0)}), std::optional<std::size_t>(1));
    EXPECT_EQ(g.pointAt(points, {11, g.y(0)}), std::optional<std::size_t>(0));
    EXPECT_EQ(g.pointAt(points, {6, g.y(0) + 7.5}), std::nullopt);

    // A lane too small divides by at least one.
    const RideLaneGeometry tiny{4, 4, 0, RideParam::room};
    EXPECT_EQ(tiny.sample(100), 1);
    EXPECT_DOUBLE_EQ(tiny.value(0), 1);

    // The limits are inclusive: bars 24 points wide or more each get a line, from 8 up to 24 every
    // fourth does, and below 8 every eighth.
    EXPECT_EQ(RideLaneGeometry::barLineStep(24), 1);
    EXPECT_EQ(RideLaneGeometry::barLineStep(23.9), 4);
    EXPECT_EQ(RideLaneGeometry::barLineStep(8), 4);
    EXPECT_EQ(RideLaneGeometry::barLineStep(7.9), 8);
}

TEST(RideReadout, NoRideOnePointAndThePlayingMark)
{
    // An empty ride reads the same while playing: without points there is no value for the mark to
    // stand beside.
    EXPECT_EQ(RideLanes::readout({}, RideParam::level, 0, true), "no ride");
    EXPECT_EQ(RideLanes::readout({{0, -3.54}}, RideParam::level, 0, false), minus + "3.5 dB \u00B7 1 point");
    // Halfway from 0 to 1 the value is 0.5, shown as R 50. In the next check the position 200 lies
    // after the last point at 100, so that point's 0.5 holds.
    EXPECT_EQ(RideLanes::readout({{0, 0}, {100, 1}}, RideParam::pan, 50, true), "\u25B8 R 50 \u00B7 2 points");
    EXPECT_EQ(RideLanes::readout({{0, 0}, {100, 0.5}}, RideParam::room, 200, false), "50% \u00B7 2 points");
}

TEST_F(MixTest, WithoutASongThePlaceholderMixShows)
{
    MixView view(model);
    shown(view, {1400, 700});
    EXPECT_EQ(allIn<TrackStrip>(view).size(), 1u);
    EXPECT_EQ(allIn<ReturnStrip>(view).size(), 2u);
    EXPECT_EQ(allIn<DrumBusStrip>(view).size(), 1u);
    EXPECT_EQ(allIn<MasterStrip>(view).size(), 1u);
    EXPECT_EQ(view.masterSummary()->text(), "Master off");
    EXPECT_EQ(view.rideToggle()->text(), "Rides");
    // isVisibleTo asks about the switch relative to the view, so the answer does not depend on the
    // window's own state.
    EXPECT_FALSE(view.ridesSwitch()->isVisibleTo(&view));
    auto* master = one<MasterStrip>(view);
    EXPECT_FALSE(master->matchButton()->isEnabled());
    // The click goes to a chip on a strip without a song behind it; the binding read afterwards
    // must still give the resting master.
    master->onChip()->click();
    EXPECT_FALSE(model.masterBinding().get().on) << "no song: the strip changes nothing";
    auto* drums = one<DrumBusStrip>(view);
    EXPECT_EQ(drums->trackList()->text(), "No track has a drum role \u2014 set one on its row.");
    EXPECT_EQ(drums->bottomLine()->text(), "Off");
}

TEST_F(MixTest, HeaderFollowsRidesAndTheMasterAndTheSwitchIsAnUndoStep)
{
    // With six tracks mixSong adds its one ride, the 1 that the toggle counts.
    open(mixSong("header", 6));
    MixView view(model);
    shown(view, {1400, 700});
    EXPECT_EQ(view.rideToggle()->text(), "Rides \u00B7 1");
    EXPECT_TRUE(view.ridesSwitch()->isVisibleTo(&view));
    EXPECT_EQ(view.ridesSwitch()->text(), "On");

    view.ridesSwitch()->click();
    EXPECT_FALSE(model.doc->song.ridesOn);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Rides Off"));
    settle();
    EXPECT_EQ(view.ridesSwitch()->text(), "Off");
    EXPECT_FALSE(view.ridesSwitch()->isOn());

    // These edits go straight into the song and bypass the views' own write paths, so the header
    // learns of them through the signal alone.
    model.doc->song.master = Master::defaultMaster();
    model.doc->song.master->on = true;
    model.doc->song.master->glue = 4;
    emit model.changed();
    EXPECT_EQ(view.masterSummary()->text(), "Master: Glue 4 \u00B7 Ceiling " + minus + "1.0 dBTP");

    // A song without tracks shows the row from the drum bus on.
    model.doc->song.tracks.clear();
    model.doc->song.takes.clear();
    emit model.changed();
    settle();
    EXPECT_TRUE(allIn<TrackStrip>(view).empty());
    EXPECT_EQ(allIn<ReturnStrip>(view).size(), 2u);
}

TEST_F(MixTest, TheLanesOpenFromTheToggleAndShortAreasScroll)
{
    open(mixSong("compact", 4));
    MixView view(model);
    shown(view, {1200, 900});
    EXPECT_FALSE(view.lanes());
    view.rideToggle()->click();
    settle();
    // The toggle stores its state as well as opening the lanes, so a view made later opens the
    // same way.
    EXPECT_TRUE(Platform::ViewKit::SettingValue::read(MixView::ridesOpenKey).toBool());
    ASSERT_TRUE(view.lanes());
    EXPECT_TRUE(view.rideToggle()->isOn());

    struct Case {
        int area;
        bool compact;
        int strips, lanes;
    };
    // What the view needs above the strip area. Adding it to a wanted area height gives the window
    // height, and the ASSERT in the loop confirms that the area really came out as asked.
    const int header = view.height() - view.area()->height();
    // The layout turns compact below 620. There the strips and lanes have fixed heights of 330 and
    // 200; from 620 on the lanes get 220 and the strips the rest less one point, so 620 - 221 =
    // 399.
    for (const Case c : {Case{619, true, 330, 200}, Case{620, false, 620 - 221, 220}, Case{900, false, 900 - 221, 220}}) {
        view.resize(1200, header + c.area);
        settle();
        ASSERT_EQ(view.area()->height(), c.area);
        EXPECT_EQ(view.compact(), c.compact) << c.area;
        EXPECT_EQ(view.stripScroll()->height(), c.strips) << c.area;
        EXPECT_EQ(view.lanes()->height(), c.lanes) << c.area;
    }
    view.rideToggle()->click();
    settle();
    EXPECT_FALSE(view.lanes());
    view.resize(1200, header + 300);
    settle();
    EXPECT_FALSE(view.compact()) << "with the lanes closed the strips take whatever height there is";
    EXPECT_EQ(view.stripScroll()->height(), 300);
}

TEST_F(MixTest, TrackStripWritesWithoutUndoAndShowsTheRidesShadow)
{
    open(mixSong("strip", 6));
    // Emptied before the view is built. The accessible name is the track name followed by "
    // strip", so the leading space remains.
    track(2).name = "";
    MixView view(model);
    shown(view, {1400, 700});
    auto* snare = one<TrackStrip>(view, "TrackStrip2");
    auto* bass = one<TrackStrip>(view, "TrackStrip6");
    ASSERT_TRUE(snare && bass);
    EXPECT_EQ(snare->track().name, "");
    EXPECT_EQ(snare->accessibleName(), " strip");

    one<ToggleChip>(*snare, "Mute")->click();
    EXPECT_TRUE(track(2).muted);
    EXPECT_EQ(model.lastTouched, std::optional<std::int64_t>(2));
    // Muting takes effect in the song at once but leaves no undo entry; touching the strip also
    // makes it the last touched track.
    EXPECT_TRUE(model.history.undos.empty());

    // Level readouts: unity, silence, and the ride's level while it plays.
    EXPECT_EQ(bass->readoutText()->text(), "0 dB");
    track(6).level = 0;
    emit model.changed();
    EXPECT_EQ(bass->readoutText()->text(), minus + QStringLiteral("\u221E"));
    track(6).level = 1;
    model.isPlaying = true;
    // Sits exactly on the ride's second point, so the expected -6 dB needs no interpolation. The
    // mark and the accent colour tell a ride value from a fader value.
    model.live->playhead = 96000;
    emit model.changed();
    EXPECT_EQ(bass->readoutText()->text(), "\u25B8 " + minus + "6 dB");
    EXPECT_EQ(bass->readoutText()->role(), &StudioPalette::accent);
    model.live->publishPlayhead(400000);
    EXPECT_EQ(bass->readoutText()->text(), "\u25B8 +3 dB") << "after the last point, its value";
    // Playback goes on, yet with rides switched off the readout falls back to the fader's own
    // level and muted colour.
    model.doc->song.ridesOn = false;
    emit model.changed();
    EXPECT_EQ(bass->readoutText()->text(), "0 dB");
    EXPECT_EQ(bass->readoutText()->role(), &StudioPalette::muted);

    // Meters follow the tick; a list too short leaves the meter empty.
    model.live->publish(&LiveState::meters, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    EXPECT_FLOAT_EQ(bass->meter()->level(), 0.6f);
    model.live->publish(&LiveState::meters, std::vector<float>{0.1f});
    EXPECT_FLOAT_EQ(bass->meter()->level(), 0);
}

TEST_F(MixTest, AltDragOnAFaderWhilePlayingWritesOneRidePass)
{
    open(mixSong("altdrag", 6));
    model.engine.prepareHeadless(48000);
    MixView view(model);
    shown(view, {1400, 700});
    auto* bass = one<TrackStrip>(view, "TrackStrip6");
    // Clears the ride from mixSong, so the points counted below come from the pass alone.
    track(6).setRide(RideParam::level, {});
    model.isPlaying = true;
    StudioFader* fader = bass->fader();
    const QPointF middle(12, fader->height() / 2.0);
    // A beat is 24000 samples in this song. The point is written at the start of the beat under
    // the playhead: 24500 gives 24000, and 72010 gives 72000.
    model.live->playhead = 24000 + 500; // in the second beat
    mouse::press(fader, middle, Qt::AltModifier);
    mouse::move(fader, middle + QPointF(0, -20), Qt::AltModifier);
    model.live->playhead = 3 * 24000 + 10; // the fourth beat
    mouse::move(fader, middle + QPointF(0, 20), Qt::AltModifier);
    mouse::release(fader, middle + QPointF(0, 20), Qt::AltModifier);
    const RidePoints& ride = track(6).ride(RideParam::level);
    ASSERT_EQ(ride.size(), 3u);
    // The pass began in the second beat, yet a point at sample 0 stands before it, which makes
    // three points out of two moves.
    EXPECT_EQ(ride[0].sample, 0);
    EXPECT_EQ(ride[1].sample, 24000);
    EXPECT_EQ(ride[2].sample, 72000);
    EXPECT_GT(ride[1].value, 0);
    EXPECT_LT(ride[2].value, 0);
    EXPECT_DOUBLE_EQ(track(6).level, 1) << "a ride leaves the fader level";
    // Both moves belong to one pass, which is closed at the release; a pass left open would draw
    // the next drag into the same undo step.
    EXPECT_EQ(model.history.undos.size(), 1u);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Ride: Bass level"));
    EXPECT_FALSE(model.ridePass);

    // The next pass is a step of its own.
    mouse::press(fader, middle, Qt::AltModifier);
    mouse::move(fader, middle + QPointF(0, -5), Qt::AltModifier);
    mouse::release(fader, middle + QPointF(0, -5), Qt::AltModifier);
    EXPECT_EQ(model.history.undos.size(), 2u);
}

TEST_F(MixTest, BusStripsWriteTheirSettingsAndTheTargetTurnsTheMasterOn)
{
    SongDocument doc = mixSong("buses", 6);
    // Without takes there is nothing to measure, which keeps the match button disabled even after
    // a target is picked.
    doc.song.takes.clear();
    open(std::move(doc));
    MixView view(model);
    shown(view, {1600, 700});
    auto* master = one<MasterStrip>(view);
    auto* drums = one<DrumBusStrip>(view);
    EXPECT_EQ(master->matchButton()->text(), "Match");
    EXPECT_EQ(master->matchButton()->toolTip(), "Choose a target first");

    // Calls the picker's signal directly, as a choice in the menu would. Choosing a target also
    // switches the master on, and clearing it further down leaves the master on.
    master->targetPicker()->selectionEdited(QStringLiteral("spotify"));
    EXPECT_TRUE(model.doc->song.masterBus().on);
    EXPECT_EQ(master->onChip()->text(), "On");
    EXPECT_EQ(master->matchButton()->text(), "Match to Spotify");
    EXPECT_FALSE(master->matchButton()->isEnabled()) << "no takes";
    EXPECT_TRUE(master->matchButton()->toolTip().startsWith("Set the gain so the mix lands at Spotify"));
    master->targetPicker()->selectionEdited(QString());
    EXPECT_FALSE(model.doc->song.masterBus().target);
    EXPECT_TRUE(model.doc->song.masterBus().on);
    EXPECT_EQ(master->dial("Ceiling")->accessibleValueText(), minus + "1.0 dBTP");
    EXPECT_EQ(master->dial("Gain")->accessibleValueText(), "0 dB");

    // Off: the knobs dim and the reduction reads 0 whatever the engine says.
    model.live->publish(&LiveState::drumBusReduction, 4.0f);
    EXPECT_EQ(drums->reductionText()->text(), "0");
    EXPECT_FLOAT_EQ(drums->reductionMeter()->db(), 0);
    EXPECT_EQ(drums->trackList()->text(), "Kick \u00B7 Snare \u00B7 Hats \u00B7 Toms \u00B7 Overheads");
    // The reduction of 4 was published while the bus was off. Turning it on shows that value at
    // once, with no new tick, so the strip has to read the live state again on a switch.
    drums->onChip()->click();
    EXPECT_TRUE(model.doc->song.drumBus().on);
    EXPECT_EQ(drums->reductionText()->text(), minus + "4.0");
    EXPECT_EQ(drums->bottomLine()->text(), "at rest");
    emit drums->dial("Glue")->valueEdited(2.5);
    emit drums->dial("Gain")->valueEdited(-1);
    EXPECT_EQ(drums->bottomLine()->text(), "Glue 2.5 \u00B7 Gain " + minus + "1 dB");
    EXPECT_TRUE(model.history.undos.empty());

    // A track whose role is set away from the drums leaves the list.
    model.setRole(1, TrackRole::bass);
    EXPECT_EQ(drums->trackList()->text(), "Snare \u00B7 Hats \u00B7 Toms \u00B7 Overheads");

    // One value for two channels: the left meter takes it, the right stays at 0, and the peak
    // comes from what is there.
    model.live->publish(&LiveState::masterMeters, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(master->meters()->left()->level(), 0.5f);
    EXPECT_FLOAT_EQ(master->meters()->right()->level(), 0);
    EXPECT_EQ(master->peakText()->text(), minus + "6");
}

TEST_F(MixTest, ReturnStripsStoreAllFourKnobs)
{
    open(mixSong("returns", 2));
    MixView view(model);
    shown(view, {1200, 700});
    auto* room = one<ReturnStrip>(view, "ReturnStripRoom");
    ASSERT_TRUE(room);
    // The song starts without stored returns. The first write creates them and stores all four
    // values, the untouched three at their resting 5, 3 and 10.
    EXPECT_FALSE(model.doc->song.returns);
    emit room->knobDial(1)->valueEdited(6.5);
    EXPECT_EQ(model.doc->song.returnBus(ReturnKind::room).knobs, (std::vector<double>{5, 6.5, 3, 10}));
    QTest::mouseDClick(room->knobDial(3), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model.doc->song.returnBus(ReturnKind::room).knobs[3], 10);
    EXPECT_TRUE(model.history.undos.empty());
}

TEST_F(MixTest, LaneGesturesAreOneUndoStepEach)
{
    open(mixSong("lanes", 6));
    model.doc->song.tracks[5].setRide(RideParam::level, {});
    // Must precede the view, which reads the setting as it is built.
    Platform::ViewKit::SettingValue::write(MixView::ridesOpenKey, true);
    MixView view(model);
    shown(view, {1200, 900});
    ASSERT_TRUE(view.lanes());
    RideLaneView* lane = view.lanes()->lane(6);
    ASSERT_TRUE(lane);
    // A copy taken once to turn samples and values into mouse positions. It holds as long as the
    // lane keeps its size and the song its length.
    const RideLaneGeometry g = lane->geometry();
    // Returns the list by value, so each call reads the current ride and the result does not
    // change with later gestures.
    auto ride = [&] { return track(6).ride(RideParam::level); };
    const TempoGrid grid = model.doc->song.grid();

    // A click adds a point at the release.
    const QPointF at(g.x(grid.barStart(2) + 1000), g.y(0));
    mouse::press(lane, at);
    mouse::release(lane, at + QPointF(2, 0));
    ASSERT_EQ(ride().size(), 1u);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Ride: Bass level"));
    EXPECT_EQ(model.history.undos.size(), 1u);

    // A drag with Alt moves it onto the nearer bar start.
    const QPointF from(g.x(ride()[0].sample), g.y(ride()[0].value));
    mouse::press(lane, from, Qt::AltModifier);
    // Aims 3 points to the right of the bar line; the exact bar start expected below shows that
    // the snap did its work. The height is free and gives 6 dB.
    mouse::move(lane, QPointF(g.x(grid.barStart(4)) + 3, g.y(6)), Qt::AltModifier);
    mouse::release(lane, QPointF(g.x(grid.barStart(4)) + 3, g.y(6)), Qt::AltModifier);
    ASSERT_EQ(ride().size(), 1u);
    EXPECT_EQ(ride()[0].sample, grid.barStart(4));
    EXPECT_DOUBLE_EQ(ride()[0].value, 6);
    EXPECT_EQ(model.history.undos.size(), 2u);

    // A second point, then a span over both and Backspace clears them in one step.
    const QPointF second(g.x(grid.barStart(6)), g.y(-12));
    mouse::press(lane, second);
    mouse::release(lane, second);
    ASSERT_EQ(ride().size(), 2u);
    // Starts at bar 3, where no point lies, so the drag selects instead of moving. It runs to bar
    // 7 and so covers the points at bars 4 and 6.
    mouse::drag(lane, QPointF(g.x(grid.barStart(3)), 30), QPointF(g.x(grid.barStart(7)) - g.x(grid.barStart(3)), 0));
    EXPECT_TRUE(lane->span());
    EXPECT_EQ(model.history.undos.size(), 3u) << "selecting is no step";
    QTest::keyClick(lane, Qt::Key_Backspace);
    EXPECT_TRUE(ride().empty());
    EXPECT_FALSE(track(6).rides) << "a track whose four lists are empty has no rides";
    // Adding, moving, adding again and clearing make four steps; the two removed points share one.
    EXPECT_EQ(model.history.undos.size(), 4u);

    // Backspace without points in the span goes on; Escape clears the span.
    mouse::drag(lane, QPointF(g.x(grid.barStart(1)), 30), QPointF(40, 0));
    QTest::keyClick(lane, Qt::Key_Backspace);
    EXPECT_TRUE(lane->span());
    QTest::keyClick(lane, Qt::Key_Escape);
    EXPECT_FALSE(lane->span());

    // A double-click on a point removes it.
    mouse::press(lane, second);
    mouse::release(lane, second);
    ASSERT_EQ(ride().size(), 1u);
    const std::size_t before = model.history.undos.size();
    const QPointF point(g.x(ride()[0].sample), g.y(ride()[0].value));
    // Follows the order in which Qt delivers a double-click: press, release, double-click,
    // release. The first click is therefore handled fully before the removal, and one undo brings
    // the point back.
    mouse::press(lane, point);
    mouse::release(lane, point);
    mouse::send(lane, QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
    mouse::release(lane, point);
    EXPECT_TRUE(ride().empty());
    EXPECT_EQ(model.history.undos.size(), before + 2) << "the first click and the double-click";
    model.undo();
    EXPECT_EQ(ride().size(), 1u);

    // The lane shows another parameter when picked.
    view.lanes()->picker(6)->selectionEdited(int(RideParam::pan));
    settle();
    EXPECT_EQ(view.lanes()->param(6), RideParam::pan);
    // The lane is looked up again after settle instead of reusing the earlier pointer, which may
    // not have outlived the change of parameter.
    EXPECT_EQ(view.lanes()->lane(6)->accessibleName(), "Bass pan ride");
    EXPECT_EQ(view.lanes()->readoutText(6)->text(), "no ride");
}

TEST_F(MixTest, LanesListOnlyTracksWithSoundAndSpanEightBarsAtLeast)
{
    SongDocument doc = mixSong("lanelist", 3);
    // Takes lie in track order, so this drops the one of track 2, which then gets no lane.
    doc.song.takes.erase(doc.song.takes.begin() + 1);
    open(std::move(doc));
    RideLanes lanes(model, *model.live);
    shown(lanes, {900, 300});
    EXPECT_TRUE(lanes.lane(1) && lanes.lane(3));
    EXPECT_FALSE(lanes.lane(2));
    // Bars count from 0, so barStart(8) is the end of the eighth bar. The takes last one second,
    // far less than that, so the minimum applies.
    EXPECT_EQ(lanes.lane(1)->geometry().length, model.doc->song.grid().barStart(8));

    model.doc->song.takes.clear();
    emit model.changed();
    settle();
    EXPECT_FALSE(lanes.lane(1));
    EXPECT_TRUE(lanes.findChild<QWidget*>("RideLanesEmpty")->isVisibleTo(&lanes));
}

// A song playing under the open ride lanes: every frame refreshes each lane, its name among it, and a
// reader listening is told nothing of a lane whose name stayed as it was, nor of any other set that
// changes nothing, whichever way it is set; a set that changes something is told once.
TEST_F(MixTest, ASetThatChangesNothingIsNotToldToAReader)
{
    open(mixSong("told", 6));
    Platform::ViewKit::SettingValue::write(MixView::ridesOpenKey, true);
    MixView view(model);
    shown(view, {1400, 900});
    ASSERT_TRUE(view.lanes());
    RideLaneView* lane = view.lanes()->lane(6);
    auto* strip = one<TrackStrip>(view, "TrackStrip6");
    ASSERT_TRUE(lane && strip);
    // Set up after the view is shown, so it does not record what building the widgets tells.
    reader::Events heard;
    model.isPlaying = true;
    // The first refresh a reader hears tells it the lane's name; the frames after it change nothing.
    model.live->publishPlayhead(0);
    settle();
    heard.clear();
    // Steps of 1600 samples make 30 frames a second at 48000. Over this second the ride falls from
    // 0 to -3 dB, so the lane has something new to show while its name stays the same.
    for (int frame = 1; frame <= 30; ++frame)
        model.live->publishPlayhead(std::int64_t(frame) * 1600);
    settle();
    EXPECT_EQ(heard.of(lane, QAccessible::NameChanged).size(), 0u)
        << "the lane's unchanged name \"" << lane->accessibleName().toStdString() << "\" was told at frames";

    // One way of setting something: the object it is heard on, the event expected, and the call.
    // The closures hold references to this test's locals and must not outlive it.
    struct Set {
        const char* what;
        QObject* object;
        QAccessible::Event type;
        std::function<void(const QString&)> set;
    };
    StudioFader* fader = strip->fader();
    const std::vector<Set> sets = {
        {"a widget's name", strip, QAccessible::NameChanged, [&](const QString& v) { strip->setAccessibleName(v); }},
        {"a widget's description", strip, QAccessible::DescriptionChanged,
         [&](const QString& v) { strip->setAccessibleDescription(v); }},
        {"a name told again", strip, QAccessible::NameChanged,
         [&](const QString& v) {
             strip->setAccessibleName(v);
             // The setter has already told of a change, so this second notice has to be swallowed:
             // a new name is heard once, not twice.
             Platform::ViewKit::AccessibleControl::renamed(strip);
         }},
        {"a slider's value", fader, QAccessible::NameChanged,
         [&](const QString& v) {
             // Maps the two test words to two positions, so the same loop can drive a slider. A
             // change of value is listened for as a name change here.
             fader->setValue(v == "a" ? 0.5 : 1.0);
             Platform::ViewKit::AccessibleControl::valueChanged(fader);
         }},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.what);
        // Brings the object to a known state whatever an earlier row left, as several rows share
        // the strip. Anything told by this first set is cleared away before the counting starts.
        set.set(QStringLiteral("a"));
        heard.clear();
        set.set(QStringLiteral("a"));
        set.set(QStringLiteral("a"));
        EXPECT_EQ(heard.of(set.object, set.type).size(), 0u) << "a set to what it was was told";
        set.set(QStringLiteral("b"));
        EXPECT_EQ(heard.of(set.object, set.type).size(), 1u) << "a change was told other than once";
    }
}

TEST_F(MixTest, SixteenTrackMixPictures)
{
    SongDocument doc = mixSong("pictures", 16);
    doc.song.tracks[7].muted = true;
    doc.song.tracks[11].solo = true;
    doc.song.master = Master::defaultMaster();
    doc.song.master->on = true;
    doc.song.master->glue = 3;
    doc.song.master->target = "spotify";
    doc.song.drums = Master::defaultDrumBus();
    doc.song.drums->on = true;
    doc.song.drums->glue = 2.5;
    doc.song.tracks[11].setRide(RideParam::pan, {{0, -0.5}, {100000, 0.5}});
    open(std::move(doc));
    // Selects Bass, so the pictures include a strip with the selected look.
    model.lastTouched = 6;
    Platform::ViewKit::SettingValue::write(MixView::ridesOpenKey, true);
    std::vector<float> meters;
    for (int i = 0; i < 16; ++i)
        meters.push_back(0.05f + 0.06f * float(i));
    // Plain assignments suffice, since the view is built afterwards and reads the live state as it
    // stands.
    model.live->meters = meters;
    model.live->masterMeters = {0.7f, 0.8f};
    model.live->drumBusMeters = {0.4f, 0.3f};
    model.live->masterReduction = 2.5f;
    model.live->drumBusReduction = 6;
    model.live->returnMeters = {0.2f, 0.1f};
    model.live->masterLoudness = {-14.2f, -15.0f, -16.1f};
    model.live->playhead = 60000;

    MixView view(model);
    themed(&view);
    view.show();
    // The two heights on either side of the compact limit, so both layouts are pictured.
    for (const int area : {619, 620}) {
        view.resize(1500, 100);
        settle();
        // Measured after a resize to a small height and a settle, in each round anew, so the
        // header's height at this width is the one used.
        const int header = view.height() - view.area()->height();
        view.resize(1500, header + area);
        settle();
        EXPECT_EQ(view.compact(), area == 619);
        grabMix(view, "mix-16-lanes-" + std::to_string(area));
    }
    // The end of the row: the last tracks, the drum bus, the returns and the master.
    view.stripScroll()->horizontalScrollBar()->setValue(view.stripScroll()->horizontalScrollBar()->maximum());
    grabMix(view, "mix-16-buses");
}

// At each tick the meters and readouts repaint alone over their strip's ground (Qt paints nothing
// under them again), and what they leave on screen is what a full repaint draws, pixel for pixel:
// over the plain row, a selected strip's tint, the bus and return grounds, in both appearances, and
// after the selection moves the tint under them.
TEST_F(MixTest, TickRepaintsMatchAFullRepaint)
{
    SongDocument doc = mixSong("tick", 6);
    doc.song.master = Master::defaultMaster();
    doc.song.master->on = true;
    doc.song.drums = Master::defaultDrumBus();
    doc.song.drums->on = true;
    open(std::move(doc));
    // Tints a strip before the first comparison, so readouts are checked over a tinted ground as
    // well as a plain one.
    model.lastTouched = 2;
    MixView view(model);
    shown(view, {1800, 640});

    // With this attribute Qt does not clear the area before a paint, so each such widget must fill
    // every pixel itself; the comparisons below would show what it leaves out.
    for (QWidget* w : view.findChildren<QWidget*>())
        if (dynamic_cast<LevelDisplay*>(w) || dynamic_cast<ReductionMeter*>(w))
            EXPECT_TRUE(w->testAttribute(Qt::WA_OpaquePaintEvent)) << w->parentWidget()->metaObject()->className();
    for (const char* readout : {"LoudnessReadout", "PeakText", "ReductionText"})
        EXPECT_TRUE(one<StudioText>(view, QString::fromLatin1(readout))->testAttribute(Qt::WA_OpaquePaintEvent)) << readout;

    // Gives the pixels the window really holds, including those left by partial repaints. This
    // works where the backing store paints into a QImage; elsewhere the cast gives null and the
    // test stops here. The view is not resized later, so the image is fetched once.
    auto* screen = dynamic_cast<QImage*>(view.backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr);
    int tick = 0;
    // Changes all meters under a single signal, lets the small repaints run, then compares the
    // screen with a complete fresh drawing. The ASSERTs leave this lambda alone, not the test, so
    // later rounds still run.
    const auto tickAndCompare = [&](const std::string& when) {
        ++tick;
        std::vector<float> meters;
        // The remainder moves on with each tick, so every level changes: the sixth meter goes from
        // 0.88 at tick 1 to 0.1 at tick 2. Falling levels matter, as they uncover ground that an
        // opaque widget must paint again.
        for (int i = 0; i < 6; ++i)
            meters.push_back(float(0.1 + 0.13 * ((i + tick) % 7)));
        LiveState& live = *model.live;
        live.meters = meters;
        live.returnMeters = {0.3f * float(tick % 3), 0.2f};
        live.masterMeters = {0.2f * float(tick % 5), 0.6f};
        live.drumBusMeters = {0.5f, 0.1f * float(tick % 4)};
        live.masterReduction = 1.5f * float(tick % 4);
        live.drumBusReduction = 3.0f - float(tick % 3);
        live.masterLoudness = {-14.0f - float(tick), -15.5f, -16.1f};
        emit live.changed();
        settle();
        // grab draws the whole view into a new image, apart from the screen's. The format is
        // matched so that pixels are not told apart by their encoding.
        const QImage full = view.grab().toImage().convertToFormat(screen->format());
        ASSERT_EQ(full.size(), screen->size()) << when;
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (full.pixel(x, y) != screen->pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << when << ": first at " << first.x() << "," << first.y();
    };
    // The ground a readout lays under its text is the strip's own paint over the window's colour.
    const auto groundsMatch = [&](const std::string& when) {
        const QImage full = view.grab().toImage();
        int checked = 0;
        for (StudioText* text : allIn<StudioText>(view)) {
            if (!text->testAttribute(Qt::WA_OpaquePaintEvent) || !text->isVisible())
                continue;
            // Climbs to the nearest ancestor that paints a strip ground, since the readout may sit
            // several widgets deep.
            QWidget* strip = text->parentWidget();
            while (strip && !dynamic_cast<StripGround*>(strip))
                strip = strip->parentWidget();
            ASSERT_NE(strip, nullptr);
            QImage alone(strip->size(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            // Leaving out DrawChildren renders the strip without the readout or any other child
            // over it, so the image holds the ground alone.
            strip->render(&alone, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            // One point in from the corner lies clear of the text, so the colour there is the
            // ground the readout painted; each side maps the same point into its own image.
            EXPECT_EQ(full.pixel(text->mapTo(&view, QPoint(1, 1))), alone.pixel(text->mapTo(strip, QPoint(1, 1))))
                << when << ": " << text->text().toStdString();
            ++checked;
        }
        // Guards against a pass in which the filter above skipped the readouts and nothing was
        // compared.
        EXPECT_GT(checked, 6) << when;
    };
    for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
        setStudioPalette(&view, *palette);
        settle();
        groundsMatch(name);
        tickAndCompare(std::string(name) + ", first tick");
        tickAndCompare(std::string(name) + ", second tick");
        // At tick 2 this selects index 4 and at tick 5 index 5, so the tint moves in each
        // appearance. The tick after it must paint over the new ground, not one kept from before
        // the selection moved.
        model.touch(model.doc->song.tracks[std::size_t((tick / 2 + 3) % 6)].id);
        settle();
        tickAndCompare(std::string(name) + ", another strip selected");
    }
}
