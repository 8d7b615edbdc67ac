// An import and a master match on the busy card, as a user meets them: the job's text with its
// progress, and the card's Stop, clicked where it is, after which the song is as it was before.
// Quitting while an import, a print or an export runs ends it the same way, at once.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/Controller/QuitPlan.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioSurface.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Shell/BusyCover.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Waits for `done`, looking at it every millisecond for a minute at most, the window's events taken
// in between (with `events`) or left waiting.
template <class Done>
bool onDisk(Done done, bool events)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (events)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Whether this program has a file in `folder` open for writing.
bool writing(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        const fs::path target = fs::read_symlink(entry.path(), unreadable);
        if (!unreadable && target.parent_path() == folder)
            return true;
    }
    return false;
}

std::vector<float> sineTake(std::size_t frames, double hz, double rate)
{
    std::vector<float> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = 0.2f * float(std::sin(2 * M_PI * hz * double(i) / rate));
    return x;
}

// The window over a saved song, on the tracks screen.
struct LongJobStop : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    EffectsRack rack{StudioTest::scratch("long-job-rack") / "effects.json"};
    std::unique_ptr<ContentView> window;

    void SetUp() override { model.engine.prepareHeadless(48000); }
    void open(SongDocument doc)
    {
        doc.save();
        model.doc = std::move(doc);
        model.setSection(StudioSection::tracks);
        emit model.changed();
        window = std::make_unique<ContentView>(model, rack);
        window->resize(1180, 760);
        window->show();
        StudioTest::settle();
    }
    BusyCover& cover() { return *window->busyCover(); }
    // Two stereo files to import, `seconds` long each, at another rate than the song's (read,
    // converted and written in blocks).
    static std::vector<fs::path> importSources(const char* folder, int seconds)
    {
        const fs::path sources = StudioTest::scratch(folder);
        std::vector<fs::path> files;
        for (const char* name : {"A Rhythm.wav", "B Lead.wav"}) {
            WAVFile::write(sources / name, {sineTake(44100 * std::size_t(seconds), 220, 44100), sineTake(44100 * std::size_t(seconds), 330, 44100)}, 44100);
            files.push_back(sources / name);
        }
        return files;
    }
    // Imports `source` alone, held at its open until the Stop shows; from then on the window's thread
    // takes no events until the import's two take files are written and closed: the import has
    // nothing more to stop, and what it came to waits for the window. Call inside
    // ASSERT_NO_FATAL_FAILURE.
    void importEndedUnseen(const fs::path& source)
    {
        const fs::path audio = model.doc->audioURL();
        const std::size_t before = entriesOf(audio).size();
        FileReadWatch::hold(source.string());
        model.window.openFilesPanel = [source](const AppModel::OpenPanel&) { return std::vector<fs::path>{source}; };
        user::click(window->findChild<QWidget*>("Import"));
        ASSERT_TRUE(StudioTest::until([&] { return FileReadWatch::heldOpens > 0 && cover().stopButton()->isVisible(); }));
        FileReadWatch::letGo();
        ASSERT_TRUE(onDisk([&] { return entriesOf(audio).size() == before + 2 && !writing(audio); }, false));
    }
    // Waits for the job to report `fraction` done; false when it ended first.
    bool reaches(double fraction)
    {
        return StudioTest::until([&] { return !model.busy || (model.busyProgress && *model.busyProgress >= fraction); }) &&
               model.busy.has_value();
    }
};

