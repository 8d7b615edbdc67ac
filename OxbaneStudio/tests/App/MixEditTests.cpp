// Mix edits: fader rides written while playing, the rides switch, the master and drum-bus
// bindings, and the per-track mix audio.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Export/ExportOptions.h"
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"
#include "RuruvavOzed/tests/NotNumberAudio.h"

#include <QTest>

#include <cmath>
#include <fstream>

#include <ebur128.h>
#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// Fixture for tests that drive the model directly: a one-track song in a scratch folder, an engine
// made ready at 48000 Hz without a device, and the playing flag set by hand, so no audio runs and
// each test places the playhead itself.
struct MixEdits : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("mix") / "Mix.talvek", "Mix");
        model.engine.prepareHeadless(48000);
        model.doc->song.tracks.front().name = "Bass";
        model.isPlaying = true; // the transport as the ride sees it
    }
    // Looks the track up at each call, so a test sees the points as the last write or undo step
    // left them instead of an earlier copy.
    const RidePoints& ride() { return model.doc->song.tracks.front().ride(RideParam::level); }
};

// The mix as its users get it: asked for, and handed back on the event loop.
std::optional<AppModel::MixAudio> mixOf(AppModel& model)
{
    // Two optionals, because no mix is a valid answer: the outer one says that the callback has
    // run, the inner one is what it was given. A single optional could not tell "no takes" from
    // "not answered yet".
    std::optional<std::optional<AppModel::MixAudio>> got;
    model.mixAudio([&](std::optional<AppModel::MixAudio> mix) { got = std::move(mix); });
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result cannot do. A wait that runs out therefore falls through to nullopt.
    EXPECT_TRUE(StudioTest::waitUntil([&] { return got.has_value(); }));
    return got ? std::move(*got) : std::nullopt;
}

// The track's own level, the fader position written during play, and the ride value expected from
// the two. The ride is relative to the level: 0.25 over 0.5 is a half, so -6 dB.
struct RideCase {
    double level, fader, dB;
};

TEST_F(MixEdits, ARideInTheFirstBeatIsOnePointAtTheStartLimitedToItsRange)
{
    // 20·log10 of fader over level gives 6.02 for 2 over 1, and the point holds 6. A fader at 0
    // has no finite dB value and lands on the floor of -24; 8 over 1 would be about 18 and stops
    // at the ceiling of 12.
    for (const RideCase c : {RideCase{1, 0, -24}, RideCase{1, 2, 6}, RideCase{1, 8, 12}, RideCase{0.5, 0.25, -6}}) {
        model.doc->song.tracks.front().level = c.level;
        // Emptied before each case, so that the single point found below comes from this write and
        // not from the case before.
        model.doc->song.tracks.front().setRide(RideParam::level, {});
        // Sample 1000 lies inside the first beat, which is 24000 samples long here, so the point
        // is expected at the beat's start, sample 0, and not at the playhead.
        model.live->playhead = 1000;
        model.writeRide(1, c.fader);
        ASSERT_EQ(ride().size(), 1u) << c.fader;
        EXPECT_EQ(ride()[0].sample, 0);
        EXPECT_DOUBLE_EQ(ride()[0].value, c.dB) << c.level << " " << c.fader;
    }
}

TEST_F(MixEdits, OneGestureIsOneUndoStepAndTheLaterValueWinsItsBeat)
{
    // Sample 72100: the fourth beat starts at 72000, and that is where the point must land.
    model.live->playhead = 24000 * 3 + 100; // inside beat 4
    model.writeRide(1, 0.5);
    model.writeRide(1, 2.0);
    for (int i = 0; i < 3; ++i)
        model.writeRide(1, 1.0);
    // Five writes in one beat leave one point for that beat, at index 1 behind an earlier one. It
    // holds the last fader value, 1.0, which is 0 dB; the 0.5 and 2.0 before it are gone.
    ASSERT_EQ(ride().size(), 2u);
    EXPECT_EQ(ride()[1].sample, 24000 * 3);
    EXPECT_DOUBLE_EQ(ride()[1].value, 0);
    EXPECT_EQ(model.history.undos.size(), 1u);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Ride: Bass level"));
    EXPECT_EQ(model.lastTouched, std::optional<std::int64_t>(1));

    // The pass is what ties writes into one undo step. With it reset, the next write opens a
    // second step, even though it repeats the value already in that beat.
    model.ridePass.reset(); // the gesture ended
    model.writeRide(1, 1.0);
    EXPECT_EQ(model.history.undos.size(), 2u);

    model.isPlaying = false;
    model.writeRide(1, 0.1);
    // Playing again before the level goes to 0, so that the second write is refused for the silent
    // track alone: with a level of 0 there is no ratio to turn into dB.
    model.isPlaying = true;
    model.doc->song.tracks.front().level = 0;
    model.writeRide(1, 0.1);
    EXPECT_EQ(model.history.undos.size(), 2u) << "stopped, or a silent track: nothing";
}

