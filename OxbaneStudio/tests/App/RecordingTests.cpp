// Recording through the controller on a virtual interface whose first output is cabled back into
// its first input with a known delay: rows from live inputs, the loop-back measurement, takes to
// the click after a count-in, starts on a disk slow to make files, stops on a disk slow to finish
// them, unplugging mid-take, and take names that never reuse a kept file.

#include "DiskSyncWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "Platform/ViewKit/tests/EventLoopTurns.h"

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Song/LockFile.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>

using namespace RuruvavOzed;
using namespace Platform::Audio;
using OxbaneStudio::AppModel;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t loopDelay = 700;
constexpr double speed = 25;

VirtualDeviceConfig loopBox(const std::string& uid, uint32_t inputs = 4)
{
    VirtualDeviceConfig c;
    c.name = "Loop Box " + uid;
    c.uid = "test.loop." + uid;
    c.inputBuffers = {inputs};
    c.outputBuffers = {2};
    c.bufferFrames = 256;
    c.loops = {{0, 0}};
    c.loopDelay = loopDelay;
    return c;
}

// Each input but the first carries a steady tone whose level the test sets (0: silent).
struct Sources {
    std::atomic<float> level{0.05f};
    void attach(VirtualDevice& device)
    {
        device.setInputSource([this](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
            const float a = channel == 0 ? 0.0f : level.load();
            for (uint32_t k = 0; k < frames; ++k)
                out[k] = a * float(std::sin(double(frame + k) * 0.05));
        });
    }
};

struct Rigged {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    Sources sources;
    std::unique_ptr<StudioTest::VirtualRig> rig;
    fs::path folder;

    Rigged(const std::string& name, uint32_t inputs = 4, std::optional<int64_t> takeLimit = {})
        : studio({}, {}, takeLimit)
    {
        rig = std::make_unique<StudioTest::VirtualRig>(loopBox(name, inputs), speed);
        sources.attach(*rig->device);
        folder = StudioTest::scratch(name) / "Song.talvek";
        SongDocument document = model.createSong(folder, name);
        document.song.deviceUID = rig->config.uid;
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.load(std::move(document), true);
        rig->drive(model.engine);
    }
    ~Rigged()
    {
        model.closeSong();
        rig->halt();
    }

    // Arms the song's first track alone, on `input`; its id.
    int64_t armFirstOn(int64_t input)
    {
        const int64_t track = model.doc->song.tracks.front().id;
        model.setInput(track, input);
        model.arm(track, false);
        return track;
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            studio.clock->advance(AppModel::tickInterval);
            // Let two cycles pass so the peaks the tick reads are fresh.
            const uint64_t before = rig->device->cyclesRun();
            StudioTest::waitUntil([&] { return rig->device->cyclesRun() >= before + 2; });
            model.onTick();
        }
    }
    // Until the engine plays at `position` or past it (a start on its way leaves the engine where
    // the last take stopped).
    bool playUntil(int64_t position)
    {
        return StudioTest::waitUntil([&] { return model.engine.isPlaying() && model.engine.position() >= position; });
    }
    // The measurement just asked for plays its clicks and finds the cable's delay.
    void measured()
    {
        ASSERT_EQ(model.busy, std::optional<std::string>("Measuring…"));
        ASSERT_TRUE(playUntil(int64_t(2.8 * 48000) + 2048));
        studio.clock->advance(2.8);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !model.busy; }));
        ASSERT_TRUE(model.measured) << model.message;
        EXPECT_NEAR(*model.measured, int(loopDelay), 1) << model.message;
    }
    void recordFor(int64_t frames)
    {
        model.record();
        ASSERT_TRUE(model.isRecording) << model.message;
        ASSERT_TRUE(playUntil(*model.recordStart + frames));
        ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
    }
};

std::string run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
}

