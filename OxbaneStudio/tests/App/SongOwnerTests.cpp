// A song closed while its last write is still on its way, on a disk that holds song.json's rename:
// the song stays locked until that write has landed or failed and been said, so that reopening it
// here or opening it in a second studio reads what the close wrote, and an edit made after keeps it.
// The quit ends within its bound with the write still held; the lock stays until that write has
// landed, the held write written once.

#include "HeldRenames.h"
#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/Controller/QuitPlan.h"
#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/LockFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using StudioTest::HeldRenames;

namespace {

Song saved(const fs::path& song) { return Song::decode(AtomicFile::read(song / "song.json")); }

// Whether another holder could take the song's lock now (it is let go again at once).
bool lockFree(const fs::path& song)
{
    LockFile other;
    return other.take(SongLock::lockFile(song)) != LockFile::Outcome::heldElsewhere;
}

// Opens `song` in the studio on its launch's thread, its open's writes landed.
void openSong(StudioTest::Studio& studio, const fs::path& song)
{
    studio.model->engine.prepareHeadless(48000);
    studio.model->openSong(song);
    ASSERT_TRUE(studio.model->doc) << studio.model->message;
    studio.model->waitForWrites();
}

// Opens the song as a click does, on a worker; true once the open ended.
bool openAsAClickDoes(AppModel& model, const fs::path& song)
{
    model.beginOpenSong(song);
    return StudioTest::until([&] { return !model.isOpeningSong(); });
}

} // namespace

// Closed with its close's write held at its rename, the song is opened right away again: by the
// same studio (it shows "Opening…" until the close's write is in, then reads it) or by a second
// studio (the song is still held; opened once it is let go, it reads the close's save). Either way an
// edit made after the open joins the close's.
TEST(SongOwner, ASongReopenedHereOrOpenedElsewhereRightAfterItsCloseReadsWhatTheCloseWrote)
{
    StudioTest::FreshSettings fresh;
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "a second studio" : "the same studio");
        const fs::path song = StudioTest::songWithATake(elsewhere ? "owner-elsewhere" : "owner-again");
        StudioTest::Studio first;
        ASSERT_NO_FATAL_FAILURE(openSong(first, song));

        std::optional<HeldRenames> disk(std::in_place);
        first.model->songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead, named before the close"; });
        first.model->closeSong();
        HeldRenames::held();
        EXPECT_FALSE(lockFree(song)) << "the lock went before the close's write landed";

        StudioTest::Studio second;
        second.model->engine.prepareHeadless(48000);
        AppModel& opener = elsewhere ? *second.model : *first.model;
        if (elsewhere) {
            ASSERT_TRUE(openAsAClickDoes(opener, song));
            EXPECT_FALSE(opener.doc) << "opened a song whose close is still being written";
            EXPECT_EQ(opener.message, "Dusk.talvek is already open in another Oxbane Studio (a song opens in one studio at a time).");
            disk.reset();
            first.model->waitForWrites();
            EXPECT_TRUE(lockFree(song));
            ASSERT_TRUE(openAsAClickDoes(opener, song));
        } else {
            opener.beginOpenSong(song);
            // Long enough for the song to be read, were it read now.
            StudioTest::outlast(500);
            EXPECT_TRUE(opener.isOpeningSong());
            EXPECT_FALSE(opener.doc) << "reopened before the close's write landed";
            disk.reset();
            ASSERT_TRUE(StudioTest::until([&] { return !opener.isOpeningSong(); }));
        }
        ASSERT_TRUE(opener.doc) << opener.message;
        EXPECT_EQ(opener.doc->song.tracks.at(0).name, "Lead, named before the close");

        opener.songBinding().edit([](Song& s) { s.tracks.at(0).level = 0.25; });
        opener.saveNow();
        opener.waitForWrites();
        const Song after = saved(song);
        EXPECT_EQ(after.tracks.at(0).name, "Lead, named before the close") << "the close's save was written over";
        EXPECT_EQ(after.tracks.at(0).level, 0.25);
        opener.closeSong();
        opener.waitForWrites();
    }
}

