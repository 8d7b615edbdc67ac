// Tracks through their FX boards: the render the engine gets, the newest of two renders winning,
// a knob change heard while the song plays, and prints that equal an offline render of the dry
// audio with its tail.

#include "DiskSyncWatch.h"
#include "WriteBackSeam.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "Platform/Units/LV2Plugins.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "TrackerEngine/engine/te_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t rate = 48000;
constexpr std::int64_t tail = 4 * rate;

// What a track plays, read back from its scratch file: the engine gets the board's print as a
// file, never a buffer in memory.
std::vector<float> samplesOf(const AudioEngine::TrackFile& file)
{
    std::vector<float> samples(file ? std::size_t(file->size()) : 0);
    if (file)
        file->read(0, samples.size(), samples.data());
    return samples;
}

std::vector<float> heardOf(const AppModel& model, std::int64_t track)
{
    EXPECT_FALSE(model.heard.count(int(track))) << "a track with audio is heard from a scratch file";
    const auto found = model.heardFiles.find(int(track));
    return found == model.heardFiles.end() ? std::vector<float>{} : samplesOf(found->second);
}

// A take of `seconds` of a 110 Hz tone on track 1, from half a second in.
void addTake(AppModel& model, int seconds)
{
    fs::create_directories(model.doc->audioURL());
    std::vector<float> take(size_t(seconds * rate));
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = 0.4f * float(std::sin(double(i) * 2 * M_PI * 110 / double(rate)));
    WAVFile::write(model.doc->audioURL() / "T01-take01.wav", {take}, int(rate));
    model.doc->song.takes.push_back(Take(1, "T01-take01.wav", rate / 2, std::int64_t(take.size())));
}

Board boardOf(const std::string& name, SpacePedal pedal, ParameterValues values = {})
{
    return Board(name, {BoardSlot{QUuid::createUuid(), SpacePedals::name(pedal), SpacePedals::component(pedal),
                                  std::move(values), true}});
}

struct Boards : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    fs::path folder;
    std::vector<float> dry;

    void SetUp() override
    {
        SpacePedals::registerAll();
        folder = StudioTest::scratch("boards") / "Boards.talvek";
        model.doc = StudioTest::makeSong(folder, "Boards");
        model.engine.prepareHeadless(double(rate));
        addTake(model, 2);
        dry = model.dryAudio(1);
    }

    static std::vector<float> offline(const Board& board, std::vector<float> input)
    {
        input.resize(input.size() + size_t(tail), 0.0f);
        return BoardChain(board, double(rate)).render(input);
    }
    bool settled()
    {
        return StudioTest::waitUntil([&] { return model.rendering.empty() && !model.busy; });
    }
};

TEST_F(Boards, ATrackIsHeardThroughItsBoardAndTheNewestOfTwoRendersWins)
{
    ASSERT_EQ(dry.size(), size_t(rate / 2 + 2 * rate));
    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    const Board canyon = boardOf("Canyon", SpacePedal::reverb, {{"3", 4}});
    model.rebuild({1});
    ASSERT_TRUE(settled()) << "the track's dry render never came";
    ASSERT_EQ(heardOf(model, 1), dry);
    model.setBoard(1, dust);
    EXPECT_TRUE(model.rendering.count(1));
    EXPECT_EQ(heardOf(model, 1), dry) << "the track plays as recorded while its render runs";
    model.setBoard(1, canyon);
    ASSERT_TRUE(settled());

    const std::vector<float> expected = offline(canyon, dry);
    EXPECT_EQ(heardOf(model, 1), expected);
    EXPECT_EQ(model.wetCache[1].key.sounding, canyon.sounding());
    EXPECT_EQ(samplesOf(model.wetCache[1].audio), expected);
    EXPECT_EQ(model.message, "");

    // Nothing changed: the cached render goes in at once, no render runs.
    model.rebuild({1});
    EXPECT_TRUE(model.rendering.empty());
    EXPECT_EQ(heardOf(model, 1), expected);
}

