// The quit on a slow disk, as the studio's process ends: a studio of its own (this test program
// started again, with the slow-disk preload) holds one song open and one closing whose write is still
// on its way, renames a track of the open song and quits at once, its process ending as the studio's
// does (AppModel::terminate, then endProcess). What the disk holds once that process is gone is
// read here, and a second holder polls for the open song's lock all through the quit.

#include "StudioTestSupport.h"

#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/LockFile.h"

#include "Platform/ViewKit/ScriptedPresenter.h"
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/Profiles/Workbook/VornSheet.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"

#include <QCoreApplication>
#include <QMenu>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* songsVariable = "OXB_QUIT_SONGS";
constexpr const char* closingVariable = "OXB_QUIT_CLOSING"; // set: a second song is closing as the quit comes
constexpr const char* openRenamed = "Lead, renamed just before the quit";
constexpr const char* closingRenamed = "Bass, renamed as its song closed";

std::string firstTrack(const fs::path& song)
{
    return Song::decode(AtomicFile::read(song / "song.json")).tracks.at(0).name;
}

// A studio in a process of its own, the test `test` of this program with the slow-disk preload and
// `added` in its environment, its home `home`.
class QuittingStudio {
public:
    QuittingStudio(const char* test, const fs::path& home, const QProcessEnvironment& added)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("LD_PRELOAD", OXB_TEST_SLOW_SYNC);
        for (const QString& name : added.keys())
            environment.insert(name, added.value(name));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=QuitPlan.%1").arg(test), "--gtest_also_run_disabled_tests"});
    }
    // Quitting on a disk whose syncs take 2 s and whose every look at a path inside `songs` or `home`
    // (where its settings are) takes `lookMs`; with `closing`, while another song's close is written.
    QuittingStudio(const fs::path& songs, const fs::path& home, int lookMs, bool closing = true)
        : QuittingStudio("DISABLED_AStudioQuitsOnASlowDisk", home, [&] {
              QProcessEnvironment environment;
              environment.insert(songsVariable, QString::fromStdString(songs.string()));
              if (closing)
                  environment.insert(closingVariable, "1");
              environment.insert("OXB_SLOW_SYNC_MS", "2000");
              environment.insert("OXB_SLOW_FOLDERS", QString::fromStdString(songs.string() + ":" + home.string()));
              environment.insert("OXB_SLOW_LOOK_MS", QString::number(lookMs));
              return environment;
          }())
    {
    }
    ~QuittingStudio()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }

    // Waits until the studio says its quit begins; false when it ended first.
    bool quitting()
    {
        while (!output_.contains("quitting\n")) {
            if (!process_.waitForReadyRead(60000) && process_.state() == QProcess::NotRunning)
                break;
            output_ += process_.readAll();
        }
        quitAt_ = std::chrono::steady_clock::now();
        return output_.contains("quitting\n");
    }
    // Waits until the process is gone, every thread of it; its exit status.
    int ended()
    {
        process_.waitForFinished(-1);
        endedAt_ = std::chrono::steady_clock::now();
        output_ += process_.readAll();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // From the quit's start, as this program heard it, to the process's end.
    std::chrono::milliseconds quitTook() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(endedAt_ - quitAt_);
    }
    std::string output() const { return output_.toStdString(); }
    // One look at the process, at most `most` long, for a test that follows several at once: notes
    // the moment it says its quit begins and the moment it is gone. True once it is gone.
    bool looked(std::chrono::milliseconds most)
    {
        if (process_.state() == QProcess::NotRunning && endedAt_ != std::chrono::steady_clock::time_point{})
            return true;
        process_.waitForReadyRead(int(most.count()));
        output_ += process_.readAll();
        const auto now = std::chrono::steady_clock::now();
        if (quitAt_ == std::chrono::steady_clock::time_point{} && output_.contains("quitting\n"))
            quitAt_ = now;
        if (process_.state() != QProcess::NotRunning)
            return false;
        output_ += process_.readAll();
        endedAt_ = now;
        return true;
    }
    bool saidQuitting() const { return output_.contains("quitting\n"); }
    int exitStatus() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }

