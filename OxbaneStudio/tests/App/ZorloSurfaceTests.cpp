// The assistant's mixing tools on the real studio controller, through the studio surface.

#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "ZorloTaskRun.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/Take.h"

#include <QEventLoop>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

using StudioTest::finish;

// Drives the mixing tools against a real controller and checks the song, undo history, effects
// host and files they leave behind. Calls go from the tools through a shared surface into the
// model, so assertions read the model and not a mock. Each fixture builds a song whose takes name
// a missing file and puts generated sines in the model's heard audio under the same track ids.
// Tools return coroutine tasks: `finish` runs one on an event loop, while `ticking` also advances
// the studio's clock for tools that wait on it.
struct ZorloOnTheStudio : ::testing::Test {
    StudioTest::Studio studio;
    // Members initialise in declaration order, so the studio must stay above this reference, and
    // the surface above the tools that share it.
    AppModel& model = *studio.model;
    std::shared_ptr<StudioSurface> surface = std::make_shared<StudioSurface>(&model, nullptr);
    ZorloStudioTools tools{surface};

    // Tracks of steady sines the engine has heard, each one second long.
    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("zorlo-mix") / "Mix.talvek", "Mix");
        model.engine.prepareHeadless(48000);
        Song& song = model.doc->song;
        song.tracks.clear();
        const std::vector<std::string> names{"Lead", "Bass", "Keys", "Drums"};
        for (size_t i = 0; i < names.size(); ++i) {
            // Ids start at 1 while indexes start at 0, so "Lead" is `tracks[0]` with id 1 and
            // "Drums" is `tracks[3]` with id 4.
            const std::int64_t id = std::int64_t(i + 1);
            song.tracks.emplace_back(id, names[i]);
            song.takes.push_back(Take(id, "missing.wav", 0, 48000));
            std::vector<float> sine(48000);
            for (size_t s = 0; s < sine.size(); ++s)
                sine[s] = float(0.2 * std::sin(2 * M_PI * 110.0 * double(id) * double(s) / 48000.0));
            // Keyed by track id, not index. The sines are 110, 220, 330 and 440 Hz, so no two
            // tracks sound alike.
            model.heard[int(id)] = std::make_shared<const std::vector<float>>(std::move(sine));
        }
        Master master = Master::defaultMaster();
        master.on = true;
        master.target = "spotify";
        song.setMaster(master);
    }
};

TEST_F(ZorloOnTheStudio, SetLevelPastTheTopIsOneUndoStepOfEveryFaderAndTheMaster)
{
    // A full copy, because the song in the model is edited in place and the undo checks below need
    // the old values.
    const Song before = model.doc->song;
    const VornDeviceToolResult result = finish(tools.setLevelMakingRoom("lead", 6));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const Song& after = model.doc->song;
    EXPECT_EQ(after.tracks[0].level, 1.5);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(20 * std::log10(after.tracks[i].level), -2.5, 1e-9) << i;
    EXPECT_NE(after.masterBus().gain, before.masterBus().gain) << result.output.toStdString();

    // A single undo has to bring back all four faders and the master; if the tool had recorded
    // them as separate steps, some would still differ here.
    model.undo();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(model.doc->song.tracks[i].level, before.tracks[i].level) << i;
    EXPECT_EQ(model.doc->song.masterBus(), before.masterBus());
}

TEST_F(ZorloOnTheStudio, WithTheStudioGoneThereIsNoSongAndNothingToEdit)
{
    StudioSurface orphan(nullptr, nullptr);
    EXPECT_FALSE(orphan.song());
    // There is no result to check: the edit must simply return without a model to act on.
    orphan.editTrack(1, [](Track& track) { track.level = 0; });
    EXPECT_FALSE(finish(orphan.settledMixAudio(1)));
    // The temporary tools object lives until the end of this full expression, and `finish` runs
    // the task to its end inside it, so the task never outlives the tools.
    EXPECT_EQ(finish(ZorloStudioTools(std::make_shared<StudioSurface>(nullptr, nullptr)).setLevelMakingRoom("Lead", 6)).output,
              "No song is open.");
}

// Six tracks of steady sines on the controller, with the effects host beside it.
struct MixingOnTheStudio : ::testing::Test {
    // The order of these members matters: `rack` is built from `dir`, and `surface` takes the
    // addresses of the model and the rack. Destruction runs in reverse, so the tools and surface
    // members go before what they point to.
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::filesystem::path dir = StudioTest::scratch("zorlo-mixing");
    EffectsRack rack{EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr};
    std::shared_ptr<StudioSurface> surface = std::make_shared<StudioSurface>(&model, &rack);
    ZorloStudioTools tools{surface};