TEST_F(LongJobStop, AStoppedImportLeavesTheSongAsItWas)
{
    // Two files at another rate, each read, converted and written in blocks. The import is held at
    // the open of one of them until the Stop is clicked, so that it surely still runs then, on a
    // machine of any speed: before anything is read, or once the first file's takes are written.
    const std::vector<fs::path> files = importSources("long-import-files", 5);
    struct Case {
        const char* when;
        std::size_t heldAt; // the file whose open holds the import; the files before it are in
        double progress;    // shown by then
        bool pictures;
    };
    // The pictures' case first, so that no earlier stop's message stands below the card.
    const Case cases[] = {{"in the second file, the first one written", 1, 0.5, true}, {"in the first file", 0, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SongDocument doc = StudioTest::makeSong(StudioTest::scratch("long-import") / "Import.talvek", "Import");
        const fs::path folder = doc.url;
        open(std::move(doc));
        model.remember("Rename"); // an earlier step the stopped import must leave on top
        const Song before = model.doc->song;
        const std::string saved = textOf(folder / "song.json");
        const std::vector<std::string> audio = entriesOf(model.doc->audioURL());
        const auto undos = model.history.undos.size();

        FileReadWatch::hold(files[c.heldAt].string());
        const std::unique_ptr<void, void (*)(void*)> letGo(&model, [](void*) { FileReadWatch::letGo(); });
        model.window.openFilesPanel = [&](const AppModel::OpenPanel&) { return files; };
        user::click(window->findChild<QWidget*>("Import"));
        EXPECT_EQ(cover().text(), "Importing\u2026");
        ASSERT_TRUE(StudioTest::until([&] {
            return FileReadWatch::heldOpens > 0 && model.busyProgress && *model.busyProgress >= c.progress;
        })) << "the import never came to the file held";
        // Two takes for each file before the one held.
        EXPECT_EQ(entriesOf(model.doc->audioURL()).size(), audio.size() + 2 * c.heldAt);
        EXPECT_TRUE(cover().stopButton()->isVisible());
        EXPECT_EQ(cover().progress(), model.busyProgress);
        if (c.pictures)
            StudioTest::grabBothAppearances(*window, "studio-long-jobs", "importing");
        user::click(cover().stopButton());
        FileReadWatch::letGo();
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));

        EXPECT_EQ(model.message, "Import stopped.");
        EXPECT_FALSE(cover().isVisible());
        EXPECT_EQ(model.doc->song, before);
        EXPECT_EQ(textOf(folder / "song.json"), saved);
        EXPECT_EQ(entriesOf(model.doc->audioURL()), audio) << "no take file of the import is left";
        EXPECT_EQ(model.history.undos.size(), undos);
        EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Rename"));
        window.reset();
    }
}

TEST_F(LongJobStop, AStoppedImportsFilesGoOffTheWindowsThread)
{
    // An unlink of a long take's file takes up to a second on a busy disk: the take files a stopped
    // import wrote go on another thread, not in the window's turn that tells the stop. An import
    // straight after, which may take the same names again, keeps its files.
    const std::vector<fs::path> files = importSources("stopped-import-files", 2);
    struct Case {
        const char* when;
        bool ended; // the import had written all it was given when the Stop came
    };
    for (const Case c : {Case{"while it ran", false}, Case{"once it had ended, before the window took it in", true}}) {
        SCOPED_TRACE(c.when);
        // A folder of its own: the song of the case before may still be on its way to the disk.
        SongDocument doc = StudioTest::makeSong(
            StudioTest::scratch(std::string("stopped-import-") + (c.ended ? "ended" : "running")) / "Stopped.talvek", "Stopped");
        const fs::path folder = doc.url;
        open(std::move(doc));
        const fs::path audio = model.doc->audioURL();
        const std::vector<std::string> before = entriesOf(audio);

        const std::unique_ptr<void, void (*)(void*)> letGo(&model, [](void*) {
            FileReadWatch::letGo();
            FileReadWatch::watchRemoves({});
        });
        FileReadWatch::watchRemoves(folder.string());
        if (c.ended) {
            ASSERT_NO_FATAL_FAILURE(importEndedUnseen(files[0]));
        } else {
            // Held at the second file's open, once the first one's two takes are written.
            FileReadWatch::hold(files[1].string());
            model.window.openFilesPanel = [&](const AppModel::OpenPanel&) { return files; };
            user::click(window->findChild<QWidget*>("Import"));
            ASSERT_TRUE(StudioTest::until([&] { return FileReadWatch::heldOpens > 0; }))
                << "the import never came to the file held";
        }
        const std::vector<std::string> written = entriesOf(audio);
        ASSERT_EQ(written.size(), before.size() + 2);
        ASSERT_NO_FATAL_FAILURE(user::click(cover().stopButton()));
        FileReadWatch::letGo();
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));

        EXPECT_EQ(model.message, "Import stopped.");
        EXPECT_TRUE(model.doc->song.takes.empty());
        EXPECT_EQ(FileReadWatch::removesOnGUIThread, 0) << "a take file was removed on the window's thread";
        // Removed on a thread that tells the window nothing: the disk is looked at, not the events.
        EXPECT_TRUE(onDisk([&] { return entriesOf(audio) == before; }, true)) << "the stopped import's files stayed";
        EXPECT_GE(FileReadWatch::removes, 2);

        // The first file alone, whose takes are named as the stopped import's were.
        model.window.openFilesPanel = [&](const AppModel::OpenPanel&) { return std::vector<fs::path>{files[0]}; };
        user::click(window->findChild<QWidget*>("Import"));
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
        EXPECT_EQ(model.message, "Imported 2 tracks at bar 1.");
        EXPECT_EQ(entriesOf(audio), written) << "the new import took other names";
        StudioTest::settle();
        for (const Take& take : model.doc->song.takes)
            EXPECT_TRUE(fs::exists(audio / take.file)) << take.file << " of the new import was removed";
        EXPECT_EQ(FileReadWatch::removesOnGUIThread, 0);
        window.reset();
    }
}