private:
    QProcess process_;
    QByteArray output_;
    std::chrono::steady_clock::time_point quitAt_, endedAt_;
};

// Two songs, "Open" and "Closing", each of one track, in a fresh folder; and a fresh home.
struct Songs {
    fs::path folder, home, open, closing;
    explicit Songs(const std::string& name)
        : folder(StudioTest::scratch(name) / "songs"), home(StudioTest::scratch(name) / "home"),
          open(folder / "Open.talvek"), closing(folder / "Closing.talvek")
    {
        fs::remove_all(folder);
        fs::remove_all(home);
        fs::create_directories(home);
        StudioTest::makeSong(open, "Open");
        StudioTest::makeSong(closing, "Closing");
    }
};

} // namespace

// The studio of the tests below, in a process of its own.
TEST(QuitPlan, DISABLED_AStudioQuitsOnASlowDisk)
{
    const char* songs = std::getenv(songsVariable);
    if (!songs)
        GTEST_SKIP() << "started by the quit's tests";
    const fs::path folder(songs);
    // The settings too are on the slow disk: their last writes hold the process's end up to its bound.
    setenv("XDG_CONFIG_HOME", (fs::path(std::getenv("HOME")) / "config").c_str(), 1);
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.engine.prepareHeadless(48000);
    if (std::getenv(closingVariable)) {
        model.openSong(folder / "Closing.talvek");
        ASSERT_TRUE(model.doc) << model.message;
        model.songBinding().edit([](Song& s) { s.tracks.at(0).name = closingRenamed; });
        // Its write goes on its way and waits on the disk while the next song opens.
        model.closeSong();
    }
    model.openSong(folder / "Open.talvek");
    ASSERT_TRUE(model.doc) << model.message;
    model.songBinding().edit([](Song& s) { s.tracks.at(0).name = openRenamed; });
    std::cout << "quitting" << std::endl;
    // As the studio quits: the event loop's quit runs the controller's end, then the process ends.
    model.terminate();
    endProcess(0);
}

// Quit ten times on a disk slow to sync and to look at (300 ms a look: a USB stick, a network home),
// right after the open song's last edit, alone or with another song's close still being written: the
// open song's edit is in its song.json every time, and so is the closing song's. The ten studios run
// side by side, each on songs and a home of its own: they spend their quits waiting on the disk, and one
// after another they took six minutes. OXB_QUIT_LOOKS (a list of looks in milliseconds, "100,200,300")
// measures other disks, OXB_QUIT_RUNS other counts.
TEST(QuitPlan, OnASlowDiskEveryEditBeforeTheQuitIsKept)
{
    std::vector<int> looks{300};
    if (const char* set = std::getenv("OXB_QUIT_LOOKS")) {
        looks.clear();
        for (const QString& look : QString(set).split(','))
            looks.push_back(look.toInt());
    }
    const int runs = std::getenv("OXB_QUIT_RUNS") ? std::max(1, std::atoi(std::getenv("OXB_QUIT_RUNS"))) : 10;
    for (const bool closing : {false, true})
        for (const int lookMs : looks) {
            SCOPED_TRACE(std::string(closing ? "a song closing, " : "one song open, ") + "looks of "
                         + std::to_string(lookMs) + " ms");
            std::vector<std::unique_ptr<Songs>> songs;
            std::vector<std::unique_ptr<QuittingStudio>> studios;
            for (int run = 1; run <= runs; ++run) {
                songs.push_back(std::make_unique<Songs>("quit-plan-kept-" + std::to_string(run)));
                studios.push_back(
                    std::make_unique<QuittingStudio>(songs.back()->folder, songs.back()->home, lookMs, closing));
            }
            const auto deadline = std::chrono::steady_clock::now() + 5min;
            for (bool allGone = false; !allGone && std::chrono::steady_clock::now() < deadline;) {
                allGone = true;
                for (auto& studio : studios)
                    allGone &= studio->looked(5ms);
            }
            int kept = 0, closingKept = 0;
            std::chrono::milliseconds longest{0}, total{0};
            for (int run = 0; run < runs; ++run) {
                SCOPED_TRACE("run " + std::to_string(run + 1));
                QuittingStudio& studio = *studios[run];
                ASSERT_TRUE(studio.looked(0ms)) << "the studio never ended: " << studio.output();
                ASSERT_TRUE(studio.saidQuitting()) << studio.output();
                ASSERT_EQ(studio.exitStatus(), 0) << studio.output();
                kept += firstTrack(songs[run]->open) == openRenamed;
                closingKept += firstTrack(songs[run]->closing) == closingRenamed;
                longest = std::max(longest, studio.quitTook());
                total += studio.quitTook();
            }
            EXPECT_EQ(kept, runs) << "the open song's last edit was lost";
            if (closing)
                EXPECT_EQ(closingKept, runs) << "the closing song's last edit was lost";
            std::cout << (closing ? "a song closing" : "one song open") << ", looks of " << lookMs
                      << " ms: the open song's edit kept in " << kept << " of " << runs;
            if (closing)
                std::cout << ", the closing song's in " << closingKept;
            std::cout << "; the quit took " << (total / runs).count() << " ms on average, " << longest.count()
                      << " ms at most" << std::endl;
        }
}