// The sample where the click voice lines up best with the take, searched around `near`.
int64_t clickAt(const std::vector<float>& take, int64_t near, bool accent)
{
    std::vector<float> voice(size_t(Latency::clickLength(48000)));
    Latency::clickTable(voice.data(), int32_t(voice.size()), accent, 48000);
    int64_t best = -1;
    double bestScore = -1;
    for (int64_t lag = near - 200; lag <= near + 200; ++lag) {
        if (lag < 0 || lag + int64_t(voice.size()) > int64_t(take.size()))
            continue;
        double score = 0;
        for (size_t j = 0; j < voice.size(); ++j)
            score += double(voice[j]) * double(take[size_t(lag) + j]);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// The looped-back click of each of `beats` lands on it, to the sample, in `take` recorded from `start`.
void expectClicksOnTheirBeats(const std::vector<float>& take, int64_t start, const TempoGrid& grid,
                              std::initializer_list<int64_t> beats)
{
    for (const int64_t beat : beats) {
        const bool accent = grid.barStart(grid.barIndex(beat)) == beat;
        EXPECT_NEAR(double(clickAt(take, beat - start, accent)), double(beat - start), 1.0) << "beat at " << beat;
    }
}

} // namespace

TEST(Recording, FourTracksRecordToTheClickAfterACountInWithTheMeasuredRoundTrip)
{
    Rigged r("four");
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");

    // Signal on inputs 2 to 4 when the new song's rows fall due.
    r.ticks(45);
    ASSERT_EQ(m.doc->song.tracks.size(), 3u) << m.message;
    EXPECT_EQ(m.message, "Signal on 3 inputs — a row for each.");
    EXPECT_EQ(m.doc->song.tracks[0].input, 1);
    EXPECT_EQ(m.doc->song.tracks[2].input, 3);

    // The round trip through the cable.
    m.measureLatency();
    ASSERT_NO_FATAL_FAILURE(r.measured());
    m.waitForWrites();
    EXPECT_EQ(Latency::loadMeasured(m.device->uid, 48000, 256), std::optional<int64_t>(*m.measured));
    EXPECT_EQ(m.compensation(), *m.measured);

    // Four armed tracks, the fourth on the cabled input.
    m.addRow(0, false);
    for (const Track& track : std::vector<Track>(m.doc->song.tracks))
        m.arm(track.id, true);
    ASSERT_EQ(m.doc->song.tracks.size(), 4u);
    const size_t undoBefore = m.history.undos.size();

    // The click the measurement plays, so the take can be searched for its voice.
    RuruvavOzed::Song song = m.songBinding().get();
    song.clickSound = ClickSound::tick;
    m.songBinding().set(song);
    const TempoGrid grid = m.doc->song.grid();
    m.seek(grid.barStart(2) + 5000, false); // inside bar 3: two bars of count-in
    m.record();
    ASSERT_TRUE(m.isRecording) << m.message;
    EXPECT_EQ(m.message, "Pre-roll from bar 1; recording at bar 3.");
    const int64_t punch = grid.barStart(2);
    ASSERT_TRUE(r.playUntil(punch + 30 * 48000));
    ASSERT_TRUE(StudioTest::stopAndTakeIn(m));

    ASSERT_EQ(m.doc->song.takes.size(), 4u) << m.message;
    EXPECT_EQ(m.message, "Take recorded.");
    ASSERT_EQ(m.history.undos.size(), undoBefore + 1);
    EXPECT_EQ(m.history.undoLabel(), std::optional<std::string>("Recording"));
    m.waitForWrites();
    EXPECT_EQ(SongDocument::open(r.folder).song.takes.size(), 4u) << "song.json is saved at once";

    const int64_t start = punch - *m.measured;
    for (const Take& take : m.doc->song.takes) {
        EXPECT_EQ(take.startSample, start);
        EXPECT_GE(take.lengthSamples, 30 * 48000);
        const fs::path file = r.folder / "audio" / take.file;
        const WAVInfo info = WAVFile::info(file);
        EXPECT_EQ(info.bitsPerSample, 24);
        EXPECT_EQ(info.sampleRate, 48000);
        EXPECT_EQ(info.frames, take.lengthSamples);
        EXPECT_EQ(info.timeReference, std::optional<uint64_t>(uint64_t(start)));
        EXPECT_EQ(info.acidTempo, std::optional<float>(120.0f));
        // Two readers of other hands agree.
        EXPECT_EQ(run("soxi", {"-b", QString::fromStdString(file.string())}), "24\n");
        EXPECT_EQ(run("soxi", {"-r", QString::fromStdString(file.string())}), "48000\n");
        EXPECT_EQ(run("soxi", {"-s", QString::fromStdString(file.string())}), std::to_string(take.lengthSamples) + "\n");
        const std::string described = run("sndfile-info", {QString::fromStdString(file.string())});
        EXPECT_NE(described.find("Sample Rate : 48000"), std::string::npos) << described;
        EXPECT_NE(described.find("acid"), std::string::npos) << described;
    }

    // The looped-back click lands on its beat.
    const Take& cabled = m.doc->song.takes[3];
    ASSERT_EQ(m.doc->song.track(cabled.track)->input, 0);
    const std::vector<float> audio = WAVFile::read(r.folder / "audio" / cabled.file).channels.at(0);
    expectClicksOnTheirBeats(audio, start, grid, {grid.barStart(3), grid.barStart(5) + 24000, grid.barStart(10)});
}

// Files and folders made under `folder` take their time while this lives, and those made on the
// window's thread are counted from now on.
struct SlowCreates {
    const int onGUIThread = DiskSyncWatch::createsOnGUIThread;
    const int made = DiskSyncWatch::creates;
    const int done = DiskSyncWatch::created;
    explicit SlowCreates(const std::string& folder)
    {
        EXPECT_LT(folder.size(), sizeof DiskSyncWatch::folder);
        std::strncpy(DiskSyncWatch::folder, folder.c_str(), sizeof DiskSyncWatch::folder - 1);
        DiskSyncWatch::createsArmed = true;
    }
    ~SlowCreates() { DiskSyncWatch::createsArmed = false; }
    int madeOnTheGUIThread() const { return DiskSyncWatch::createsOnGUIThread - onGUIThread; }
    int madeSince() const { return DiskSyncWatch::creates - made; }
    int doneSince() const { return DiskSyncWatch::created - done; }
};

// How long the window's thread may be held by a press before the person notices.
constexpr auto windowAnswerBound = 200ms;

template <class Press>
std::chrono::milliseconds timed(const Press& press)
{
    const auto before = std::chrono::steady_clock::now();
    press();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
}

// On a disk where making a file or a folder takes over half a second, the round trip's measurement
// and R answer at once: the recordings' files and the song's audio folder are made off the window's
// thread, the transport shows the start straight away, and the take still lies where R was
// pressed, its clicks on their beats. R then Stop before the files are there records nothing and
// leaves no file behind.
TEST(Recording, StartsOnADiskSlowToMakeFilesAnswerAtOnceAndKeepTheTakeWherePressed)
{
    Rigged r("slow-create", 1);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    r.armFirstOn(0);
    RuruvavOzed::Song song = m.songBinding().get();
    song.clickSound = ClickSound::tick;
    m.songBinding().set(song);

    {
        const SlowCreates slow((fs::path(QDir::tempPath().toStdString()) / "oxbane-studio-loopback-").string());
        EXPECT_LE(timed([&] { m.measureLatency(); }), windowAnswerBound) << "the window waited for the recording's file";
        ASSERT_NO_FATAL_FAILURE(r.measured());
        EXPECT_GE(slow.madeSince(), 1);
        EXPECT_EQ(slow.madeOnTheGUIThread(), 0);
    }

    const TempoGrid grid = m.doc->song.grid();
    const int64_t punch = grid.barStart(2);
    const fs::path audio = m.doc->audioURL();
    m.waitForWrites(); // the new song's folder is made by its first save
    fs::remove_all(audio); // made again with the take's file
    {
        const SlowCreates slow(r.folder.string());
        m.seek(punch + 5000, false);
        EXPECT_LE(timed([&] { m.record(); }), windowAnswerBound) << "the window waited for the take's file";
        EXPECT_TRUE(m.isRecording);
        EXPECT_TRUE(m.isPlaying);
        EXPECT_EQ(m.message, "Pre-roll from bar 1; recording at bar 3.");
        ASSERT_TRUE(r.playUntil(punch + 5 * 48000));
        ASSERT_TRUE(StudioTest::stopAndTakeIn(m));
        EXPECT_GE(slow.madeSince(), 2) << "the folder and the take's file";
        EXPECT_EQ(slow.madeOnTheGUIThread(), 0);
    }
    ASSERT_EQ(m.doc->song.takes.size(), 1u) << m.message;
    EXPECT_EQ(m.message, "Take recorded.");
    const Take take = m.doc->song.takes[0];
    const int64_t start = punch - *m.measured;
    EXPECT_EQ(take.startSample, start);
    EXPECT_EQ(WAVFile::info(audio / take.file).timeReference, std::optional<uint64_t>(uint64_t(start)));
    const std::vector<float> recorded = WAVFile::read(audio / take.file).channels.at(0);
    expectClicksOnTheirBeats(recorded, start, grid, {grid.barStart(2), grid.barStart(2) + 24000, grid.barStart(3)});

    // R, then Stop at once: the start is given up before its file is there.
    const auto wavs = [&] {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(audio))
            count += entry.path().extension() == ".wav";
        return count;
    };
    {
        const SlowCreates slow(r.folder.string());
        m.seek(punch, false);
        m.record();
        ASSERT_TRUE(m.isRecording);
        m.stop();
        EXPECT_FALSE(m.isRecording);
        EXPECT_FALSE(m.isPlaying);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return slow.doneSince() >= 1; }));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return wavs() == 1; })) << "the given-up file stays";
        StudioTest::outlast(300);
        EXPECT_FALSE(m.engine.isRecording()) << "the files that came late were armed";
        EXPECT_FALSE(m.engine.isPlaying());
        EXPECT_FALSE(m.isPlaying);
        EXPECT_EQ(slow.madeOnTheGUIThread(), 0);
    }
    EXPECT_EQ(m.doc->song.takes.size(), 1u);
}