TEST_F(MixEdits, TheRidesSwitchIsAlwaysAStepAndTheBindingsKeepTheirTargetsRight)
{
    model.setRidesOn(true);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Rides On"));
    EXPECT_TRUE(model.doc->song.ridesOn);

    // The binding hands out a bus to change and pass back; the song is changed by the setter,
    // which is where the values are put right.
    Master drums = model.drumBusBinding().get();
    drums.on = true;
    // A target the master accepts, as the match tests further down show, yet the drum bus must
    // come out with none while keeping its switch on.
    drums.target = "spotify";
    model.setDrumBus(drums);
    EXPECT_FALSE(model.doc->song.drumBus().target);
    EXPECT_TRUE(model.doc->song.drumBus().on);

    Master master = model.masterBinding().get();
    // An unknown target is dropped and not stored, and the gain of 99 is held to the upper limit
    // of 24.
    master.target = "no-such-target";
    master.gain = 99;
    model.setMaster(master);
    EXPECT_FALSE(model.doc->song.masterBus().target);
    EXPECT_EQ(model.doc->song.masterBus().gain, 24);
}

TEST_F(MixEdits, MixAudioTakesWhatTheEngineHeardElseTheDryTakes)
{
    // A song without takes gives no mix at all. That differs from the next case, where a take
    // exists but sits on a track id the song does not have: there a mix comes back with a length
    // and no audio.
    EXPECT_FALSE(mixOf(model)) << "no takes";
    model.doc->song.takes.push_back(Take(7, "missing.wav", 0, 4800)); // on no track of the song
    const auto silent = mixOf(model);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->audio.empty()) << "no track has audible segments";
    EXPECT_GT(silent->length, 0);

    model.doc->song.takes.push_back(Take(1, "missing.wav", 0, 4800));
    // The take's file does not exist, so the two samples can only come from what the engine heard.
    // The length of 2 below, against the take's 4800, shows the same.
    model.heard[1] = std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, 0.25f});
    auto mix = mixOf(model);
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->audio.at(1).memory(), model.heard[1]) << "what the engine plays is shared, not copied";
    EXPECT_EQ(mix->audio.at(1).length(), 2);

    bool delivered = false;
    // Marked by hand as being rendered, with no real render behind it, so the test decides when it
    // ends.
    model.rendering.insert(1);
    model.settledMixAudio(1, [&](std::optional<AppModel::MixAudio> m) { delivered = m.has_value(); });
    EXPECT_FALSE(delivered) << "waits for the render";
    // The wait runs on the test's clock. This step finds the render still marked; only the step
    // after the mark is cleared lets the mix be gathered, and it then arrives through the event
    // loop.
    studio.clock->advance(0.04);
    EXPECT_FALSE(delivered);
    model.rendering.clear();
    studio.clock->advance(0.04);
    EXPECT_TRUE(StudioTest::waitUntil([&] { return delivered; }));

    delivered = false;
    // The mark stays set to the end here, so a delivery proves that the limit of 0 went past it.
    model.rendering.insert(1);
    model.settledMixAudio(0, [&](std::optional<AppModel::MixAudio> m) { delivered = m.has_value(); });
    EXPECT_TRUE(StudioTest::waitUntil([&] { return delivered; })) << "a limit of 0 waits for no render";
}