// A second holder polls for the open song's lock from the moment the quit begins until the studio's
// process is gone, on disks where the quit's write lands within its bound, after it while the
// process still ends (its settings' writes wait for a slow home), or not at all: once it has the
// lock, song.json holds what it will hold once the studio is gone. The lock never goes while the
// quit's write may still land over what its new holder read.
TEST(QuitPlan, ASecondHolderNeverGetsTheLockWhileTheQuitsWriteMayStillLand)
{
    for (const int lookMs : {100, 300, 600}) {
        SCOPED_TRACE("looks of " + std::to_string(lookMs) + " ms");
        const Songs songs("quit-plan-lock-" + std::to_string(lookMs));
        const fs::path lockFile = SongLock::lockFile(songs.open);
        ASSERT_FALSE(lockFile.empty());
        QuittingStudio studio(songs.folder, songs.home, lookMs);
        ASSERT_TRUE(studio.quitting()) << studio.output();
        std::optional<std::string> readWithTheLock;
        const auto began = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::duration> had;
        while (!readWithTheLock && std::chrono::steady_clock::now() - began < 60s) {
            LockFile second;
            if (second.take(lockFile) == LockFile::Outcome::taken) {
                had = std::chrono::steady_clock::now() - began;
                readWithTheLock = AtomicFile::read(songs.open / "song.json");
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
        ASSERT_EQ(studio.ended(), 0) << studio.output();
        ASSERT_TRUE(readWithTheLock) << "the lock was never had";
        const std::string afterTheEnd = AtomicFile::read(songs.open / "song.json");
        EXPECT_EQ(*readWithTheLock, afterTheEnd) << "song.json changed after the lock was had, "
                                                 << std::chrono::duration_cast<std::chrono::milliseconds>(*had).count()
                                                 << " ms into the quit";
        std::cout << "looks of " << lookMs << " ms: the lock had "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(*had).count() << " ms into the quit, the edit "
                  << (firstTrack(songs.open) == openRenamed ? "kept" : "not kept") << std::endl;
    }
}

namespace {

constexpr const char* exportVariable = "OXB_QUIT_EXPORT";

VornDocKit::VornSheet takesSheet()
{
    return {"Takes", {"Take", "Track", "Length"}, {{"1", "Lead", "0:42"}, {"2", "Bass", "1:07"}}, true, std::nullopt};
}

// Whether a file of this process is open in `folder`: an export's file being written there.
bool writingIn(const fs::path& folder)
{
    const std::string prefix = folder.string() + "/";
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code failed;
        if (fs::read_symlink(fd.path(), failed).string().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

} // namespace

// The studio of the test below, in a process of its own: Export CSV of a workbook's sheet to the file
// `OXB_QUIT_EXPORT` names, then the quit while that file is being written.
TEST(QuitPlan, DISABLED_AStudioQuitsWhileASheetExports)
{
    const char* target = std::getenv(exportVariable);
    if (!target)
        GTEST_SKIP() << "started by the quit's tests";
    setenv("XDG_CONFIG_HOME", (fs::path(std::getenv("HOME")) / "config").c_str(), 1);
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.engine.prepareHeadless(48000);
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    presenter->saveAnswers = {QString::fromLocal8Bit(target)};
    VornDocKit::VornWorkbookStateBinding state;
    VornDocKit::VornWorkbook::Props props;
    props.sheets = {takesSheet()};
    props.onExport = [](const VornDocKit::SheetExport& sheet) { return VornDocKit::saveSheetExport(sheet); };
    props.identifier = "book";
    VornDocKit::VornWorkbook book(std::move(props), &state);
    book.resize(720, 420);
    book.show();
    StudioTest::settle();
    // Export sheet (the menu's second item), as the menu's row does.
    ASSERT_GE(book.exportMenu()->actions().size(), 2);
    book.exportMenu()->actions()[1]->trigger();
    const fs::path folder = fs::path(target).parent_path();
    const auto asked = std::chrono::steady_clock::now();
    while (!writingIn(folder) && std::chrono::steady_clock::now() - asked < 20s)
        std::this_thread::sleep_for(1ms);
    std::cout << "quitting" << std::endl;
    model.terminate();
    endProcess(0);
}

// Export CSV still writing its file when the studio quits: on a disk whose syncs take longer than the
// quit's bound, the file is afterwards as it was (none, or the export before), whole; on one whose
// syncs are quick, the quit waited for the export and the new file is in place. Either way nothing
// else is left in the export's folder (before, a hidden temporary stayed beside the file).
TEST(QuitPlan, AnExportBeingWrittenAtTheQuitIsInPlaceWholeOrAsItWasAndNothingBesideIt)
{
    struct Case {
        const char* name;
        const char* syncMs;
        bool older; // an earlier export in the file
        bool lands;
    };
    const std::string exported = VornDocKit::SheetCSV::sheet(takesSheet().headers, takesSheet().rows).toStdString();
    const std::string before = "Take,Track\n1,Drums\n";
    for (const Case& c : {Case{"syncs of 3 s, a new file", "3000", false, false}, Case{"syncs of 3 s, over an earlier export", "3000", true, false},
                          Case{"syncs of 100 ms, a new file", "100", false, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path scratch = StudioTest::scratch(std::string("quit-export-") + c.syncMs + (c.older ? "-older" : ""));
        const fs::path folder = scratch / "Exports", home = scratch / "home", file = folder / "takes.csv";
        fs::remove_all(scratch);
        fs::create_directories(folder);
        fs::create_directories(home);
        if (c.older)
            std::ofstream(file) << before;
        QProcessEnvironment environment;
        environment.insert(exportVariable, QString::fromStdString(file.string()));
        environment.insert("OXB_SLOW_SYNC_MS", c.syncMs);
        QuittingStudio studio("DISABLED_AStudioQuitsWhileASheetExports", home, environment);
        ASSERT_TRUE(studio.quitting()) << studio.output();
        ASSERT_EQ(studio.ended(), 0) << studio.output();
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        const bool there = c.older || c.lands;
        EXPECT_EQ(left, there ? std::vector<std::string>{"takes.csv"} : std::vector<std::string>{}) << "beside the export";
        if (there)
            EXPECT_EQ(RuruvavOzed::AtomicFile::read(file), c.lands ? exported : before);
    }
}
