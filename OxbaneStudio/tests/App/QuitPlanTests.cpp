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

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* songsVariable = "OXB_QUIT_SONGS";
constexpr const char* openRenamed = "Lead, renamed just before the quit";
constexpr const char* closingRenamed = "Bass, renamed as its song closed";

std::string firstTrack(const fs::path& song)
{
    return Song::decode(AtomicFile::read(song / "song.json")).tracks.at(0).name;
}

// A studio in a process of its own, quitting on a disk whose syncs take 2 s and whose every look at
// a path inside `songs` or `home` (where its settings are) takes `lookMs`.
class QuittingStudio {
public:
    QuittingStudio(const fs::path& songs, const fs::path& home, int lookMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(songsVariable, QString::fromStdString(songs.string()));
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("LD_PRELOAD", OXB_TEST_SLOW_SYNC);
        environment.insert("OXB_SLOW_SYNC_MS", "2000");
        environment.insert("OXB_SLOW_FOLDERS", QString::fromStdString(songs.string() + ":" + home.string()));
        environment.insert("OXB_SLOW_LOOK_MS", QString::number(lookMs));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=QuitPlan.DISABLED_AStudioQuitsOnASlowDisk", "--gtest_also_run_disabled_tests"});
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
        return output_.contains("quitting\n");
    }
    // Waits until the process is gone, every thread of it; its exit status.
    int ended()
    {
        process_.waitForFinished(-1);
        output_ += process_.readAll();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    std::string output() const { return output_.toStdString(); }

private:
    QProcess process_;
    QByteArray output_;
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
    model.openSong(folder / "Closing.talvek");
    ASSERT_TRUE(model.doc) << model.message;
    model.songBinding().edit([](Song& s) { s.tracks.at(0).name = closingRenamed; });
    // Its write goes on its way and waits on the disk while the next song opens.
    model.closeSong();
    model.openSong(folder / "Open.talvek");
    ASSERT_TRUE(model.doc) << model.message;
    model.songBinding().edit([](Song& s) { s.tracks.at(0).name = openRenamed; });
    std::cout << "quitting" << std::endl;
    // As the studio quits: the event loop's quit runs the controller's end, then the process ends.
    model.terminate();
    endProcess(0);
}

// Quit ten times on a disk slow to sync and to look at, right after the open song's last edit and
// with another song's close still being written: the open song's edit is in its song.json every time.
TEST(QuitPlan, OnASlowDiskTheOpenSongsLastEditIsKeptWithAnotherSongClosing)
{
    const Songs songs("quit-plan-kept");
    int kept = 0, closingKept = 0;
    constexpr int runs = 10;
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(songs.open);
        fs::remove_all(songs.closing);
        StudioTest::makeSong(songs.open, "Open");
        StudioTest::makeSong(songs.closing, "Closing");
        QuittingStudio studio(songs.folder, songs.home, 100);
        ASSERT_TRUE(studio.quitting()) << studio.output();
        ASSERT_EQ(studio.ended(), 0) << studio.output();
        kept += firstTrack(songs.open) == openRenamed;
        closingKept += firstTrack(songs.closing) == closingRenamed;
    }
    EXPECT_EQ(kept, runs) << "the open song's last edit was lost";
    std::cout << "the open song's last edit kept in " << kept << " of " << runs << ", the closing song's in "
              << closingKept << std::endl;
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