// The studio lists the installed plug-ins on a thread of its own, each new one tried in the probe,
// while the song given at the start opens: a board naming one the list does not hold yet plays as
// recorded with nothing said, and is heard through its plug-in once the list is in. Only a plug-in
// the finished list lacks is said to be missing. The probe here answers as the studio's does once
// the test lets it, so the song is open before the list is in on any machine.
TEST(BoardPlugIns, ASongOpenedWhileThePlugInsAreListedIsHeardThroughThemOnceTheyAre)
{
    const fs::path dir = StudioTest::scratch("board-plug-ins");
    const fs::path lv2 = dir / "lv2";
    fs::create_directories(lv2);
    for (const char* installed : {"core.lv2", "eg-amp.lv2"})
        fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, lv2 / installed);
    ::setenv("LV2_PATH", lv2.c_str(), 1); // before this process's first look at its plug-ins
    const fs::path gate = dir / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const fs::path probe = dir / "probe.sh";
    std::ofstream(probe) << "#!/bin/sh\nread go < '" << gate.string() << "'\necho instantiated\necho passed 0\n";
    fs::permissions(probe, fs::perms::owner_all);

    // Track 1 through the example amplifier at -20 dB; track 2 through a plug-in no one installed.
    const fs::path folder = dir / "Amp.talvek";
    {
        SongDocument doc = StudioTest::makeSong(folder, "Amp");
        doc.song.tracks.emplace_back(2, "Track 2");
        std::vector<float> tone(static_cast<size_t>(rate));
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.4f * float(std::sin(double(i) * 2 * M_PI * 110 / double(rate)));
        WAVFile::write(doc.audioURL() / "T01.wav", {tone}, int(rate));
        for (std::int64_t track : {1, 2})
            doc.song.takes.push_back(Take(track, "T01.wav", 0, std::int64_t(tone.size())));
        const auto slot = [](const std::string& uri, const std::string& name, ParameterValues values) {
            const auto d = Platform::Units::LV2Plugins::description(uri);
            return BoardSlot{QUuid::createUuid(), name, EffectComponent{d.type, d.subType, d.manufacturer}, std::move(values), true};
        };
        doc.song.attach(Board("Quiet", {slot("http://lv2plug.in/plugins/eg-amp", "Simple Amplifier", {{"0", -20}})}), 1);
        doc.song.attach(Board("Gone", {slot("urn:oxbane:test:absent", "Absent", {})}), 2);
        doc.save();
    }

    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.engine.prepareHeadless(double(rate));
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, true, probe}, nullptr);
    model.followEffectScans(rack);
    rack.startScan();
    model.openSong(folder);
    ASSERT_TRUE(model.doc);
    const std::vector<float> dry = model.dryAudio(1);
    ASSERT_EQ(dry.size(), size_t(rate));
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        return model.heardFiles.count(1) && model.heardFiles.count(2) && model.rendering.empty();
    })) << "the tracks' dry renders never came";
    EXPECT_TRUE(rack.isScanning());
    EXPECT_EQ(heardOf(model, 1), dry) << "the track plays as recorded while the plug-ins are listed";
    EXPECT_EQ(model.message, "") << "a plug-in not listed yet is said to be missing";

    std::ofstream(gate) << "go\n";
    std::vector<float> input = dry;
    input.resize(input.size() + size_t(tail), 0.0f);
    std::vector<float> expected;
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        if (rack.isScanning())
            return false;
        if (expected.empty())
            expected = BoardChain(model.doc->song.board(1).value(), double(rate)).render(input);
        return model.rendering.empty() && heardOf(model, 1) == expected;
    })) << "the track was never heard through its plug-in once it was listed";
    EXPECT_NE(expected, input);
    EXPECT_EQ(heardOf(model, 2), dry);
    EXPECT_EQ(model.message, "⚠︎ Absent is not installed on this computer. The track plays as recorded.");
}

// A track longer than a few seconds renders on a worker: the edit returns at once, the track plays
// what it played until the render is in, and of two edits in a row only the newer one lands.
TEST_F(Boards, ALongTrackRendersOffTheWindowsThreadAndOnlyItsNewestEditLands)
{
    std::vector<float> take(size_t(12 * rate));
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = 0.3f * float(std::sin(double(i) * 2 * M_PI * 220 / double(rate)));
    WAVFile::write(model.doc->audioURL() / "T01-take02.wav", {take}, int(rate));
    model.rebuild({1});
    ASSERT_TRUE(settled());
    const std::vector<float> before = heardOf(model, 1);
    ASSERT_EQ(before, dry);

    int landed = 0;
    QObject::connect(&model, &AppModel::heardChanged, &model, [&](std::int64_t track) { landed += track == 1; });
    model.doc->song.takes.push_back(Take(1, "T01-take02.wav", 3 * rate, std::int64_t(take.size())));
    model.rebuild({1});
    EXPECT_TRUE(model.rendering.count(1)) << "the render runs on after the edit returns";
    EXPECT_EQ(heardOf(model, 1), before) << "the track plays what it played meanwhile";
    model.doc->song.takes.back().startSample = 4 * rate; // moved again before the first render is in
    model.rebuild({1});
    ASSERT_TRUE(settled());
    OxbaneStudio::renderPool().waitForDone();
    QCoreApplication::processEvents();

    const std::vector<float> expected = model.dryAudio(1);
    ASSERT_EQ(expected.size(), size_t(16 * rate));
    EXPECT_EQ(heardOf(model, 1), expected);
    EXPECT_EQ(model.overviews[0], Render::overview(expected, 256));
    EXPECT_EQ(landed, 1) << "the first edit's render never reached the engine";
}