// Take files written under `folder` take two seconds each to finish while this lives, as the last
// write-back of a take does on a busy disk; those finished on the window's thread are counted.
struct SlowFinishes {
    const int onGUIThread = DiskSyncWatch::closesOnGUIThread;
    const int finished = DiskSyncWatch::slowCloses;
    explicit SlowFinishes(const fs::path& folder)
    {
        const std::string path = folder.string();
        EXPECT_LT(path.size(), sizeof DiskSyncWatch::folder);
        std::strncpy(DiskSyncWatch::folder, path.c_str(), sizeof DiskSyncWatch::folder - 1);
        DiskSyncWatch::closesArmed = true;
    }
    ~SlowFinishes() { DiskSyncWatch::closesArmed = false; }
    int onTheGUIThread() const { return DiskSyncWatch::closesOnGUIThread - onGUIThread; }
    int since() const { return DiskSyncWatch::slowCloses - finished; }
};

// The loudest sample of a take's file as the song's reader reads it.
float peakOf(const fs::path& file)
{
    const std::vector<float> audio = WAVFile::read(file).channels.at(0);
    float peak = 0;
    for (const float x : audio)
        peak = std::max(peak, std::fabs(x));
    return peak;
}

// The take's file holds the whole take, its sizes written: at least `atLeast` frames (the round
// trip is taken off the front of a take from the song's start).
void expectWhole(const fs::path& audio, const Take& take, int64_t atLeast)
{
    EXPECT_GE(take.lengthSamples, atLeast) << take.file;
    EXPECT_EQ(WAVFile::info(audio / take.file).frames, take.lengthSamples) << take.file;
}