    void SetUp() override
    {
        rack.scan();
        // Answers each alert with true at once, so a test does not need anyone to respond.
        model.window.alert = [](const AppModel::Alert&) { return true; };
        SongDocument document = StudioTest::makeSong(dir / "Mix.talvek", "Mix");
        Song& song = document.song;
        song.tracks.clear();
        const std::vector<std::string> names{"Kick", "Snare", "Bass", "Rhythm Gtr", "Lead Vox", "Keys"};
        for (size_t i = 0; i < names.size(); ++i) {
            const std::int64_t id = std::int64_t(i + 1);
            song.tracks.emplace_back(id, names[i]);
            song.takes.push_back(Take(id, "missing.wav", 0, 96000));
        }
        // `song` refers into `document`, so it must not be used after this move; `hearSines` reads
        // the tracks from the model for that reason and has to run later.
        model.doc = std::move(document);
        model.updateTimeline();
        model.engine.prepareHeadless(48000);
        hearSines();
    }
    // Gives each track two seconds of sound at 55 Hz times its id, from 55 Hz for "Kick" to 330 Hz
    // for "Keys". It needs `model.doc` to be set.
    void hearSines()
    {
        for (const Track& track : model.doc->song.tracks) {
            std::vector<float> sine(96000);
            for (size_t s = 0; s < sine.size(); ++s)
                sine[s] = float(0.2 * std::sin(2 * M_PI * 55.0 * double(track.id) * double(s) / 48000.0));
            model.heard[int(track.id)] = std::make_shared<const std::vector<float>>(std::move(sine));
        }
    }
    // Runs a tool to its end while the controller's clock moves on, so that its waits for board
    // renders look again as they would every 0.04 s.
    VornDeviceToolResult ticking(QCoro::Task<VornDeviceToolResult> task)
    {
        std::optional<VornDeviceToolResult> result;
        // The task and the result pointer are passed as parameters, not captured, because the
        // coroutine frame keeps its parameters while the lambda object is gone after this
        // statement.
        auto wrapper = [](QCoro::Task<VornDeviceToolResult> task, std::optional<VornDeviceToolResult>* out) -> QCoro::Task<> {
            *out = co_await task;
        }(std::move(task), &result);
        // Each look at the condition moves the clock one step, so waiting and time advance
        // together. It is an EXPECT because ASSERT cannot be used in a function that returns a
        // value; a tool that never ends yields the failed result below.
        EXPECT_TRUE(StudioTest::waitUntil([&] {
            studio.clock->advance(0.04);
            return result.has_value();
        }));
        return result.value_or(VornDeviceToolResult::failure("The tool did not finish."));
    }
    // `name` must be a tool's raw value and `json` a JSON object, since both lookups are
    // dereferenced without a check.
    VornDeviceToolResult call(const char* name, const char* json)
    {
        return ticking(tools.execute(*ZorloStudioTool::fromRawValue(QString::fromLatin1(name)),
                                     *VornAPIKit::JSONValue::parse(QByteArray(json)).objectValue()));
    }
    // Every file of a song folder, by path, with its bytes.
    static std::map<std::filesystem::path, std::string> files(const std::filesystem::path& folder)
    {
        // Comparing two of these maps shows added, removed and changed files alike. Directories
        // are skipped, so an empty one goes unnoticed.
        std::map<std::filesystem::path, std::string> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                all[entry.path()] = bytes.str();
            }
        return all;
    }
};

TEST_F(MixingOnTheStudio, MixSongIsOneUndoStepAndUndoGivesTheSongBack)
{
    const Song before = model.doc->song;
    // Counted before the call so that the check is on the growth by one, whatever the history
    // already held.
    const size_t undos = model.history.undos.size();
    const VornDeviceToolResult mixed = call("mix_song", R"({"target":"spotify"})");
    ASSERT_TRUE(mixed.ok) << mixed.output.toStdString();
    EXPECT_NE(model.doc->song, before);
    EXPECT_EQ(model.history.undos.size(), undos + 1);
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Zorlo: mix"));
    model.undo();
    EXPECT_EQ(model.doc->song.tracks, before.tracks);
    EXPECT_EQ(model.doc->song.masterBus(), before.masterBus());
    EXPECT_EQ(model.doc->song.boards, before.boards);
}