// Closing a song stops its renders, and so does the end of the studio's model with the song still
// open (a test program's studio as the test ends, before the program's own end takes Qt apart):
// those still queued never start, the one running stops within a block, and the next song's renders
// find the pool free. On a disk whose write-behind takes half a second a call, the four tracks'
// renders would write behind a dozen times more.
enum class SongEnd { closed, modelEnded };

struct BoardsEnding : Boards, ::testing::WithParamInterface<SongEnd> {};

TEST_P(BoardsEnding, StopsTheSongsQueuedAndRunningRenders)
{
    std::vector<float> take(size_t(60 * rate));
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = 0.3f * float(std::sin(double(i) * 2 * M_PI * 220 / double(rate)));
    WAVFile::write(model.doc->audioURL() / "long.wav", {take}, int(rate));
    for (const std::int64_t track : {1, 2, 3, 4})
        model.doc->song.takes.push_back(Take(track, "long.wav", 0, std::int64_t(take.size())));
    const int threads = renderPool().maxThreadCount();
    renderPool().setMaxThreadCount(1); // one render runs, the others wait their turn
    const WriteBackSeam slowDisk(SampleFile::scratchFolder(), std::chrono::milliseconds(500));
    model.rebuild({1, 2, 3, 4});
    ASSERT_TRUE(StudioTest::waitUntil([&] { return slowDisk.calls() > 0; })) << "no render began";
    if (GetParam() == SongEnd::closed)
        model.closeSong();
    else
        studio.model.reset(); // `model` is gone from here on
    const int endedAt = slowDisk.calls();
    renderPool().waitForDone();
    const int after = slowDisk.calls() - endedAt;
    renderPool().setMaxThreadCount(threads);
    EXPECT_LE(after, 1) << "the ended song's renders went on writing";
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardsEnding, ::testing::Values(SongEnd::closed, SongEnd::modelEnded),
                         [](const ::testing::TestParamInfo<SongEnd>& info) {
                             return std::string(info.param == SongEnd::closed ? "ClosingTheSong" : "TheModelsEnd");
                         });

