// The 30 Hz tick and the studio's plain keys, with the engine run headless: peaks and positions are
// scripted through the kernel's own test cycle, time through the manual clock.

#include "StudioTestSupport.h"

#include "RuruvavOzed/Song/TempoGrid.h"
#include "TrackerEngine/engine/te_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// Drives the studio's controller by hand: each test puts the engine's transport somewhere, calls
// onTick or handleKey itself, and reads what the model then shows. The fixture opens a new song
// and prepares the engine without a device at 48000 Hz, so no audio thread runs between steps and
// audio moves on only where a test calls cycle. The model's isPlaying flag and the kernel's
// transport are set separately, so a test that needs both sets both. The key tests derive from
// this fixture and start from the same song and engine.
struct TickTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("tick") / "Tick.talvek", "Tick");
        model.engine.prepareHeadless(48000);
    }

    void cycle(uint32_t frames = 256) { model.engine.testCycle(nullptr, 0, frames); }
    void placeTransport(std::int64_t at) { te_play(model.engine.kernel(), at, 0, 0); }
};

TEST_F(TickTest, TrackMeterHoldsThePeakThenDecaysToZero)
{
    // One second of constant 0.5, so the peak does not depend on where a cycle falls. The nine
    // cycles below use 9 × 256 = 2304 samples and stay inside it.
    model.engine.setTrackAudio(0, std::vector<float>(48000, 0.5f));
    model.pushParams();
    placeTransport(0);
    for (int i = 0; i < 8; ++i) // let the kernel's gain settle on the fader level
        cycle();
    // The result is dropped on purpose: the peak gathered while the gain settled is read out here,
    // so the one cycle that follows supplies what the first tick shows.
    model.engine.trackPeak(0);
    cycle();
    // With the transport stopped and no further cycle run, the ticks below get no new peak and
    // show the decay alone.
    te_stop(model.engine.kernel());

    std::vector<float> shown;
    // Each tick keeps 0.82 of the last value. From 0.5, the 35th value is about 0.00059 and the
    // next would be about 0.00048, under the floor of 0.0005, so it becomes zero. Sixty ticks
    // leave some 25 values to show that it stays there.
    for (int i = 0; i < 60; ++i) {
        model.onTick();
        shown.push_back(model.live->meters[0]);
    }
    EXPECT_NEAR(shown[0], 0.5f, 1e-6);
    EXPECT_NEAR(shown[1], 0.41f, 1e-6);
    EXPECT_NEAR(shown[2], 0.3362f, 1e-6);
    const auto zero = std::find(shown.begin(), shown.end(), 0.0f);
    ASSERT_NE(zero, shown.end());
    EXPECT_LT(*(zero - 1) * 0.82f, 0.0005f) << "it falls to zero only once it would go under the floor";
    EXPECT_GE(*(zero - 1), 0.0005f);
    EXPECT_TRUE(std::all_of(zero, shown.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(model.live->meters[1], 0.0f) << "a slot the song does not use stays silent";
}

TEST_F(TickTest, PlaybackStopsOnlyOncePastTwoBarsAfterTheLastTake)
{
    // The last take ends in bar 8 (index 7) of 4/4: the export length ends at the start of bar 11.
    const TempoGrid grid = model.doc->song.grid();
    // The 1000 samples past the bar line make the end round up: from inside bar index 7 to the
    // start of index 8, and two bars more give index 10.
    model.doc->song.takes.push_back(Take(1, "T01-track-take01.wav", 0, grid.barStart(7) + 1000));
    const std::int64_t bar11 = grid.barStart(10);
    ASSERT_EQ(model.doc->song.exportLength(), bar11);

    struct Case {
        const char* name;
        std::int64_t position;
        bool recording;
        bool stillPlaying;
    };
    // The limit itself still plays, so the comparison must be strict. Recording is exempt, or a
    // new take could never run past the end of the song.
    const Case cases[] = {
        {"at the start of bar 11", bar11, false, true},
        {"one sample past it", bar11 + 1, false, false},
        {"far past it while recording", bar11 + 48000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.isPlaying = true;
        model.isRecording = c.recording;
        placeTransport(c.position);
        model.onTick();
        EXPECT_EQ(model.isPlaying, c.stillPlaying);
        EXPECT_EQ(model.live->playhead, c.position) << "the shown playhead follows the engine";
        // Both flags are cleared so that neither outlives the loop into the fixture's teardown.
        model.isRecording = false;
        model.isPlaying = false;
    }
}

TEST_F(TickTest, ScrubbingKeepsTheDraggedPlayheadWhileTheTimelineStillGrows)
{
    model.isPlaying = true;
    model.scrubbing = true;
    model.live->playhead = 1234;
    // The engine is put far from sample 1234, so a tick that copied its position would be seen.
    placeTransport(model.doc->song.grid().barStart(40));
    model.onTick();
    EXPECT_EQ(model.live->playhead, 1234);
    model.live->playhead = model.doc->song.grid().barStart(40);
    model.onTick();
    EXPECT_EQ(model.timelineBars, 48) << "bar 41 shows 48 bars";
}

TEST_F(TickTest, MixMetersAndLoudnessOnlyInTheMixSection)
{
    model.onTick();
    EXPECT_EQ(model.live->masterLoudness, std::vector<float>(3, -INFINITY)) << "no measurement: minus infinity";
    // No drum sounds, so a tick that handles these meters must lower them to 0.5 × 0.82 = 0.41. An
    // unchanged 0.5 therefore proves that the tick left them alone.
    model.live->drumBusMeters = {0.5f, 0.5f};
    model.section = StudioSection::tracks;
    model.onTick();
    EXPECT_EQ(model.live->drumBusMeters, (std::vector<float>{0.5f, 0.5f})) << "kept while away from the mix";
    model.section = StudioSection::mix;
    model.onTick();
    EXPECT_NEAR(model.live->drumBusMeters[0], 0.41f, 1e-6);
}

TEST_F(TickTest, WithoutSongTheTickOnlyCounts)
{
    model.doc.reset();
    model.live->meters[0] = 0.5f;
    for (int i = 0; i < 6; ++i)
        model.onTick();
    EXPECT_EQ(model.tick, 6);
    EXPECT_EQ(model.live->meters[0], 0.5f);
    EXPECT_TRUE(model.liveInputs.empty());
}

// ----- keys

struct KeyCase {
    // Also the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and no duplicates.
    const char* name;
    KeyPress::Key key;
    // The defaults describe a plain key on the Tracks screen of a stopped song, which is used and
    // changes nothing, so a case names only what differs. Designated initializers must follow the
    // order of these members.
    bool shift = false, control = false, option = false, command = false;
    // the window
    bool song = true;
    bool busy = false;
    StudioSection section = StudioSection::tracks;
    const char* title = "Oxbane Studio";
    bool typing = false;
    bool chunk = false;
    bool playing = false;
    // expected
    bool used = true;
    std::int64_t playheadBar = 4; // zero-based bar after the key; the playhead starts in bar index 4
    const char* message = "";
    bool playingAfter = false;
};

// GoogleTest finds this by overload and names the case in a failure instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

struct KeyTest : TickTest, ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, Key)
{
    const KeyCase& c = GetParam();
    if (!c.song)
        model.doc.reset();
    if (c.busy)
        model.busy = "Exporting…";
    model.section = c.section;
    model.window.keyWindowTitle = [&] { return QString(c.title); };
    model.window.textEditing = [&] { return c.typing; };
    // A newly made id matches no take in the song.
    if (c.chunk)
        model.selectedChunk = ChunkSelection{1, QUuid::createUuid()};
    model.isPlaying = c.playing;
    // Asked of the model and not of the song, because the case without a song has already dropped
    // it.
    const TempoGrid grid = model.grid();
    model.live->playhead = grid.barStart(4);
    placeTransport(grid.barStart(4)); // where a stopped transport leaves the playhead
    // The kernel is stopped in the playing cases too; only model.isPlaying sets them apart.
    te_stop(model.engine.kernel());

    KeyPress press;
    press.key = c.key;
    press.shift = c.shift;
    press.control = c.control;
    press.option = c.option;
    press.command = c.command;
    EXPECT_EQ(model.handleKey(press), c.used);
    EXPECT_EQ(model.live->playhead, grid.barStart(c.playheadBar));
    EXPECT_EQ(model.message, c.message);
    // False in every case: a start fails for want of a device, and a stop clears the flag.
    EXPECT_EQ(model.isPlaying, c.playingAfter);
}

using K = KeyPress::Key;
using S = StudioSection;
// The headless engine has no device, so this message is the proof that Space or R got as far as
// trying to start the transport.
const char* const noDevice = "No audio device is open.";

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{.name = "SpacePlays", .key = K::space, .message = noDevice},
        KeyCase{.name = "SpaceStops", .key = K::space, .playing = true},
        KeyCase{.name = "RRecords", .key = K::r, .message = noDevice},
        KeyCase{.name = "RStopsInsteadOfRecordingOverTheTransport", .key = K::r, .playing = true},
        KeyCase{.name = "ReturnGoesHome", .key = K::returnKey, .playheadBar = 0},
        KeyCase{.name = "KeypadEnterGoesHome", .key = K::keypadEnter, .playheadBar = 0},
        KeyCase{.name = "HomeGoesHome", .key = K::home, .playheadBar = 0},
        KeyCase{.name = "LeftOneBar", .key = K::left, .playheadBar = 3},
        KeyCase{.name = "ShiftLeftFourBars", .key = K::left, .shift = true, .playheadBar = 0},
        KeyCase{.name = "RightOneBar", .key = K::right, .playheadBar = 5},
        KeyCase{.name = "ShiftRightFourBars", .key = K::right, .shift = true, .playheadBar = 8},
        KeyCase{.name = "OptionLeftPassedOn", .key = K::left, .option = true, .used = false},
        KeyCase{.name = "CtrlSpacePassedOn", .key = K::space, .control = true, .used = false},
        KeyCase{.name = "MetaSpacePassedOn", .key = K::space, .command = true, .used = false},
        KeyCase{.name = "SpaceInATextFieldPassedOn", .key = K::space, .typing = true, .used = false},
        KeyCase{.name = "SpaceWhileBusyPassedOn", .key = K::space, .busy = true, .used = false},
        KeyCase{.name = "SpaceOnTheSongsScreenPassedOn", .key = K::space, .section = S::songs, .used = false},
        KeyCase{.name = "SpaceWithoutSongPassedOn", .key = K::space, .song = false, .section = S::tuner, .used = false},
        KeyCase{.name = "SpaceInTheAboutWindowPassedOn", .key = K::space, .title = "About Oxbane Studio", .used = false},
        // The selected take is gone from the song: the key is used and nothing is deleted.
        KeyCase{.name = "DeleteWithAChunkInTracks", .key = K::backspace, .chunk = true},
        KeyCase{.name = "ForwardDeleteWithAChunkInTracks", .key = K::forwardDelete, .chunk = true},
        KeyCase{.name = "DeleteWithAChunkInMixPassedOn", .key = K::backspace, .section = S::mix, .chunk = true, .used = false},
        KeyCase{.name = "DeleteWithoutChunkPassedOn", .key = K::backspace, .used = false},
        KeyCase{.name = "OtherKeysPassedOn", .key = K::other, .used = false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

} // namespace