// A Stop that comes once the import has ended removes its take files later, on the take files'
// thread. By then another program may have put a file of its own under one of their names (a save
// that writes beside the file and renames over it): that file stays whole, the import's other file
// goes all the same, and the import's file whose name was taken went with its last name.
struct LateRemoval : LongJobStop, ::testing::WithParamInterface<std::size_t> {};

TEST_P(LateRemoval, LeavesAFileThatTookTheImportsNameAndRemovesTheRest)
{
    const std::size_t taken = GetParam(); // which of the import's files, in the removal's order
    const std::vector<fs::path> files = importSources("late-removal-files", 2);
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch("late-removal") / "Late.talvek", "Late");
    const fs::path folder = doc.url;
    open(std::move(doc));
    const fs::path audio = model.doc->audioURL();
    const std::vector<std::string> before = entriesOf(audio);
    const std::unique_ptr<void, void (*)(void*)> letGo(&model, [](void*) {
        FileReadWatch::letGo();
        FileReadWatch::letGoLooks();
        FileReadWatch::watchRemoves({});
    });
    FileReadWatch::watchRemoves(folder.string());
    ASSERT_NO_FATAL_FAILURE(importEndedUnseen(files[0]));
    const std::vector<std::string> written = entriesOf(audio);

    // The removal is held at its looks at the disk from the moment the window takes the stopped
    // import in, before it hands the files to their thread; each look held says where it looks.
    bool holding = false;
    {
        QObject landing;
        QObject::connect(&model, &AppModel::changed, &landing, [&] {
            if (!model.busy && !std::exchange(holding, true))
                FileReadWatch::holdLooks(audio.string());
        });
        ASSERT_NO_FATAL_FAILURE(user::click(cover().stopButton()));
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
    }
    ASSERT_TRUE(holding);
    EXPECT_EQ(model.message, "Import stopped.");
    EXPECT_TRUE(model.doc->song.takes.empty());
    ASSERT_TRUE(onDisk([&] { return FileReadWatch::heldLooks > 0; }, true)) << "the removal never looked at the disk";
    const fs::path first = FileReadWatch::lastHeldLook();
    std::vector<std::string> imported;
    std::set_difference(written.begin(), written.end(), before.begin(), before.end(), std::back_inserter(imported));
    ASSERT_EQ(imported.size(), 2u);
    ASSERT_TRUE(first == audio / imported[0] || first == audio / imported[1]) << first;
    const fs::path last = audio / imported[first == audio / imported[0] ? 1 : 0];
    const fs::path name = taken == 0 ? first : last, other = taken == 0 ? last : first;

    // The import's file under the name, held open to see what becomes of it.
    const int importsFile = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(importsFile, 0);
    const std::unique_ptr<const int, void (*)(const int*)> closing(&importsFile, [](const int* fd) { ::close(*fd); });
    const std::string newer = "what another program saved under the name";
    std::ofstream(audio / "newer.tmp", std::ios::binary) << newer;
    fs::rename(audio / "newer.tmp", name);
    FileReadWatch::letGoLooks();
    // The take files' thread has ended every job it was given once the studio has ended.
    window.reset();
    studio.model.reset();

    EXPECT_EQ(textOf(name), newer) << "the file that took the import's name was not left whole";
    EXPECT_FALSE(fs::exists(fs::symlink_status(other))) << "the import's other file was left";
    struct stat replaced {};
    ASSERT_EQ(::fstat(importsFile, &replaced), 0);
    EXPECT_EQ(replaced.st_nlink, 0u) << "the import's file whose name was taken still has a name";
    std::vector<std::string> left = before;
    left.push_back(name.filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(entriesOf(audio), left);
    EXPECT_EQ(FileReadWatch::removesOnGUIThread, 0) << "a take file was removed on the window's thread";
}