// An edit of a long track renders it again only where the edit changed what it plays, over the
// render it played: an undone split renders nothing (the track and its board's print stay the very
// files they were), a deleted chunk or a new take only their own stretch; what plays is the render
// of the whole track all the same, and so are its lane's peaks.
TEST_F(Boards, AnEditRendersTheTrackAgainOnlyWhereItChanged)
{
    std::vector<float> take(size_t(30 * rate));
    for (size_t i = 0; i < take.size(); ++i)
        take[i] = 0.3f * float(std::sin(double(i) * 2 * M_PI * 220 / double(rate)));
    WAVFile::write(model.doc->audioURL() / "T01-take02.wav", {take}, int(rate));
    WAVFile::write(model.doc->audioURL() / "T01-take03.wav", {std::vector<float>(size_t(rate), 0.25f)}, int(rate));
    model.doc->song.takes.push_back(Take(1, "T01-take02.wav", 3 * rate, std::int64_t(take.size())));
    model.rebuild({1});
    ASSERT_TRUE(settled());
    // Bytes the studio has written since its start, every thread's (the song's own file a few KB).
    const auto written = [] {
        std::ifstream io("/proc/self/io");
        std::string key;
        std::int64_t value = 0;
        while (io >> key >> value)
            if (key == "wchar:")
                return value;
        return std::int64_t{-1};
    };
    const std::int64_t slack = 64 << 10;
    const auto heardIsWhole = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<float> expected = model.dryAudio(1);
        EXPECT_EQ(heardOf(model, 1), expected);
        EXPECT_EQ(model.overviews[0], Render::overview(expected, 256));
    };
    heardIsWhole("first render");
    const AudioEngine::TrackFile first = model.heardFiles[1];

    model.live->playhead = 12 * rate;
    model.splitAtPlayhead(1);
    ASSERT_EQ(model.history.undoLabel(), std::optional<std::string>("Split"));
    std::int64_t start = written();
    model.undo();
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.heardFiles[1], first) << "an undone split changes nothing the track plays";
    EXPECT_LE(written() - start, slack);
    heardIsWhole("split undone");

    model.live->playhead = 20 * rate;
    model.splitAtPlayhead(1);
    ASSERT_TRUE(model.selectedChunk);
    start = written();
    model.deleteChunk(1, model.selectedChunk->take);
    ASSERT_TRUE(settled());
    heardIsWhole("chunk deleted");
    EXPECT_LE(written() - start, slack) << "the track's end is cut off, nothing of it written again";

    start = written();
    model.doc->song.takes.push_back(Take(1, "T01-take03.wav", 25 * rate, rate));
    model.rebuild({1});
    ASSERT_TRUE(settled());
    heardIsWhole("take added");
    EXPECT_LE(written() - start, rate * std::int64_t(sizeof(float)) + slack) << "only the new take's second is written";

    // Through a board: a split undone and done again hands the print the track already had.
    model.setBoard(1, boardOf("Dust", SpacePedal::tape, {{"3", 6}}));
    ASSERT_TRUE(settled());
    const AudioEngine::TrackFile print = model.heardFiles[1];
    model.live->playhead = 8 * rate;
    model.splitAtPlayhead(1);
    model.undo();
    ASSERT_TRUE(settled());
    model.redo();
    ASSERT_TRUE(settled());
    EXPECT_EQ(model.heardFiles[1], print) << "the board's print of an unchanged track is the one it had";
}