TEST_F(MixingOnTheStudio, ASongOpenedWhileTheMixListensIsLeftByteForByte)
{
    const std::filesystem::path other = StudioTest::scratch("zorlo-mixing-other") / "Other.talvek";
    SongDocument document = StudioTest::makeSong(other, "Other");
    // Id 2 is "Snare" in the song being mixed and the name matches its track 5, so a late edit
    // aimed by id or by name would find a target here.
    document.song.tracks.emplace_back(2, "Lead Vox");
    ASSERT_FALSE(document.save()); // nothing was moved aside

    // The mix starts, hears the song and waits for its audio; meanwhile the user opens the other song.
    auto mixing = tools.execute(ZorloStudioTool::mix_song, {});
    // A QCoro task runs to its first suspension as soon as it is called, so this load falls in the
    // middle of the mix. The clock stands still until `ticking` picks the task up again.
    model.load(SongDocument::open(other), false);
    ASSERT_EQ(model.doc->url, other);
    // Pending writes are flushed before the snapshot, otherwise the song's own saving could look
    // like a change made by the mix.
    model.saveNow();
    model.waitForWrites();
    const auto untouched = files(other);
    const VornDeviceToolResult result = ticking(std::move(mixing));
    EXPECT_FALSE(result.ok) << result.output.toStdString();
    EXPECT_TRUE(result.output.startsWith(ZorloStudioTools::songClosed)) << result.output.toStdString();
    // Saving again pushes any stray edit in memory out to disk, where the comparison can see it.
    model.saveNow();
    model.waitForWrites();
    EXPECT_EQ(files(other), untouched);
    EXPECT_FALSE(model.history.undoLabel() == std::optional<std::string>("Zorlo: mix"));
}

TEST_F(MixingOnTheStudio, AnEQForThisSongForksTheTracksBoardInTheHost)
{
    // This is a copy: the new board and its name reach the host only through `setRegistry`.
    EffectsRegistry registry = rack.registry();
    const Board shared = registry.newBoard();
    registry.renameBoard(shared.id, "Vocal Chain");
    rack.setRegistry(registry);
    // Read back from the host because `shared` was copied before the rename and still has the old
    // name.
    const Board chain = *rack.registry().board(shared.id);
    // Track 5 is "Lead Vox", the one the tool is asked for as "lead vox".
    model.setBoard(5, chain);

    const VornDeviceToolResult eq = call("set_eq", R"({"track":"lead vox","band":"bell_2","hz":3000,"db":-3,"scope":"song"})");
    ASSERT_TRUE(eq.ok) << eq.output.toStdString();
    const std::optional<Board> now = model.doc->song.board(5);
    ASSERT_TRUE(now);
    EXPECT_NE(now->id, chain.id);
    EXPECT_TRUE(rack.registry().board(now->id)) << "the fork is one of the host's boards";
    EXPECT_EQ(rack.registry().board(now->id)->slots_, now->slots_);
    // Must stop the test on failure, as the next line indexes the first slot and dereferences its
    // EQ.
    ASSERT_TRUE(now->slots_.size() == 1 && now->slots_[0].eq());
    // "bell_2" is the band at index 3, and the gain is the -3 dB from the call.
    EXPECT_EQ(now->slots_[0].eq()->bands[3].gain, -3);
    EXPECT_EQ(*rack.registry().board(chain.id), chain) << "the shared board stays as it was";
    // `rfind` from position 0 can match only at the start, so this tests for the prefix and leaves
    // the rest of the label free.
    EXPECT_EQ(model.history.undoLabel()->rfind("Zorlo: ", 0), 0u);
}

TEST_F(MixingOnTheStudio, ARoleBoardFromTheShopGoesOnTheTrackAndTheFXScreenKeepsItsBoard)
{
    EffectsRegistry registry = rack.registry();
    registry.renameBoard(registry.newBoard().id, "Lead");
    rack.setRegistry(registry);
    // Noted after the registry is set and before the tool runs, so the later comparison shows
    // whether adding a board changed the host's current one.
    const QUuid shown = rack.registry().currentBoard()->id;

    const VornDeviceToolResult put = call("set_board", R"({"track":"bass","board":"Bass"})");
    ASSERT_TRUE(put.ok) << put.output.toStdString();
    // Id 3 is "Bass". The test itself made only a board called "Lead", so this one has to come
    // from the tool.
    const std::optional<Board> bass = model.doc->song.board(3);
    ASSERT_TRUE(bass);
    EXPECT_EQ(bass->name, "Bass");
    EXPECT_TRUE(rack.registry().board(bass->id));
    EXPECT_EQ(rack.registry().currentBoard()->id, shown);
    // The undo is checked on the track alone; nothing here says whether the host keeps the board.
    model.undo();
    EXPECT_FALSE(model.doc->song.board(3));
}

} // namespace
