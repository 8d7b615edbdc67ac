// The queue of one file's writes, as its owners use it: bursts of writes given while one is on its
// way, the outcome told on the owner's thread, finish() for an explicit save, and the quit's end
// with a disk whose sync does not come back; and the queues of the window's smaller files.
#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Sitting/SittingNight.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Song/QueuedWrites.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "queued-writes-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A door the writes wait at until the test opens it.
struct Door {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int waiting = 0;

    void pass()
    {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void waitForSomeone()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waiting > 0; });
    }
    void openUp()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

struct Ran {
    std::mutex mutex;
    std::vector<int> writes;
    void add(int write)
    {
        std::lock_guard lock(mutex);
        writes.push_back(write);
    }
};

} // namespace

// A burst of writes given while one waits for the disk: the one on its way ends, only the newest of
// the burst runs behind it, and what is told is the newest's outcome, whatever the first's was.
TEST(QueuedWrites, ABurstCostsOneWriteBehindTheOneOnItsWayAndTellsTheNewestOutcome)
{
    application();
    struct Row {
        const char* name;
        bool firstOk;
        bool newestOk;
    };
    for (const Row row : {Row{"both land", true, true}, Row{"the first fails, the newest lands", false, true},
                          Row{"the first lands, the newest fails", true, false}}) {
        SCOPED_TRACE(row.name);
        Door door;
        Ran ran;
        std::vector<bool> told;
        {
            QueuedWrites writes([&](bool ok) { told.push_back(ok); });
            writes.start([&, ok = row.firstOk] {
                ran.add(1);
                door.pass();
                return ok;
            });
            door.waitForSomeone();
            for (int write = 2; write <= 5; ++write)
                writes.start([&, write, ok = write == 5 ? row.newestOk : true] {
                    ran.add(write);
                    return ok;
                });
            EXPECT_TRUE(writes.pending());
            door.openUp();
            while (told.empty())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            EXPECT_FALSE(writes.pending());
            // What the first write posted, once told of the newest, stays untold.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(ran.writes, (std::vector<int>{1, 5}));
        EXPECT_EQ(told, (std::vector<bool>{row.newestOk}));
    }
}

// An explicit save waits for every write given and hears the outcome at once; the answer the
// writer posted meanwhile is not told a second time.
TEST(QueuedWrites, FinishWaitsForEveryWriteAndTellsTheOutcomeOnce)
{
    application();
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "lands" : "fails");
        int told = 0;
        std::optional<bool> outcome;
        Ran ran;
        QueuedWrites writes([&](bool landed) {
            ++told;
            outcome = landed;
        });
        writes.start([&] {
            ran.add(1);
            return true;
        });
        writes.start([&] {
            ran.add(2);
            return ok;
        });
        writes.finish();
        EXPECT_FALSE(writes.pending());
        ASSERT_EQ(told, 1);
        EXPECT_EQ(*outcome, ok);
        EXPECT_EQ(ran.writes.back(), 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 1) << "the posted answer was told again";
        writes.finish(); // nothing given since: nothing told
        EXPECT_EQ(told, 1);
    }
}

namespace {

std::string threadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// A disk as the quit finds it: the writer's syncs (or renames) wait at a door; the quit's own
// writer's pass. Every sync is noted with the file it flushed, and every rename of the writer's with
// whether its file's bytes were flushed before it (the quit's own write does not wait for the disk).
struct QuitDisk {
    static inline Door* door = nullptr;
    static inline bool holdRenames = false;
    static inline std::mutex mutex;
    static inline std::vector<std::string> synced;      // the files' paths
    static inline std::vector<bool> renamedAfterItsSync; // one per rename