TEST_F(Boards, APrintIsTheOfflineRenderWithItsTailAndNeverWritesOverAKeptPrint)
{
    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    model.setBoard(1, dust);
    ASSERT_TRUE(settled());
    const size_t steps = model.history.undos.size();

    model.printThroughBoard(1);
    EXPECT_EQ(model.busy, std::optional<std::string>("Printing Track 1 through Dust…"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(model.doc->song.takes.size(), 2u) << model.message;
    const Take print = model.doc->song.takes.back();
    EXPECT_EQ(print.kind, "printed");
    EXPECT_EQ(print.startSample, 0);
    EXPECT_FALSE(model.doc->song.board(1)) << "the board comes off the track";
    EXPECT_EQ(model.history.undos.size(), steps + 1);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Print Through Board"));
    EXPECT_EQ(model.message, "Printed Track 1 through Dust. The board is off the track; Ctrl+Z brings the recording back.");
    model.waitForWrites();
    EXPECT_EQ(SongDocument::open(folder).song.takes.size(), 2u) << "saved at once";

    const std::vector<float> expected = offline(dust, dry);
    const std::vector<float> printed = WAVFile::read(model.doc->audioURL() / print.file).channels.at(0);
    ASSERT_GE(printed.size(), dry.size());
    ASSERT_LE(printed.size(), dry.size() + size_t(tail));
    EXPECT_EQ(std::int64_t(printed.size()), print.lengthSamples);
    double worst = 0;
    for (size_t i = 0; i < printed.size(); ++i)
        worst = std::max(worst, std::fabs(double(printed[i]) - double(expected[i])));
    EXPECT_LT(worst, 1.0 / 4194304) << "equal but for the 24-bit rounding";

    // The undone print's file stays for redo; the next print takes another name.
    model.undo();
    EXPECT_TRUE(model.doc->song.board(1));
    model.printThroughBoard(1);
    ASSERT_TRUE(settled());
    ASSERT_EQ(model.doc->song.takes.size(), 2u) << model.message;
    EXPECT_NE(model.doc->song.takes.back().file, print.file);
    EXPECT_EQ(WAVFile::read(model.doc->audioURL() / print.file).channels.at(0), printed);
}

TEST_F(Boards, PrintingATrackWithoutTakesOrBoardSaysWhatItCan)
{
    model.printThroughBoard(1);
    EXPECT_EQ(model.message, "") << "no board: nothing";
    model.doc->song.addTrack(1);
    model.setBoard(2, boardOf("Dust", SpacePedal::tape));
    model.printThroughBoard(2);
    EXPECT_EQ(model.message, "Nothing is recorded on that track yet.");
}

// What a track's EQ auditions: the board before its last EQ over the dry track, printed on a
// worker into a scratch file, the samples a print of the whole buffer in memory gives.
TEST_F(Boards, TheEQAuditionHearsTheBoardBeforeItsLastEQFromAScratchFile)
{
    const BoardSlot eq{QUuid::createUuid(), "EQ", EffectComponent::eq, EQShape::flat().values(), true};
    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    Board dustThenEQ = dust;
    dustThenEQ.slots_.push_back(eq);
    struct Case {
        const char* what;
        std::optional<Board> board;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"no board", std::nullopt, dry},
        {"a board with an EQ last", dustThenEQ, BoardChain(dust, double(rate)).render(dry)},
        {"a board of an EQ alone", Board("Flat", {eq}), dry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.doc->song.attach(c.board, 1);
        std::optional<HeldSamples> heard;
        model.preEQAudio(1, [&](HeldSamples audio) { heard = std::move(audio); });
        ASSERT_TRUE(StudioTest::waitUntil([&] { return heard.has_value(); }));
        ASSERT_TRUE(heard->file()) << "held in a scratch file, not in memory";
        EXPECT_EQ(samplesOf(heard->file()), c.expected);
    }

    // A track playing its dry render auditions that very file, rendering nothing again.
    model.doc->song.attach(std::nullopt, 1);
    model.rebuild({1});
    ASSERT_TRUE(settled());
    std::optional<HeldSamples> heard;
    model.preEQAudio(1, [&](HeldSamples audio) { heard = std::move(audio); });
    ASSERT_TRUE(StudioTest::waitUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard->file(), model.heardFiles[1]);
}

// A song playing on a virtual interface in real time, its one track 20 s of a rich tone.
struct PlayingBoards : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::unique_ptr<StudioTest::VirtualRig> rig;
    std::vector<float> dry;

    void SetUp() override
    {
        SpacePedals::registerAll();
        Platform::Audio::VirtualDeviceConfig config;
        config.name = "Board Box";
        config.uid = "test.boards.playing";
        rig = std::make_unique<StudioTest::VirtualRig>(config, 1);
        const fs::path folder = StudioTest::scratch("boards-playing") / "Playing.talvek";
        SongDocument document = model.createSong(folder, "Playing");
        document.song.deviceUID = config.uid;
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.load(std::move(document), true);
        rig->drive(model.engine);

        fs::create_directories(model.doc->audioURL());
        std::vector<float> take(size_t(20 * rate));
        for (size_t i = 0; i < take.size(); ++i) {
            const double t = double(i) / double(rate);
            take[i] = float(0.3 * std::sin(t * 2 * M_PI * 110) + 0.2 * std::sin(t * 2 * M_PI * 331.5));
        }
        WAVFile::write(model.doc->audioURL() / "T01-take01.wav", {take}, int(rate));
        model.doc->song.takes.push_back(Take(1, "T01-take01.wav", 0, std::int64_t(take.size())));
        dry = model.dryAudio(1);
        dry.resize(dry.size() + size_t(tail), 0.0f);
    }
    void TearDown() override
    {
        model.closeSong();
        rig->halt();
    }
};

TEST_F(PlayingBoards, AKnobChangeWhilePlayingArrivesAfterOneWindowRenderCrossfaded)
{
    Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    model.setBoard(1, dust);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
    const std::vector<float> before = heardOf(model, 1);
    ASSERT_EQ(before, BoardChain(dust, double(rate)).render(dry));

    model.play();
    ASSERT_TRUE(model.isPlaying) << model.message;
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() > rate / 2; }));

    struct Handed {
        std::vector<float> audio;
        bool whole;
    };
    std::vector<Handed> handed;
    QObject::connect(&model, &AppModel::heardChanged, &model, [&](std::int64_t track) {
        if (track == 1)
            handed.push_back({heardOf(model, 1), model.rendering.count(1) == 0});
    });

    dust.slots_[0].values["3"] = 2; // the Mix knob turned down
    model.boardsChanged({dust});
    const std::int64_t from = model.engine.position();
    studio.clock->advance(0.15); // the debounce while playing
    const std::int64_t to = model.engine.position();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
    ASSERT_TRUE(model.isPlaying);

    const std::vector<float> after = BoardChain(dust, double(rate)).render(dry);
    ASSERT_GE(handed.size(), 2u);
    EXPECT_FALSE(handed.front().whole) << "a window ahead of the playhead goes in before the whole render";
    EXPECT_TRUE(handed.back().whole);
    EXPECT_EQ(handed.back().audio, after);

    // The window starts at the playhead of the change; the track is unchanged before it.
    const std::vector<float>& first = handed.front().audio;
    ASSERT_EQ(first.size(), before.size());
    std::int64_t keepFrom = 0;
    while (keepFrom < std::int64_t(first.size()) && first[size_t(keepFrom)] == before[size_t(keepFrom)])
        ++keepFrom;
    EXPECT_GE(keepFrom, from);
    EXPECT_LE(keepFrom, to);

    // Past the fade it is the new board's print of the window, pre-rolled one second.
    const BoardSwap::Window window = *BoardSwap::forwardWindow(keepFrom, std::int64_t(dry.size()), double(rate));
    const std::vector<float> printed = BoardChain(dust, double(rate))
        .render(std::vector<float>(dry.begin() + window.renderFrom, dry.begin() + window.end));
    const std::int64_t fade = BoardSwap::fadeFrames(double(rate));
    for (std::int64_t i = keepFrom + fade; i < window.end - fade; ++i)
        ASSERT_EQ(first[size_t(i)], printed[size_t(i - window.renderFrom)]) << "at " << i;

    // Across the fade the new print's share grows from nothing to all of it.
    std::optional<double> start;
    double share = 0;
    for (std::int64_t i = keepFrom; i < keepFrom + fade; ++i) {
        const double old = before[size_t(i)];
        const double fresh = printed[size_t(i - window.renderFrom)];
        if (std::fabs(fresh - old) < 0.01)
            continue;
        const double g = (double(first[size_t(i)]) - old) / (fresh - old);
        EXPECT_GT(g, share - 0.001) << "at " << i;
        EXPECT_LT(g, 1.001) << "at " << i;
        start = start.value_or(g);
        share = g;
    }
    ASSERT_TRUE(start);
    EXPECT_LT(*start, 0.1);
    EXPECT_GT(share, 0.9);
}