// On a disk where finishing a take's file takes two seconds, Stop answers at once: the window's
// longest turn across the stop and the finish stays well within what a person notices, and the take
// joins the song once its file is finished, whole, with its undo step and its save. R pressed while
// the take is still being finished records a second take, which starts once the first is finished
// and keeps its own audio.
TEST(Recording, StopOnADiskSlowToFinishTheTakeAnswersAtOnceAndARecordRightAfterKeepsBothTakes)
{
    Rigged r("slow-finish", 2);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    r.armFirstOn(1);
    m.waitForWrites(); // the new song's first save
    const size_t undoBefore = m.history.undos.size();
    const fs::path audio = m.doc->audioURL();
    const SlowFinishes slow(audio);

    r.sources.level = 0.1f;
    m.record();
    ASSERT_TRUE(r.playUntil(*m.recordStart + 2 * 48000));
    Platform::ViewKit::Testing::EventLoopTurns turns;
    ASSERT_TRUE(turns.works());
    // Stop as a press reaches the studio: on a turn of the window's loop.
    QMetaObject::invokeMethod(&m, [&] { m.stop(); }, Qt::QueuedConnection);
    ASSERT_TRUE(StudioTest::until([&] { return !m.isPlaying; }));
    EXPECT_FALSE(m.isRecording);
    EXPECT_TRUE(m.takesFinishing()) << "the take's file was finished before Stop returned";
    r.sources.level = 0.3f;
    EXPECT_LE(timed([&] { m.record(); }), windowAnswerBound) << "R waited for the take being finished";
    EXPECT_TRUE(m.isRecording);
    ASSERT_TRUE(StudioTest::until([&] { return !m.takesFinishing(); }));
    EXPECT_LT(turns.longestHeld().held, double(windowAnswerBound.count()))
        << "the window was held " << turns.longestHeld().held << " ms, " << turns.longestHeld().at << " ms in";
    ASSERT_EQ(m.doc->song.takes.size(), 1u) << m.message;
    EXPECT_EQ(m.history.undos.size(), undoBefore + 1);
    EXPECT_EQ(m.history.undoLabel(), std::optional<std::string>("Recording"));
    expectWhole(audio, m.doc->song.takes[0], 2 * 48000 - m.compensation());
    m.waitForWrites();
    EXPECT_EQ(SongDocument::open(r.folder).song.takes.size(), 1u) << "the take is saved once it is in";

    ASSERT_TRUE(r.playUntil(*m.recordStart + 2 * 48000)) << m.message;
    ASSERT_TRUE(StudioTest::stopAndTakeIn(m));
    EXPECT_EQ(m.message, "Take recorded.");
    ASSERT_EQ(m.doc->song.takes.size(), 2u);
    const Take first = m.doc->song.takes[0], second = m.doc->song.takes[1];
    EXPECT_NE(first.file, second.file);
    expectWhole(audio, first, 2 * 48000 - m.compensation());
    expectWhole(audio, second, 2 * 48000 - m.compensation());
    EXPECT_NEAR(peakOf(audio / first.file), 0.1f, 0.01f) << "the first take holds its own audio";
    EXPECT_NEAR(peakOf(audio / second.file), 0.3f, 0.01f) << "the second take holds its own audio";
    EXPECT_GE(slow.since(), 2);
    EXPECT_EQ(slow.onTheGUIThread(), 0) << "a take's file was finished on the window's thread";
}