INSTANTIATE_TEST_SUITE_P(LongJobStop, LateRemoval, ::testing::Values(std::size_t(0), std::size_t(1)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return info.param == 0 ? std::string("TheFirstNameLookedAtTaken") : std::string("TheLastNameLookedAtTaken");
                         });

TEST_F(LongJobStop, AJobAskedForWhileAnotherRunsDoesNotStart)
{
    // The assistant's export (or a print, or files dropped) while an import ran took the busy card, and
    // its end cleared the card while the import still ran: the import then replaced the song under the
    // edits made meanwhile.
    const fs::path sources = StudioTest::scratch("busy-import-files");
    const fs::path file = sources / "Long.wav";
    WAVFile::write(file, {sineTake(44100 * 60, 220, 44100)}, 44100);
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch("busy-import") / "Busy.talvek", "Busy");
    const fs::path exports = doc.url / "exports";
    open(std::move(doc));
    model.window.openFilesPanel = [&](const AppModel::OpenPanel&) { return std::vector<fs::path>{file}; };
    user::click(window->findChild<QWidget*>("Import"));
    // Asked for in the same turn as the click: the import's end can only be taken in once the event
    // loop turns, so it surely still runs, however quick its thread and however slow the window's (a
    // minute of audio imports in well under a second).
    ASSERT_EQ(model.busy, std::optional<std::string>("Importing…")) << "the click started no import";

    StudioSurface surface(&model, &rack);
    EXPECT_EQ(surface.exportPackage(), std::optional<std::string>("Importing… Try again when it has ended."));
    model.exportPackage(ExportOptions{});
    model.importFiles({file});
    EXPECT_EQ(model.busy, std::optional<std::string>("Importing…"));
    EXPECT_EQ(cover().text(), "Importing…");

    ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));
    EXPECT_EQ(model.message, "Imported 1 track at bar 1.");
    EXPECT_EQ(model.doc->song.takes.size(), 1u) << "the file came in once";
    EXPECT_FALSE(fs::exists(exports) && !fs::is_empty(exports)) << "no export ran beside the import";
}

TEST_F(LongJobStop, AStoppedMatchLeavesTheMasterAsItWas)
{
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch("long-match") / "Match.talvek", "Match");
    doc.song = Song("Match", 2);
    for (Track& track : doc.song.tracks) {
        const std::vector<float> take = sineTake(48000 * 150, 110.0 * double(track.id), 48000);
        const std::string file = "T0" + std::to_string(track.id) + ".wav";
        WAVFile::write(doc.audioURL() / file, {take}, 48000);
        doc.song.takes.push_back(Take(track.id, file, 0, std::int64_t(take.size())));
    }
    doc.song.tracks[1].room = 0.4;
    Master master = doc.song.masterBus();
    master.target = "spotify";
    master.gain = 1.5;
    doc.song.master = master;
    const fs::path folder = doc.url;
    open(std::move(doc));
    model.setSection(StudioSection::mix);
    StudioTest::settle();
    const Song before = model.doc->song;
    const std::string saved = textOf(folder / "song.json");
    const std::vector<std::string> entries = entriesOf(folder);

    auto* match = window->findChild<QWidget*>("MatchButton");
    ASSERT_TRUE(match);
    user::click(match);
    EXPECT_EQ(cover().text(), "Matching the master to Spotify\u2026");
    // Into the master's passes, past the sum.
    ASSERT_TRUE(reaches(0.25)) << "the match ended before Stop was pressed";
    EXPECT_TRUE(cover().stopButton()->isVisible());
    StudioTest::grabBothAppearances(*window, "studio-long-jobs", "matching");
    ASSERT_TRUE(model.busy) << "the match ended while its card was grabbed";
    user::click(cover().stopButton());
    ASSERT_TRUE(StudioTest::until([&] { return !model.busy; }));

    EXPECT_EQ(model.message, "Master match stopped.");
    EXPECT_EQ(model.doc->song, before);
    EXPECT_EQ(model.doc->song.masterBus(), master);
    EXPECT_EQ(textOf(folder / "song.json"), saved);
    EXPECT_EQ(entriesOf(folder), entries) << "the mix kept on disk went with the match";
}