// A scratch file's close frees its blocks, which on a busy disk takes as long as the disk does (a
// fifth of a second here). However a knob turn's renders land, late or in time, and whatever they
// leave behind (the window's patch, the print before it, the ring of the crossfade's old side), no
// scratch file is closed on the window's thread; they are all closed, elsewhere.
TEST_F(PlayingBoards, AKnobTurnClosesNoScratchFileOnTheWindowsThread)
{
    Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    model.setBoard(1, dust);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
    model.play();
    ASSERT_TRUE(model.isPlaying) << model.message;
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() > rate / 2; }));

    const std::string folder = SampleFile::scratchFolder().string();
    std::snprintf(DiskSyncWatch::folder, sizeof DiskSyncWatch::folder, "%s", folder.c_str());
    DiskSyncWatch::closeSlownessMs = 200;
    DiskSyncWatch::closesOnGUIThread = 0;
    const int before = DiskSyncWatch::slowCloses;
    DiskSyncWatch::closesArmed = true;
    for (const double mix : {2.0, 5.0, 3.0}) {
        dust.slots_[0].values["3"] = mix;
        model.boardsChanged({dust});
        studio.clock->advance(0.15); // the debounce while playing
        ASSERT_TRUE(StudioTest::waitUntil([&] { return model.rendering.empty(); }));
        // The crossfade onto the whole print ends, and its old side goes.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return te_track_swap_busy(model.engine.kernel(), 0) == 0; }));
        QCoreApplication::processEvents();
    }
    model.stop();
    model.closeSong();
    renderPool().waitForDone();
    QCoreApplication::processEvents();
    SampleFile::waitForReleases();
    DiskSyncWatch::closesArmed = false;
    EXPECT_EQ(DiskSyncWatch::closesOnGUIThread, 0);
    EXPECT_GT(DiskSyncWatch::slowCloses - before, 3) << "the turns' files were never closed";
}

} // namespace

namespace {

// What the child of the test below found, one line each, for the parent to compare.
// A disk of the child's own, full, as the scratch folder: the scratch files' first write is
// refused. False where no disk can be mounted.
bool scratchOnAFullDisk(const fs::path& disk)
{
    fs::create_directories(disk);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string page(4096, 'x');
        while (filler.write(page.data(), std::streamsize(page.size())))
            filler.flush();
    }
    SampleFile::setScratchFolder(disk);
    return true;
}