// Undo pressed while the stopped take's file is still being finished takes the recording back once
// its take is in, not the step before it.
TEST(Recording, UndoRightAfterStopOnASlowDiskTakesTheRecordingBack)
{
    Rigged r("finish-undo", 2);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    m.arm(m.doc->song.tracks.front().id, false);
    m.rememberEdit("Rename Song");
    m.doc->song.name = "Renamed";
    m.songChanged();
    const SlowFinishes slow(m.doc->audioURL());
    m.record();
    ASSERT_TRUE(r.playUntil(*m.recordStart + 48000));
    m.stop();
    ASSERT_TRUE(m.takesFinishing());
    m.undo();
    ASSERT_TRUE(StudioTest::until([&] { return !m.takesFinishing(); }));
    EXPECT_TRUE(m.doc->song.takes.empty()) << m.message;
    EXPECT_EQ(m.doc->song.name, "Renamed") << "the step before the recording was taken back";
    EXPECT_EQ(m.message, "Undid recording.");
    EXPECT_EQ(m.history.redoLabel(), std::optional<std::string>("Recording"));
}

// Signal on the free inputs while a song's first take is still being finished on a slow disk adds no
// row and leaves what the stop said: the song has its take, only not in it yet.
TEST(Recording, SignalWhileTheFirstTakeIsFinishedAddsNoRowAndKeepsWhatTheStopSaid)
{
    Rigged r("finish-signal", 4);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    r.armFirstOn(1);
    m.waitForWrites();
    const SlowFinishes slow(m.doc->audioURL());
    m.record();
    ASSERT_TRUE(r.playUntil(*m.recordStart + 48000));
    m.stop();
    ASSERT_TRUE(m.takesFinishing());
    const size_t rows = m.doc->song.tracks.size();
    const std::string said = m.message;
    // Past the new song's first gathering of rows and the inputs' next looks at their signal.
    for (int i = 0; i < 48 && m.takesFinishing(); ++i) {
        r.ticks(1);
        EXPECT_EQ(m.doc->song.tracks.size(), rows) << "tick " << m.tick;
        EXPECT_EQ(m.message, said) << "tick " << m.tick;
    }
    ASSERT_TRUE(StudioTest::until([&] { return !m.takesFinishing(); }));
    EXPECT_EQ(m.doc->song.takes.size(), 1u) << m.message;
    EXPECT_EQ(m.doc->song.tracks.size(), rows);
}