    static std::string pathOf(int fd)
    {
        char link[PATH_MAX] = {};
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = ::readlink(proc.c_str(), link, sizeof link - 1);
        return length > 0 ? std::string(link, size_t(length)) : std::string();
    }
    static int sync(int fd)
    {
        if (!holdRenames && threadName() == "oxb-disk")
            door->pass();
        {
            std::lock_guard lock(mutex);
            synced.push_back(pathOf(fd));
        }
        return ::fsync(fd);
    }
    static int rename(const char* from, const char* to)
    {
        if (holdRenames && threadName() == "oxb-disk")
            door->pass();
        if (threadName() == "oxb-disk") {
            std::lock_guard lock(mutex);
            renamedAfterItsSync.push_back(std::find(synced.begin(), synced.end(), fs::absolute(from).string()) != synced.end());
        }
        return ::rename(from, to);
    }
    static void use(Door* held, bool renames)
    {
        door = held;
        holdRenames = renames;
        synced.clear();
        renamedAfterItsSync.clear();
        AtomicFile::setSyncForTests(held ? &sync : nullptr);
        AtomicFile::setRenameForTests(held ? &rename : nullptr);
    }
};

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    return left;
}

} // namespace

// The quit with a disk whose sync (or rename, waiting for the journal) does not come back: the
// newest bytes that waited behind a held write are renamed into place within the quit's bound, without
// waiting for the disk, and the older write, once the disk comes back, does not put its bytes back
// over them. A newest write the writer itself holds is not written a second time beside it: held in
// its flush, its bytes are renamed into place by the quit; held in its own rename, past the bound the
// old file stays, and the quit's end waits for no lock the held write keeps.
TEST(QueuedWrites, TheQuitRenamesTheNewestBytesWithinItsBoundOrLeavesTheOldFile)
{
    application();
    struct Row {
        const char* name;
        bool holdRename; // else the sync
        std::vector<std::string> given; // the first one is held
        bool inPlace;                   // the newest is in place once the quit's end returns
    };
    for (const Row& row : {Row{"the newest waits behind a held sync", false, {"first", "second", "third"}, true},
                           Row{"the newest is the one whose sync is held", false, {"first"}, true},
                           Row{"the newest waits behind a held rename", true, {"first", "second"}, false},
                           Row{"the newest is the one whose rename is held", true, {"first"}, false}}) {
        SCOPED_TRACE(row.name);
        const fs::path folder = TestFiles::emptyFolder("QueuedWrites-quit");
        const fs::path file = folder / "song.json";
        AtomicFile::write(file, "before");
        Door door;
        QuitDisk::use(&door, row.holdRename);
        std::optional<bool> told;
        std::atomic<int> runs{0};
        {
            QueuedWrites writes([&](bool ok) { told = ok; });
            const auto give = [&](const std::string& bytes) {
                writes.start([file, bytes, &runs] {
                    ++runs;
                    AtomicFile::write(file, bytes);
                    return true;
                });
            };
            give(row.given.front());
            door.waitForSomeone();
            for (size_t later = 1; later < row.given.size(); ++later)
                give(row.given[later]);
            // The disk comes back long after the bound (or once the quit's end returned), so that a quit's
            // end that waits for it shows.
            std::mutex mutex;
            std::condition_variable returned;
            bool ended = false;
            std::thread disk([&] {
                std::unique_lock lock(mutex);
                returned.wait_for(lock, 5s, [&] { return ended; });
                door.openUp();
            });
            const auto began = std::chrono::steady_clock::now();
            const bool inPlace = writes.finishWithin(300ms);
            const auto took = std::chrono::steady_clock::now() - began;
            const std::string held = AtomicFile::read(file);
            {
                std::lock_guard lock(mutex);
                ended = true;
            }
            returned.notify_all();
            EXPECT_EQ(inPlace, row.inPlace);
            EXPECT_LT(took, 4s) << "the quit's end waited for the disk";
            EXPECT_EQ(held, row.inPlace ? row.given.back() : "before");
            EXPECT_EQ(told, row.inPlace ? std::optional<bool>(true) : std::nullopt);
            disk.join();
            writes.finish();
        }
        QuitDisk::use(nullptr, false);
        EXPECT_EQ(AtomicFile::read(file), row.given.back()) << "an older write was renamed over the newest";
        EXPECT_EQ(runs, row.given.size() == 1 ? 1 : 2) << "a write ran twice, or a burst cost more than one";
        for (const bool flushed : QuitDisk::renamedAfterItsSync)
            EXPECT_TRUE(flushed) << "a rename put in place bytes not flushed to the disk";
        EXPECT_EQ(filesIn(folder), std::vector<fs::path>{"song.json"}) << "a temporary file was left";
    }
}