// What a child below writes on its full disk: `out` gets what it found, said.txt beside it what
// it measured.
using FullDiskChild = std::string (*)(AppModel& model, std::ostream& out, const fs::path& folder);

// Runs `child` in a process of its own (a test program of its own, whose scratch folders are its
// own: it is told the parent's), on a studio whose scratch folder is on a full disk and whose song
// has a track 1, and gives what it found, or nothing when no disk can be mounted.
std::optional<std::string> foundInAChild(const std::string& name, FullDiskChild child)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string variable = "OXB_FULL_DISK_TEST_" + name;
    const char* given = std::getenv(variable.c_str());
    const fs::path folder = given ? fs::path(given) : StudioTest::scratch(name);
    ::setenv(variable.c_str(), folder.c_str(), 1);
    const fs::path found = folder / "found.txt";
    EXPECT_EXIT(
        {
            std::ofstream out(found);
            if (!scratchOnAFullDisk(folder / "disk")) {
                out << "no small disk";
                std::_Exit(0);
            }
            // The workers start here, in the child's mount namespace, where the disk is full.
            StudioTest::Studio studio;
            AppModel& model = *studio.model;
            SpacePedals::registerAll();
            model.doc = StudioTest::makeSong(folder / "Full.talvek", "Full");
            model.engine.prepareHeadless(double(rate));
            out << child(model, out, folder);
            out.close();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv(variable.c_str());
    // What the child measured, for the log.
    if (std::ifstream said(folder / "said.txt"); said)
        std::cout << said.rdbuf();
    std::ifstream in(found);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == "no small disk")
        return std::nullopt;
    return text;
}

struct BoardsOnAFullDisk : ::testing::Test {
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a mount namespace of the test's own needs root";
    }
};

std::string heardWithNoRoomForScratchFiles(AppModel& model, std::ostream& out, const fs::path&)
{
    addTake(model, 3);
    const std::vector<float> dry = model.dryAudio(1);
    const auto settled = [&] { return StudioTest::waitUntil([&] { return model.rendering.empty(); }); };
    const auto played = [&] {
        const auto file = model.heardFiles[1];
        return std::string(model.heard.count(1) ? "in memory" : !file ? "nothing" : file->mapped() ? "a mapping"
                                                                     : samplesOf(file) == dry ? "the take" : "other");
    };

    model.rebuild({1});
    out << "settled " << settled() << "\n";
    out << "without a board: " << played() << "; " << model.message << "\n";
    model.setMessage("Saved.");
    model.setBoard(1, boardOf("Dust", SpacePedal::tape, {{"3", 6}}));
    out << "settled " << settled() << "\n";
    out << "with a board: " << played() << "; " << model.message << "\n";
    return "done";
}

} // namespace

// Where no scratch file can be made (the disk is full) a track is heard straight from its take,
// read a block at a time through its ring as any track, never rendered whole into memory; a board
// has nowhere to print to, so its track plays as recorded too; and the message line says why once.
TEST_F(BoardsOnAFullDisk, ATrackPlaysFromItsTakeAndTheMessageSaysWhyOnce)
{
    const std::optional<std::string> found = foundInAChild("boards-full-disk", heardWithNoRoomForScratchFiles);
    if (!found)
        GTEST_SKIP() << "no small disk can be mounted here";
    const std::string why = "⚠︎ Cannot write the audio's scratch file: No space left on device. The track plays as recorded.";
    EXPECT_EQ(*found, "settled 1\nwithout a board: the take; " + why + "\nsettled 1\nwith a board: the take; Saved.\ndone");
}

namespace {

// The process's resident memory and its peak since the last reset, in bytes.
std::int64_t residentKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(field));
    return -1;
}

// The peak memory `step` adds above what the process held before it, in MB.
template <class Step>
double peakAddedMB(Step&& step)
{
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from what is resident
    const std::int64_t before = residentKB("VmRSS:");
    step();
    return double(residentKB("VmHWM:") - before) / 1024.0;
}

std::vector<float> heldOf(const HeldSamples& audio, std::int64_t length)
{
    std::vector<float> samples(std::size_t(std::max<std::int64_t>(length, 0)), 0.0f);
    if (audio.file())
        audio.file()->read(0, samples.size(), samples.data());
    else if (audio.memory())
        std::copy_n(audio.memory()->begin(), std::min(samples.size(), audio.memory()->size()), samples.begin());
    return samples;
}