// What the application's about-to-quit runs (SIGTERM, Ctrl+Q and the window's close all end there),
// while each long job runs: the job ends as its Stop ends it, within the quit's wait, and what the
// song's folder holds is what it held before the job began.
TEST(LongJobQuit, QuittingDuringAnImportAPrintOrAnExportEndsItAsItsStopDoes)
{
    SpacePedals::registerAll();
    const fs::path sources = StudioTest::scratch("quit-job-files");
    const fs::path file = sources / "Long.wav";
    WAVFile::write(file, {sineTake(44100 * 240, 220, 44100)}, 44100);
    struct Case {
        const char* job;
        std::function<void(AppModel&)> start;
        const char* stopped;
    };
    const Case cases[] = {
        {"import", [&](AppModel& model) { model.importFiles({file}); }, "Import stopped."},
        {"print", [](AppModel& model) { model.printThroughBoard(1); }, "Print stopped."},
        {"export", [](AppModel& model) { model.exportPackage(ExportOptions{}); }, "Export stopped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.engine.prepareHeadless(48000);
        SongDocument doc = StudioTest::makeSong(StudioTest::scratch(std::string("quit-job-") + c.job) / "Quit.talvek", "Quit");
        // Eight minutes on the one track, through a board: each job has many blocks to go.
        const std::vector<float> take = sineTake(48000 * 480, 110, 48000);
        WAVFile::write(doc.audioURL() / "T01-take01.wav", {take}, 48000);
        doc.song.takes.push_back(Take(1, "T01-take01.wav", 0, std::int64_t(take.size())));
        doc.song.attach(Board("Dust", {BoardSlot{QUuid::createUuid(), SpacePedals::name(SpacePedal::tape),
                                                 SpacePedals::component(SpacePedal::tape), {}, true}}),
                        doc.song.tracks[0].id);
        doc.save();
        const fs::path folder = doc.url;
        model.load(std::move(doc), false);
        ASSERT_TRUE(StudioTest::until([&] { return model.rendering.empty(); })) << "the board's render never ended";
        const std::string saved = textOf(folder / "song.json");
        const std::vector<std::string> entries = entriesOf(folder);
        const std::vector<std::string> audio = entriesOf(folder / "audio");

        c.start(model);
        ASSERT_TRUE(model.busy) << model.message;
        ASSERT_TRUE(StudioTest::until([&] { return !model.busy || (model.busyProgress && *model.busyProgress >= 0.05); }) &&
                    model.busy)
            << "the " << c.job << " ended before the quit: " << model.message;
        const auto asked = std::chrono::steady_clock::now();
        model.terminate();
        const auto took = std::chrono::steady_clock::now() - asked;

        EXPECT_LT(took, QuitPlan::jobLimit) << "the quit waited for the job to end by itself";
        EXPECT_FALSE(model.busy) << "the job's end was not taken in";
        EXPECT_EQ(model.message, c.stopped);
        EXPECT_EQ(textOf(folder / "song.json"), saved);
        EXPECT_EQ(SongDocument::open(folder).song, model.doc->song);
        EXPECT_EQ(entriesOf(folder / "audio"), audio) << "no file of the job is left";
        EXPECT_EQ(entriesOf(folder), entries);
        EXPECT_EQ(entriesOf(folder / "exports"), std::vector<std::string>{}) << "no package, partial or lock is left";
    }
}

} // namespace