// The lock goes only once the close's write has landed, or failed and said so: what it came to is on
// the status line while the song is still held.
TEST(SongOwner, TheLockGoesOnlyOnceTheClosesWriteLandedOrFailedAndWasSaid)
{
    StudioTest::FreshSettings fresh;
    struct Row {
        const char* what;
        int failing;
        const char* said;
    };
    for (const Row& row : {Row{"lands", 0, ""}, Row{"fails", EACCES, "Could not save song.json: "}}) {
        SCOPED_TRACE(row.what);
        const fs::path song = StudioTest::songWithATake(std::string("owner-lock-") + row.what);
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        ASSERT_NO_FATAL_FAILURE(openSong(studio, song));
        const fs::path lock = SongLock::lockFile(song);

        std::optional<bool> freeWhenSaid;
        const auto watch = QObject::connect(&model, &AppModel::changed, [&] {
            if (!freeWhenSaid && std::string_view(row.said).size() > 0 && model.message.starts_with(row.said))
                freeWhenSaid = lockFree(song);
        });
        {
            HeldRenames disk(row.failing);
            model.songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead"; });
            model.closeSong();
            HeldRenames::held();
            EXPECT_TRUE(fs::exists(lock));
            EXPECT_FALSE(lockFree(song));
        }
        ASSERT_TRUE(StudioTest::until([&] { return lockFree(song); }));
        EXPECT_FALSE(fs::exists(lock)) << "the end left the song's lock file";
        QObject::disconnect(watch);
        if (row.failing) {
            EXPECT_TRUE(model.message.starts_with(row.said)) << model.message;
            EXPECT_EQ(freeWhenSaid, std::optional<bool>(false)) << "the failure was said after the lock went";
            EXPECT_EQ(saved(song).tracks.at(0).name, "Track 1");
        } else {
            EXPECT_EQ(saved(song).tracks.at(0).name, "Lead");
        }
    }
}

// The quit with the song's write held at its rename: its write step ends within its bound, the
// held write written once (not again beside the writer). The lock stays while that write may still
// land over what another studio would read, and goes as soon as it has landed.
TEST(SongOwner, TheQuitWithAHeldWriteEndsWithinItsBoundAndWritesItOnce)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("owner-quit");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ASSERT_NO_FATAL_FAILURE(openSong(studio, song));
    std::optional<HeldRenames> disk(std::in_place);
    model.songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead"; });
    model.saveNow();
    HeldRenames::held();
    const auto began = std::chrono::steady_clock::now();
    model.terminate();
    const auto took = std::chrono::steady_clock::now() - began;
    // The bound's own wait, and what the steps before it take with no interface and no job: a wake
    // from the deadline on a loaded machine is late by a scheduler's slice, not by a rename.
    EXPECT_LT(took, QuitPlan::songLimit + 150ms) << "the quit waited past its bound";
    EXPECT_GE(took, QuitPlan::songLimit - 5ms) << "the quit did not wait for the held write at all";
    EXPECT_FALSE(lockFree(song)) << "the lock went while the quit's write may still land";
    EXPECT_EQ(saved(song).tracks.at(0).name, "Track 1");
    disk.reset();
    EXPECT_TRUE(StudioTest::until([&] { return lockFree(song); })) << "the lock stayed once the write landed";
    EXPECT_EQ(saved(song).tracks.at(0).name, "Lead");
    model.waitForWrites();
    EXPECT_EQ(HeldRenames::renames, 1) << "the quit wrote the held write a second time";
}

// A reopen of a closing song, waiting for the close's held write, when the quit begins: the quit
// drops it. Nothing reads the song or takes its lock again once the write has landed, with nobody
// left to answer for it.
TEST(SongOwner, AReopenWaitingForAClosingSongWhenTheQuitBeginsIsDropped)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("owner-reopen-quit");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ASSERT_NO_FATAL_FAILURE(openSong(studio, song));
    std::optional<HeldRenames> disk(std::in_place);
    model.songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead"; });
    model.closeSong();
    HeldRenames::held();
    model.beginOpenSong(song);
    StudioTest::outlast(200);
    ASSERT_TRUE(model.isOpeningSong());
    model.terminate();
    disk.reset();
    EXPECT_TRUE(StudioTest::until([&] { return lockFree(song); })) << "the song's lock was taken again after the quit";
    // Long enough for a read on a worker and its answer, were one begun.
    StudioTest::outlast(500);
    EXPECT_FALSE(model.doc) << "the song was opened again during the quit";
    EXPECT_TRUE(lockFree(song));
    EXPECT_EQ(saved(song).tracks.at(0).name, "Lead");
    model.waitForWrites();
}

namespace {

// A flock whose first call waits until it is let go: the lock file of a song just made, being taken
// on the writer's thread on a lock folder slow to answer.
struct HeldFirstFlock {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool holding = true, waiting = false;
    static inline int calls = 0;
    static int flock(int fd, int operation)
    {
        std::unique_lock lock(mutex);
        if (++calls == 1) {
            waiting = true;
            changed.notify_all();
            changed.wait(lock, [] { return !holding; });
        }
        lock.unlock();
        return ::flock(fd, operation);
    }
    LockFile::Flock previous;
    HeldFirstFlock()
    {
        std::lock_guard lock(mutex);
        holding = true;
        waiting = false;
        calls = 0;
        previous = LockFile::useFlock(&flock);
    }
    ~HeldFirstFlock()
    {
        letGo();
        LockFile::useFlock(previous);
    }
    static void held()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [] { return waiting; });
    }
    static void letGo()
    {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }
};

} // namespace