// What waits for the quit's write to be whole (a song's lock, let go once the song is in place)
// runs on the thread that saw it land, and that thread ends with the process, which may come as soon
// as the quit's end returns: the quit's end waits for it within its bound, and past the bound goes on.
TEST(QueuedWrites, TheQuitsEndWaitsWithinItsBoundForWhatRunsOnceItsWriteLanded)
{
    application();
    struct Row {
        const char* name;
        std::chrono::milliseconds bound;
        bool heldPastTheBound; // else the hook takes 100 ms
    };
    for (const Row& row : {Row{"a hook within the bound", 3s, false}, Row{"a hook held past the bound", 1s, true}}) {
        SCOPED_TRACE(row.name);
        const fs::path file = TestFiles::emptyFolder("QueuedWrites-quit-hook") / "song.json";
        std::optional<bool> told;
        QueuedWrites writes([&](bool ok) { told = ok; });
        writes.start([file] {
            AtomicFile::write(file, "last");
            return true;
        });
        Door held;
        std::atomic<bool> done{false};
        writes.beginQuit([&] {
            if (row.heldPastTheBound)
                held.pass(); // opened once the quit's end returned
            else
                std::this_thread::sleep_for(100ms);
            done = true;
        });
        const auto began = std::chrono::steady_clock::now();
        const bool inPlace = writes.quitBy(began + row.bound);
        const auto took = std::chrono::steady_clock::now() - began;
        const bool doneFirst = done;
        held.openUp();
        EXPECT_TRUE(inPlace);
        EXPECT_EQ(told, std::optional<bool>(true));
        EXPECT_EQ(doneFirst, !row.heldPastTheBound) << "the quit's end returned while its write's hook still ran";
        EXPECT_LT(took, row.bound + 2s) << "the quit's end waited past its bound for the hook";
        writes.finish();
        EXPECT_TRUE(done);
        EXPECT_EQ(AtomicFile::read(file), "last");
    }
}

// The quit's own write of a newest write that waited, held by the disk beyond the quit's end: a
// later finish() waits for it too, so that what its caller removes or reads next is not renamed over
// by it.
TEST(QueuedWrites, AFinishAfterTheQuitsEndWaitsForTheQuitsOwnWrite)
{
    application();
    const fs::path file = TestFiles::emptyFolder("QueuedWrites-quit-again") / "listen.html";
    Door writer, quitWriter;
    std::atomic<bool> quitWriteEnded{false};
    QueuedWrites writes([](bool) {});
    const auto give = [&](const std::string& bytes) {
        writes.start([&, bytes] {
            const bool quits = threadName() == "oxb-disk-quit";
            (quits ? quitWriter : writer).pass();
            AtomicFile::write(file, bytes);
            if (quits)
                quitWriteEnded = true;
            return true;
        });
    };
    give("older");
    writer.waitForSomeone();
    give("page");
    EXPECT_FALSE(writes.finishWithin(100ms));
    writer.openUp();
    std::atomic<bool> finished{false};
    bool quitWriteEndedFirst = false;
    std::thread finishing([&] {
        writes.finish();
        quitWriteEndedFirst = quitWriteEnded;
        finished = true;
    });
    quitWriter.waitForSomeone();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(finished) << "finish() returned while the quit's write was still on its way";
    quitWriter.openUp();
    finishing.join();
    EXPECT_TRUE(quitWriteEndedFirst);
    EXPECT_EQ(AtomicFile::read(file), "page");
}


namespace {

// A disk whose syncs wait at a door; those made on the test's (the window's) thread are counted
// and let through, so that a write made there fails the test instead of holding it.
struct HeldSyncs {
    static inline Door* door = nullptr;
    static inline std::thread::id window;
    static inline std::atomic<int> onTheWindowsThread{0};
    static inline std::atomic<int> underWay{0}; // syncs entered and not yet returned
    static int sync(int fd)
    {
        ++underWay;
        if (std::this_thread::get_id() == window)
            ++onTheWindowsThread;
        else
            door->pass();
        const int result = ::fsync(fd);
        --underWay;
        return result;
    }
};

PedalProfile queuedVoice()
{
    PedalProfile p;
    p.id = "v";
    p.name = "v";
    p.rate = 48000;
    return p;
}

} // namespace