// What a person may do while a stopped take's file is still being finished on a slow disk keeps the
// take in its song's song.json, whole: quitting waits for the finish, within its bound; closing the
// song or opening another one lets the take join the song as it was closed. The closed song stays
// locked until its take is in its song.json: no other studio takes it meanwhile, and reopening it
// right away waits for that write and reads the take.
TEST(Recording, QuittingClosingOrOpeningAnotherSongWhileTheTakeIsFinishedKeepsTheTake)
{
    struct Row {
        const char* what;
        std::function<void(AppModel&, const fs::path& song)> then;
    };
    const Row rows[] = {
        {"quit", [](AppModel& m, const fs::path&) { m.terminate(); }},
        {"close", [](AppModel& m, const fs::path&) { m.closeSong(); }},
        {"close-reopen",
         [](AppModel& m, const fs::path& song) {
             m.closeSong();
             LockFile other;
             EXPECT_EQ(other.take(OxbaneStudio::SongLock::lockFile(song)), LockFile::Outcome::heldElsewhere)
                 << "the song's lock went before its take was in";
             m.beginOpenSong(song);
         }},
        {"open-another", [](AppModel& m, const fs::path&) {
             m.load(m.createSong(StudioTest::scratch("finish-other") / "Other.talvek", "Other"), true);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Rigged r(std::string("finish-") + row.what, 2);
        AppModel& m = r.model;
        ASSERT_TRUE(m.device) << m.deviceError.value_or("");
        m.arm(m.doc->song.tracks.front().id, false);
        m.waitForWrites();
        const fs::path audio = m.doc->audioURL();
        const SlowFinishes slow(audio);
        m.record();
        ASSERT_TRUE(r.playUntil(*m.recordStart + 48000));
        m.stop();
        ASSERT_TRUE(m.takesFinishing());
        const int64_t roundTrip = m.compensation();
        row.then(m, r.folder);
        ASSERT_TRUE(StudioTest::until([&] { return !m.takesFinishing() && !m.isOpeningSong(); }));
        if (m.doc && m.doc->url == r.folder)
            EXPECT_EQ(m.doc->song.takes.size(), 1u) << "the song was read again before its take was saved";
        m.waitForWrites();
        const SongDocument saved = SongDocument::open(r.folder);
        ASSERT_EQ(saved.song.takes.size(), 1u);
        expectWhole(audio, saved.song.takes[0], 48000 - roundTrip);
        EXPECT_EQ(slow.onTheGUIThread(), 0);
    }
}

// The syncs of a song's folder in the order they were made, each with whether the song's file on
// the disk named the file synced at that moment, and whether the window's thread made it.
struct SyncSeen {
    std::string path;
    bool songNamedIt = false;
    bool onGUIThread = false;
};
std::mutex syncsLock;
std::vector<SyncSeen> syncsSeen;
fs::path syncsSong;

void seeSync(const char* path)
{
    std::ifstream in(syncsSong / "song.json");
    const std::string song{std::istreambuf_iterator<char>(in), {}};
    const std::string name = fs::path(path).filename().string();
    std::lock_guard guard(syncsLock);
    syncsSeen.push_back({path, !name.empty() && song.find(name) != std::string::npos, DiskSyncWatch::onTheGUIThread()});
}

// A take's file is on the disk before the song's file names it: flushed, with its folder's entry of
// it, on the take's own thread as it is finished, before the write of the song.json that lists it.
TEST(Recording, ATakesFileIsOnTheDiskBeforeTheSongsFileNamesIt)
{
    Rigged r("flushed-take", 2);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    r.armFirstOn(1);
    m.waitForWrites();
    syncsSong = r.folder;
    syncsSeen.clear();
    const std::string watched = r.folder.string();
    std::strncpy(DiskSyncWatch::folder, watched.c_str(), sizeof DiskSyncWatch::folder - 1);
    DiskSyncWatch::synced = &seeSync;
    DiskSyncWatch::armed = true;
    r.recordFor(48000);
    m.waitForWrites();
    DiskSyncWatch::armed = false;
    DiskSyncWatch::synced = nullptr;

    ASSERT_EQ(m.doc->song.takes.size(), 1u) << m.message;
    const fs::path take = m.doc->audioURL() / m.doc->song.takes[0].file;
    std::lock_guard guard(syncsLock);
    const auto flushed = std::find_if(syncsSeen.begin(), syncsSeen.end(), [&](const SyncSeen& s) { return s.path == take; });
    ASSERT_NE(flushed, syncsSeen.end()) << "the take's file was never flushed";
    EXPECT_FALSE(flushed->songNamedIt) << "song.json named the take before its file was on the disk";
    EXPECT_FALSE(flushed->onGUIThread) << "the take was flushed on the window's thread";
    EXPECT_EQ(std::count_if(syncsSeen.begin(), syncsSeen.end(), [&](const SyncSeen& s) { return s.path == take; }), 1);
    const auto entry = std::find_if(flushed, syncsSeen.end(), [&](const SyncSeen& s) { return s.path == take.parent_path(); });
    ASSERT_NE(entry, syncsSeen.end()) << "the take's folder entry was never flushed";
    EXPECT_FALSE(entry->songNamedIt);
    // The song's own write comes after, and names the take.
    const auto song = std::find_if(entry, syncsSeen.end(), [&](const SyncSeen& s) {
        return fs::path(s.path).parent_path() == r.folder && fs::path(s.path).filename().string().rfind(".song.json.", 0) == 0;
    });
    EXPECT_NE(song, syncsSeen.end()) << "no write of song.json followed the take's flush";
    EXPECT_EQ(SongDocument::open(r.folder).song.takes.size(), 1u);
}

// A start whose audio folder cannot be made fails with the folder's error and arms nothing.
TEST(Recording, AStartWhoseFolderCannotBeMadeSaysWhyAndArmsNothing)
{
    Rigged r("no-folder", 2);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device) << m.deviceError.value_or("");
    m.arm(m.doc->song.tracks.front().id, false);
    const std::string why = StudioTest::fileWhereTheAudioFolderGoes(m);
    ASSERT_FALSE(why.empty());

    m.record();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !m.isRecording; }));
    EXPECT_EQ(m.message, "Could not start recording: " + why);
    EXPECT_FALSE(m.isPlaying);
    EXPECT_FALSE(m.recordStart);
    EXPECT_FALSE(m.engine.isRecording());
    EXPECT_FALSE(m.engine.isPlaying());
    EXPECT_TRUE(m.doc->song.takes.empty());
}