TEST_F(MixEdits, MixAudioCountsTheTakesSamplesThatAreNotNumbers)
{
    const float nan = NotNumberAudio::nan, inf = NotNumberAudio::inf;
    // Written as float samples, since integer ones cannot hold a NaN or an infinity.
    NotNumberAudio::writeFloatWAV(model.doc->audioURL() / "odd.wav", {{0.5f, nan, 0.25f, -inf}}, 48000);
    model.doc->song.takes.push_back(Take(1, "odd.wav", 0, 4));
    const auto mix = mixOf(model);
    ASSERT_TRUE(mix);
    // The bad samples at positions 1 and 3 become 0 and their neighbours keep their values and
    // places. Just the first four samples are compared, the length of the take.
    EXPECT_EQ(std::vector<float>(mix->audio.at(1).samples().begin(), mix->audio.at(1).samples().begin() + 4),
              (std::vector<float>{0.5f, 0, 0.25f, 0}));
    // Keyed by track id: track 1 had two such samples, the NaN and the negative infinity.
    EXPECT_EQ(mix->notNumbers, (std::map<std::int64_t, std::int64_t>{{1, 2}}));
}

// A mix gathers on a worker: the takes of a track not rendered yet are read and the samples that
// are not numbers counted there, never on the window's thread. A take whose file is there but is
// no WAV file plays as silence and the message line says so, once a song, whether a mix or the
// track's own render met it first.
TEST_F(MixEdits, AMixReadsNoTakeOnTheWindowsThreadAndATakeThatCannotBeReadIsSaidOnce)
{
    model.isPlaying = false;
    const std::vector<float> tone{0.5f, 0.25f, -0.5f, 0.125f};
    // Each order gets its own folder and a freshly loaded song, because the warning is given once
    // a song and a second pass on the same one would stay silent.
    for (const bool mixFirst : {true, false}) {
        SCOPED_TRACE(mixFirst ? "the mix first" : "the render first");
        const std::filesystem::path folder = StudioTest::scratch(mixFirst ? "mix-first" : "render-first") / "Odd.talvek";
        SongDocument song = StudioTest::makeSong(folder, "Odd");
        song.song.tracks.emplace_back(2, "Lead");
        song.song.takes.push_back(Take(1, "good.wav", 0, 4));
        std::filesystem::create_directories(song.audioURL());
        WAVFile::write(song.audioURL() / "good.wav", {tone}, 48000);
        std::ofstream(song.audioURL() / "bad.wav") << "not a sound at all, only words";
        std::string why;
        // The reader's own error text is taken from a direct read, so the expected message follows
        // its wording. An empty text would mean that the file was read without an error and the
        // test had nothing to show.
        try {
            WAVFile::Reader(song.audioURL(), "bad.wav");
        } catch (const std::exception& error) {
            why = error.what();
        }
        ASSERT_FALSE(why.empty());
        const std::string said = "\u26a0\ufe0e The take bad.wav could not be read (" + why + "); it plays as silence.";
        // Loaded with the good take alone, and its render waited for, so that the load itself
        // cannot use up the one warning before the bad take is added.
        model.load(std::move(song), false);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
        // A take of track 2 that neither its render nor a mix has read yet.
        model.doc->song.takes.push_back(Take(2, "bad.wav", 0, 4800));

        const auto rendered = [&] {
            model.rebuild({1, 2});
            return StudioTest::waitUntil([&] { return model.rendering.empty(); });
        };
        // The watch is armed around the mix alone, so reads made by the setup or by a render
        // before it do not count.
        const auto mixed = [&] {
            FileReadWatch::arm(model.doc->audioURL().string(), true);
            const auto mix = mixOf(model);
            FileReadWatch::disarm();
            EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
            if (!mix)
                return false;
            const std::span<const float> first = mix->audio.at(1).samples();
            // The unreadable take on track 2 must not cost track 1 its sound.
            EXPECT_EQ(std::vector<float>(first.begin(), first.begin() + 4), tone);
            return true;
        };
        model.setMessage("");
        ASSERT_TRUE(mixFirst ? mixed() : rendered());
        EXPECT_EQ(model.message, said);
        // A marker text: if the second reader gave the warning again, it would replace this one.
        model.setMessage("Saved.");
        ASSERT_TRUE(mixFirst ? rendered() : mixed());
        EXPECT_EQ(model.message, "Saved.") << "said once";
    }
}