// The smaller files the window's thread writes go through their queues: the call returns while the
// disk holds the write's sync, the window's thread syncs nothing, and the quit ends within its bound
// with the written bytes renamed into place (their flush left to the kernel after the exit); once the
// disk lets the sync through, the held write does not put anything back over them.
TEST(QueuedFiles, TheWindowsSmallerFilesAreWrittenOffItsThreadAndTheQuitPutsThemInPlaceWithinItsBound)
{
    application();
    struct Row {
        const char* name;
        // Gives the write on this thread; returns the file and a part of what it must hold.
        std::function<std::pair<fs::path, std::string>(const fs::path& folder)> give;
    };
    const std::vector<Row> rows{
        {"a night's listening page",
         [](const fs::path& folder) {
             CaptureChain chain;
             chain.interface = "Virtual";
             chain.sampleRate = 48000;
             const SittingNight night("sitting-2026-12-31-0800", folder, chain, CapturePassage::shortPassage());
             fs::create_directories(night.folder);
             night.queueListenPage();
             return std::pair(night.listenURL(), std::string("<title>"));
         }},
        {"a fitted pedal's unit file",
         [](const fs::path& folder) {
             const PedalDesign design("queued-unit", "Queued", {queuedVoice()}, "");
             ProfilePedals::registerDesign(design, folder);
             return std::pair(folder / "unit.json", std::string("\"subtype\""));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = TestFiles::emptyFolder("QueuedFiles-window");
        Door door;
        HeldSyncs::door = &door;
        HeldSyncs::window = std::this_thread::get_id();
        HeldSyncs::onTheWindowsThread = 0;
        AtomicFile::setSyncForTests(&HeldSyncs::sync);
        const auto [file, holds] = row.give(folder);
        if (HeldSyncs::onTheWindowsThread == 0)
            door.waitForSomeone(); // the write waits for the disk, and the window goes on
        const auto began = std::chrono::steady_clock::now();
        QueuedFiles::shared().finishWithin(300ms);
        EXPECT_LT(std::chrono::steady_clock::now() - began, 3s) << "the quit's end waited for the disk";
        ASSERT_TRUE(fs::exists(file)) << "the quit left the file's last write waiting for the disk";
        EXPECT_NE(AtomicFile::read(file).find(holds), std::string::npos) << AtomicFile::read(file);
        EXPECT_EQ(HeldSyncs::onTheWindowsThread, 0);
        door.openUp();
        QueuedFiles::shared().finish();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_NE(AtomicFile::read(file).find(holds), std::string::npos) << AtomicFile::read(file);
        // The write the quit left held goes on once the disk lets it: the wait must outlast it, or
        // its next sync meets a door that went.
        EXPECT_EQ(HeldSyncs::underWay, 0) << "a write was still on its way after the wait for the writes";
        AtomicFile::setSyncForTests(nullptr);
        HeldSyncs::door = nullptr;
    }
}

// What failed is said in words with the system's reason, once, and only of a file's newest write.
TEST(QueuedFiles, TheNewestWriteOfAFileThatFailedSaysWhy)
{
    application();
    const fs::path folder = TestFiles::emptyFolder("QueuedFiles-failed");
    AtomicFile::write(folder / "blocker", "a file where a folder should be");
    QueuedFiles files;
    std::vector<std::string> said;
    const auto give = [&](const fs::path& path, const std::string& bytes) {
        files.start(path, [path, bytes] { AtomicFile::write(path, bytes); }, [&said, path](const std::string& why) {
            said.push_back(path.filename().string() + ": " + why);
        });
    };
    give(folder / "blocker" / "page.html", "older");
    give(folder / "blocker" / "page.html", "newest");
    give(folder / "fine.html", "fine");
    files.finish();
    ASSERT_EQ(said.size(), 1u);
    // In words, not the library's ("filesystem error: …").
    EXPECT_EQ(said.front(), "page.html: page.html could not be written (not a directory).");
    EXPECT_EQ(AtomicFile::read(folder / "fine.html"), "fine");
    QCoreApplication::processEvents();
    EXPECT_EQ(said.size(), 1u) << "told again";
}