TEST(Recording, UnpluggingMidTakeKeepsWhatWasRecordedAndPluggingBackReopens)
{
    Rigged r("unplug");
    AppModel& m = r.model;
    ASSERT_TRUE(m.device);
    m.arm(m.doc->song.tracks.front().id, false);
    m.record();
    ASSERT_TRUE(m.isRecording) << m.message;
    ASSERT_TRUE(r.playUntil(3 * 48000));

    const std::string name = r.rig->config.name;
    r.rig->unplug();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !m.isRecording && !m.takesFinishing(); }));
    EXPECT_EQ(m.message, name + " was disconnected.");
    EXPECT_EQ(m.deviceError, std::optional<std::string>(name + " was disconnected."));
    EXPECT_FALSE(m.device);
    ASSERT_EQ(m.doc->song.takes.size(), 1u);
    EXPECT_GT(m.doc->song.takes[0].lengthSamples, 48000);

    r.rig->plugBack();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return m.device.has_value(); }));
    EXPECT_EQ(m.message, name + " connected.");
}

TEST(Recording, ARecordingNeverTakesTheNameOfADeletedTakesFile)
{
    Rigged r("names", 2);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device);
    const int64_t track = r.armFirstOn(1);

    const auto takeAt = [&](float level) {
        r.sources.level = level;
        m.seek(m.doc->song.grid().barStart(1), false);
        r.recordFor(48000);
    };
    takeAt(0.1f);
    takeAt(0.2f);
    ASSERT_EQ(m.doc->song.takes.size(), 2u);
    const Take second = m.doc->song.takes[1];
    m.deleteChunk(track, second.id);
    takeAt(0.3f);
    ASSERT_EQ(m.doc->song.takes.size(), 2u);
    EXPECT_NE(m.doc->song.takes[1].file, second.file) << "the deleted take's file is kept for undo";

    m.undo();
    m.undo();
    ASSERT_EQ(m.doc->song.takes.size(), 2u);
    ASSERT_EQ(m.doc->song.takes[1].id, second.id);
    EXPECT_NEAR(peakOf(r.folder / "audio" / second.file), 0.2f, 0.01f) << "the deleted take plays its own audio";
}