// The mix the assistant hears and the master match measures reads each track where the engine
// holds it, its scratch file shared rather than copied into memory, and hears what the whole
// rendered tracks gave; a track whose new render is still on its way is rendered as the song now is.
TEST_F(MixEdits, MixAudioSharesTheTracksScratchFilesAndHearsWhatTheWholeRendersHeard)
{
    SpacePedals::registerAll();
    constexpr std::int64_t rate = 48000;
    while (model.doc->song.tracks.size() < 2)
        model.doc->song.tracks.emplace_back(std::int64_t(model.doc->song.tracks.size() + 1), "Lead");
    // Six seconds at 110 Hz and two at 660 Hz. Track 1 plays the low one from 0.5 s to 6.5 s and
    // the high one from 7 s to 9 s, with silence between; track 2 has the high one at the start.
    std::vector<float> low(size_t(6 * rate)), high(size_t(2 * rate));
    for (size_t i = 0; i < low.size(); ++i)
        low[i] = 0.3f * float(std::sin(double(i) * 2 * M_PI * 110 / double(rate)));
    for (size_t i = 0; i < high.size(); ++i)
        high[i] = 0.2f * float(std::sin(double(i) * 2 * M_PI * 660 / double(rate)));
    WAVFile::write(model.doc->audioURL() / "low.wav", {low}, int(rate));
    WAVFile::write(model.doc->audioURL() / "high.wav", {high}, int(rate));
    model.doc->song.takes.push_back(Take(1, "low.wav", rate / 2, std::int64_t(low.size())));
    model.doc->song.takes.push_back(Take(1, "high.wav", 7 * rate, std::int64_t(high.size())));
    model.doc->song.takes.push_back(Take(2, "high.wav", 0, std::int64_t(high.size())));
    // Puts track 2 through a pedal, so the test covers a board's print beside the dry first track.
    model.doc->song.attach(Board("Dust", {BoardSlot{QUuid::createUuid(), SpacePedals::name(SpacePedal::tape),
                                                   SpacePedals::component(SpacePedal::tape), {{"3", 6}}, true}}),
                           2);
    // Off centre, so that left and right differ and a mix-up of the two sides would show.
    model.doc->song.tracks[1].pan = 0.5;
    model.isPlaying = false;
    model.rebuild({1, 2});
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));

    const auto mix = mixOf(model);
    ASSERT_TRUE(mix);
    ASSERT_TRUE(model.heardFiles[1] && model.heardFiles[2]);
    EXPECT_EQ(mix->audio.at(1).file(), model.heardFiles[1]) << "the dry track is read where it plays from";
    EXPECT_EQ(mix->audio.at(2).file(), model.heardFiles[2]) << "so is the board's print";
    EXPECT_EQ(mix->audio.at(1).length(), mix->length);

    // What the mix was when each track was rendered whole into memory.
    std::map<std::int64_t, std::vector<float>> whole;
    // Track 1 is rendered again from its takes, while track 2 is read whole out of the file the
    // engine plays. For track 2 the comparison is thus between two ways of reading the same print.
    Render::track(1, *model.doc, mix->length, whole[1]);
    whole[2].resize(size_t(model.heardFiles[2]->size()));
    model.heardFiles[2]->read(0, whole[2].size(), whole[2].data());
    const Song& song = model.doc->song;
    const Exporter::StereoPair held = Exporter::sumMix(song, mix->length, mix->audio);
    const Exporter::StereoPair expected = Exporter::sumMix(song, mix->length, whole);
    // Compared sample for sample with no tolerance: reading from a scratch file must not change
    // the sum at all.
    EXPECT_EQ(held.left, expected.left);
    EXPECT_EQ(held.right, expected.right);
    for (const Track& track : song.tracks) {
        SCOPED_TRACE(track.name);
        const std::vector<float>& samples = whole.at(track.id);
        // Cut to the mix's length, as the other side is, but never past the samples the track
        // really has.
        const std::span<const float> heard(samples.data(), std::min(samples.size(), size_t(mix->length)));
        EXPECT_EQ(MixAnalysis::hearTrack(track, ZorloSteps::cut(mix->audio.at(track.id), mix->length), int(rate),
                                         song.grid(), true),
                  MixAnalysis::hearTrack(track, heard, int(rate), song.grid(), true));
    }

    // Its first take moved, the track as long as before: the render runs on a worker, and the mix
    // does not hear the take where it was.
    model.doc->song.takes.front().startSample = rate;
    // The low take now runs from 1 s to 7 s and the high one still ends at 9 s, so the length
    // cannot give away that the track changed.
    model.rebuild({1});
    // The case only counts while the render is under way; had it finished already, the mix could
    // simply take the new file.
    ASSERT_TRUE(model.rendering.count(1));
    const auto moved = mixOf(model);
    ASSERT_TRUE(moved);
    std::vector<float> now;
    Render::track(1, *model.doc, moved->length, now);
    const std::span<const float> movedSamples = moved->audio.at(1).samples();
    EXPECT_EQ(std::vector<float>(movedSamples.begin(), movedSamples.end()), now);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
}