// What the child of the test below found: the mix for the assistant's hearing and the master
// match, its hearing, and the EQ audition with and without a board, on a full disk against the
// same made in memory; and the memory each added. OXB_FULL_DISK_SECONDS sets the take's length.
std::string mixedWithNoRoomForScratchFiles(AppModel& model, std::ostream& out, const fs::path& folder)
{
    const char* seconds = std::getenv("OXB_FULL_DISK_SECONDS");
    addTake(model, seconds ? std::atoi(seconds) : 40);
    model.rebuild({1});
    if (!StudioTest::waitUntil([&] { return model.rendering.empty(); }))
        return "not settled";
    const double trackMB = double(model.doc->song.exportLength()) * sizeof(float) / (1024.0 * 1024.0);

    // As a user has them: asked for on the window's thread, made on a worker.
    std::optional<AppModel::MixAudio> mix;
    std::optional<Hearing> hearing;
    const double mixMB = peakAddedMB([&] {
        model.mixAudio([&](std::optional<AppModel::MixAudio> got) { mix = std::move(got); });
        StudioTest::waitUntil([&] { return mix.has_value(); });
        if (mix)
            hearing = MixAnalysis::hearMix(model.doc->song, mix->audio, mix->length);
    });
    if (!mix || !hearing)
        return "no mix";
    std::vector<float> mixed;
    Render::track(1, *model.doc, mix->length, mixed);
    out << "mix: " << (heldOf(mix->audio.at(1), mix->length) == mixed ? "the take" : "other") << "; hearing: "
        << (*hearing == MixAnalysis::hearMix(model.doc->song, {{1, mixed}}, mix->length) ? "the same" : "other")
        << "\n";

    const Board dust = boardOf("Dust", SpacePedal::tape, {{"3", 6}});
    struct Case {
        const char* what;
        std::optional<Board> board;
    };
    double auditionMB = 0;
    for (const Case& c : {Case{"no board", std::nullopt}, Case{"a board", dust}}) {
        model.doc->song.attach(c.board, 1);
        const std::vector<float> dry = model.dryAudio(1);
        const std::vector<float> expected = c.board ? BoardChain(*c.board, double(rate)).render(dry) : dry;
        std::optional<HeldSamples> heard;
        bool same = true;
        auditionMB = std::max(auditionMB, peakAddedMB([&] {
            model.preEQAudio(1, [&](HeldSamples audio) { heard = std::move(audio); });
            StudioTest::waitUntil([&] { return heard.has_value(); });
            if (!heard || !heard->file())
                return;
            // As the audition's worker reads it, a block at a time: a block far in first, then
            // from the start, as when it starts over.
            const std::int64_t length = heard->length();
            same = length == std::int64_t(expected.size());
            std::vector<float> block(4096);
            const auto matches = [&](std::int64_t at) {
                const std::size_t n = std::size_t(std::min<std::int64_t>(4096, length - at));
                heard->file()->read(at, n, block.data());
                return std::equal(block.begin(), block.begin() + std::ptrdiff_t(n), expected.begin() + at);
            };
            same = same && matches(length / 2);
            for (std::int64_t at = 0; same && at < length; at += 4096)
                same = matches(at);
        }));
        if (!heard)
            return "no audition";
        out << "audition with " << c.what << ": " << (!heard->file() ? "in memory" : same ? "the same" : "other") << "\n";
    }
    std::ofstream(folder / "said.txt")
        << "A " << trackMB << " MB track on a full disk: the mix and its hearing added " << mixMB
        << " MB, the audition " << auditionMB << " MB\n";
    // Memory stays flat in the track's length: far under one copy of it.
    out << "memory: " << (std::max(mixMB, auditionMB) < std::max(trackMB / 4, 8.0) ? "flat" : "whole") << "\n";
    return "done";
}

} // namespace

// Where no scratch file can be made, the mix the assistant hears and the master match reads, and
// the EQ audition's track and print, are read straight from the take a block at a time as their
// readers go: the same samples as with a scratch file, and a block's memory however long the track.
TEST_F(BoardsOnAFullDisk, TheMixAndTheAuditionReadTheTakeABlockAtATime)
{
    const std::optional<std::string> found = foundInAChild("mix-full-disk", mixedWithNoRoomForScratchFiles);
    if (!found)
        GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(*found, "mix: the take; hearing: the same\naudition with no board: the same\naudition with a board: "
                    "the same\nmemory: flat\ndone");
}