TEST(Recording, TenArmedTracksRecordTheFirstEightAndSayWhichWereLeftOut)
{
    Rigged r("ten", 10);
    AppModel& m = r.model;
    ASSERT_TRUE(m.device);
    while (m.doc->song.tracks.size() < 10)
        m.addRow(int64_t(m.doc->song.tracks.size()), false);
    for (const Track& track : std::vector<Track>(m.doc->song.tracks))
        if (!track.armed)
            m.arm(track.id, true);
    const std::string ninth = m.doc->song.tracks[8].name, tenth = m.doc->song.tracks[9].name;
    const std::string warning = "⚠︎ Only 8 tracks record at once; not recorded: " + ninth + ", " + tenth + ".";

    m.record();
    ASSERT_TRUE(m.isRecording) << m.message;
    EXPECT_EQ(m.message, warning);
    ASSERT_TRUE(r.playUntil(48000));
    ASSERT_TRUE(StudioTest::stopAndTakeIn(m));
    EXPECT_EQ(m.doc->song.takes.size(), 8u);
    EXPECT_EQ(m.message, warning);
}

// A recording stops at the longest a song lasts (here moved to two seconds: twelve hours are not
// recorded in a test) and says so; the take ends there, whatever the file took in the last cycle, and
// the song opens again. At the real length, a take that ends at twelve hours opens and one a sample
// past does not.
TEST(Recording, ARecordingStopsAtTheLongestASongLastsAndTheSongOpensAgain)
{
    constexpr int64_t limit = 96000;
    Rigged r("limit", 4, limit);
    AppModel& m = r.model;
    m.record();
    ASSERT_TRUE(m.isRecording) << m.message;
    for (int i = 0; i < 2000 && m.isRecording; ++i)
        r.ticks(1);
    ASSERT_FALSE(m.isRecording) << "the recording went on past its end";
    EXPECT_EQ(m.message, AppModel::recordingStoppedAtTheLimit) << "said at once";
    ASSERT_TRUE(StudioTest::until([&] { return !m.takesFinishing(); }));
    EXPECT_EQ(m.message, AppModel::recordingStoppedAtTheLimit);
    ASSERT_EQ(m.doc->song.takes.size(), 1u);
    const Take take = m.doc->song.takes[0];
    EXPECT_EQ(take.endSample(), limit);
    EXPECT_GE(WAVFile::Reader(m.doc->audioURL(), take.file).info().frames, take.lengthSamples);
    m.waitForWrites();
    EXPECT_EQ(SongDocument::open(r.folder).song.takes.at(0).endSample(), limit) << "as saved";

    m.seek(2 * limit, false); // a bar past it, whatever the round trip takes off the start
    m.record();
    EXPECT_FALSE(m.isRecording);
    EXPECT_EQ(m.message, "Recording cannot start at 12 hours or later, the longest a song can last.");

    const int64_t twelveHours = SongDocument::longestSongSamples(48000);
    EXPECT_EQ(twelveHours, int64_t(12) * 3600 * 48000);
    struct Row {
        const char* what;
        int64_t end;
        bool opens;
    };
    const Row rows[] = {{"a take ending at 12 hours", twelveHours, true}, {"a sample past", twelveHours + 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SongDocument document = SongDocument::create(StudioTest::scratch(std::string("limit-") + (row.opens ? "at" : "past")) / "Long.talvek", "Long");
        document.song.takes.push_back(Take(1, take.file, row.end - take.lengthSamples, take.lengthSamples));
        fs::copy_file(m.doc->audioURL() / take.file, document.audioURL() / take.file);
        document.save();
        if (row.opens)
            EXPECT_NO_THROW(SongDocument::open(document.url));
        else
            EXPECT_THROW(SongDocument::open(document.url), SongFileError);
    }
}