// Fixture with four seconds of a quiet 440 Hz tone, peaking at 0.05 or about -26 dBFS, on track 1,
// and a master that has a target but has not been matched yet.
struct MasterMatch : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("match") / "Match.talvek", "Match");
        model.engine.prepareHeadless(48000);
        std::vector<float> tone(48000 * 4);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.05f * float(std::sin(double(i) * 2 * M_PI * 440 / 48000));
        WAVFile::write(model.doc->audioURL() / "T01-take01.wav", {tone}, 48000);
        model.doc->song.takes.push_back(Take(1, "T01-take01.wav", 0, std::int64_t(tone.size())));
        Master master = model.masterBinding().get();
        master.target = "spotify";
        model.setMaster(master);
    }
};

TEST_F(MasterMatch, TheMatchedGainBringsTheMixToTheTargetAndSaysSo)
{
    model.matchMaster();
    // Checked before the event loop turns: the busy text is set by the call itself, while the
    // measuring goes on after it returns.
    EXPECT_EQ(model.busy, std::optional<std::string>("Matching the master to Spotify\u2026"));
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000);
    const Master master = model.doc->song.masterBus();
    EXPECT_TRUE(master.on);
    // rfind from position 0 makes this a test of the beginning, so the loudness figure that
    // follows may be any number.
    EXPECT_EQ(model.message.rfind("Master gain " + Master::dbText(master.gain) + ": the mix lands at ", 0), 0u)
        << model.message;

    const auto mix = mixOf(model);
    ASSERT_TRUE(mix);
    // Sums the tracks again outside the match and measures them through the stored master, so the
    // gain is judged by its effect and not by the message.
    const Exporter::StereoPair pair = Exporter::sumMix(model.doc->song, mix->length, mix->audio);
    const auto reading = MasterModel::measure(master, pair.left, pair.right, 48000);
    ASSERT_TRUE(reading.integratedLUFS);
    EXPECT_NEAR(*reading.integratedLUFS, -14.0, 1.0);
}

// The whole path a user takes: Match to Spotify, then export; the package's reference mix, read back
// from disk, measures the target by an independent meter.
TEST_F(MasterMatch, TheNextExportsReferenceMixReadsTheTargetByLibebur128)
{
    model.matchMaster();
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000);
    ASSERT_TRUE(model.doc->song.masterBus().on);
    model.exportPackage(ExportOptions{});
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 120000);
    ASSERT_TRUE(model.freshExport) << model.message;
    const WAVFile::Contents mix = WAVFile::read(*model.freshExport / Loudness::referenceMixName);
    ASSERT_EQ(mix.channels.size(), 2u);

    // The meter is set up for two channels, which is why the channel count is asserted first.
    // EBUR128_MODE_I is the mode the global loudness needs.
    ebur128_state* meter = ebur128_init(2, unsigned(mix.info.sampleRate), EBUR128_MODE_I);
    std::vector<float> frames;
    for (std::size_t i = 0; i < mix.channels[0].size(); ++i)
        frames.insert(frames.end(), {mix.channels[0][i], mix.channels[1][i]});
    // The samples are interleaved left, right, and the count is in frames: one channel's size,
    // half the number of floats in the buffer.
    ebur128_add_frames_float(meter, frames.data(), mix.channels[0].size());
    double lufs = 0;
    ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    EXPECT_NEAR(lufs, -14.0, 1.0);
}

TEST_F(MasterMatch, AGainMeasuredForAnotherSongIsDropped)
{
    const double before = model.doc->song.masterBus().gain;
    model.matchMaster();
    // Kept before the document is replaced, since it is the way back to the first song on disk.
    const auto folder = model.doc->url;
    model.doc = StudioTest::makeSong(StudioTest::scratch("match-other") / "Other.talvek", "Other");
    // Busy must clear even though the result has no song to go to. After that neither song may
    // have changed: the new one's master is still off and the first one's saved gain is as before.
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 60000);
    EXPECT_FALSE(model.doc->song.masterBus().on);
    EXPECT_EQ(SongDocument::open(folder).song.masterBus().gain, before);
}

} // namespace