// A song just made, opened again from its folder while its first write is still taking its lock:
// the studio knows the song as its own by its folder meanwhile, so the open neither takes the lock
// beside its own nor says the song is no song or open elsewhere; it opens the song once its first
// write is in.
TEST(SongOwner, ASongJustMadeOpenedAgainWhileItsLockIsBeingTakenIsKnownAsThisStudios)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::scratch("owner-just-made") / "Made.talvek";
    fs::remove_all(song);
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.engine.prepareHeadless(48000);
    {
        HeldFirstFlock slow;
        model.load(model.createSong(song, "Made"), true);
        HeldFirstFlock::held();
        model.beginOpenSong(song);
        StudioTest::outlast(300);
        EXPECT_TRUE(model.isOpeningSong()) << model.message;
    }
    ASSERT_TRUE(StudioTest::until([&] { return !model.isOpeningSong(); }));
    ASSERT_TRUE(model.doc) << model.message;
    EXPECT_EQ(model.doc->url, song);
    EXPECT_EQ(model.message, "");
    EXPECT_FALSE(lockFree(song)) << "the reopened song is not held";
    model.closeSong();
    model.waitForWrites();
    EXPECT_TRUE(lockFree(song));
}

// Two edits saved while the first save is held at its rename, then the close's save (a sweep) of
// the second edit as it stands: the close's write stands in for the second's, not begun yet, and
// must write it; song.json as the first write left it holds the first edit, not the second.
TEST(SongOwner, AClosesSaveThatStandsInForAWriteNotBegunWritesItsEdit)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("owner-stands-in");
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    ASSERT_NO_FATAL_FAILURE(openSong(studio, song));
    {
        HeldRenames disk;
        model.songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead"; });
        model.saveNow();
        HeldRenames::held();
        model.songBinding().edit([](Song& s) { s.tracks.at(0).name = "Rhythm"; });
        model.saveNow();
        model.closeSong();
    }
    ASSERT_TRUE(StudioTest::until([&] { return lockFree(song); }));
    EXPECT_EQ(saved(song).tracks.at(0).name, "Rhythm") << "the last edit before the close was lost";
}

// song.json written over in place by another program while the song is open, with as many bytes as the
// studio's last write and no song in them (a sync tool's or an editor's restore gone wrong): whether
// its time is set back to the studio's write or left as written, the next save reads it as another
// program's file, moves it aside and keeps the last good backup (song.json.bak, the song as it stood
// before the studio's last write), where a file whose time was set back was taken for the studio's own.
TEST(SongOwner, ASongFileReplacedInPlaceIsMovedAsideAndTheLastGoodBackupKept)
{
    StudioTest::FreshSettings fresh;
    for (const bool timeSetBack : {true, false}) {
        SCOPED_TRACE(timeSetBack ? "its time set back" : "its time left as written");
        const fs::path song = StudioTest::songWithATake(timeSetBack ? "owner-replaced-back" : "owner-replaced");
        const fs::path json = song / "song.json", backup = song / "song.json.bak";
        StudioTest::Studio studio;
        ASSERT_NO_FATAL_FAILURE(openSong(studio, song));
        studio.model->songBinding().edit([](Song& s) { s.tracks.at(0).name = "Lead"; });
        studio.model->saveNow();
        studio.model->waitForWrites();
        const std::string good = AtomicFile::read(backup), written = AtomicFile::read(json);
        ASSERT_NO_THROW(Song::decode(good)) << "no good backup to keep";
        struct stat before {};
        ASSERT_EQ(::stat(json.c_str(), &before), 0);
        // The other program writes once the clock the kernel stamps files with has moved on from the
        // studio's write, as any program a person runs after it does.
        const fs::path probe = song / "clock-probe";
        const auto stamp = [](const struct stat& info) { return std::pair(info.st_ctim.tv_sec, info.st_ctim.tv_nsec); };
        for (struct stat now = before; stamp(now) <= stamp(before);) {
            AtomicFile::write(probe, "x");
            ASSERT_EQ(::stat(probe.c_str(), &now), 0);
        }
        fs::remove(probe);
        std::string damaged(written.size(), ' ');
        damaged.replace(0, 9, "not a son");
        const int file = ::open(json.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::pwrite(file, damaged.data(), damaged.size(), 0), ssize_t(damaged.size()));
        if (timeSetBack) {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::futimens(file, times), 0);
        }
        ::close(file);
        struct stat after {};
        ASSERT_EQ(::stat(json.c_str(), &after), 0);
        ASSERT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec, timeSetBack);

        studio.model->songBinding().edit([](Song& s) { s.tracks.at(0).level = 0.5; });
        studio.model->saveNow();
        studio.model->waitForWrites();
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(song))
            if (entry.path().filename().string().rfind("song.json.bad-", 0) == 0)
                aside.push_back(AtomicFile::read(entry.path()));
        ASSERT_EQ(aside.size(), 1u) << "the replaced file was not moved aside";
        EXPECT_EQ(aside.front(), damaged);
        EXPECT_EQ(AtomicFile::read(backup), good) << "the last good backup went";
        EXPECT_EQ(saved(song).tracks.at(0).level, 0.5);
        studio.model->closeSong();
        studio.model->waitForWrites();
    }
}
