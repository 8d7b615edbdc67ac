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

#include <atomic>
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

Door* stalledDisk = nullptr;
int stalledSync(int fd)
{
    stalledDisk->pass();
    return ::fsync(fd);
}

} // namespace

// The quit with a disk whose sync does not come back: the newest bytes are renamed into place within
// the quit's bound, whether their write was on its way or waited behind an older one, and the older
// write, once its sync returns, does not put its bytes back over them.
TEST(QueuedWrites, TheQuitRenamesTheNewestBytesIntoPlaceWithoutWaitingForTheSync)
{
    application();
    struct Row {
        const char* name;
        std::vector<std::string> given; // the first one's sync stalls
    };
    for (const Row& row : {Row{"the newest write is the one stalled", {"first"}},
                           Row{"the newest waits behind a stalled one", {"first", "second", "third"}}}) {
        SCOPED_TRACE(row.name);
        const fs::path folder = TestFiles::emptyFolder("QueuedWrites-quit");
        const fs::path file = folder / "song.json";
        AtomicFile::write(file, "before");
        Door door;
        stalledDisk = &door;
        AtomicFile::setSyncForTests(&stalledSync);
        std::optional<bool> told;
        {
            QueuedWrites writes([&](bool ok) { told = ok; });
            const auto give = [&](const std::string& bytes) {
                writes.start([file, bytes] {
                    AtomicFile::write(file, bytes);
                    return true;
                });
            };
            give(row.given.front());
            door.waitForSomeone();
            for (size_t later = 1; later < row.given.size(); ++later)
                give(row.given[later]);
            const auto began = std::chrono::steady_clock::now();
            EXPECT_TRUE(writes.finishWithin(1s)) << "the newest bytes were not in place within the quit's second";
            EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
            EXPECT_EQ(AtomicFile::read(file), row.given.back());
            EXPECT_EQ(told, std::optional<bool>(true));
            door.openUp(); // the disk comes back; the queue waits for its writer as it goes
        }
        AtomicFile::setSyncForTests(nullptr);
        stalledDisk = nullptr;
        EXPECT_EQ(AtomicFile::read(file), row.given.back()) << "an older write was renamed over the newest";
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<fs::path>{"song.json"}) << "a temporary file was left";
    }
}

// A write the quit's end wrote again, beside the writer that had begun it, may still be on its way
// after the quit's end returned: a later finish() waits for it too, so that what its caller removes
// or reads next is not renamed over by it.
TEST(QueuedWrites, AFinishAfterTheQuitsEndWaitsForTheWriteTheQuitWroteAgain)
{
    application();
    const fs::path file = TestFiles::emptyFolder("QueuedWrites-quit-again") / "listen.html";
    Door writer, quitWriter;
    std::atomic<bool> quitWriteEnded{false};
    QueuedWrites writes([](bool) {});
    writes.start([&] {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        const bool quits = std::string(name) == "oxb-disk-quit";
        (quits ? quitWriter : writer).pass();
        AtomicFile::write(file, "page");
        if (quits)
            quitWriteEnded = true;
        return true;
    });
    writer.waitForSomeone();
    // The writer lands first, while the quit's own write of the same bytes is still held.
    std::thread disk([&] {
        quitWriter.waitForSomeone();
        writer.openUp();
    });
    EXPECT_TRUE(writes.finishWithin(10s));
    disk.join();
    std::atomic<bool> finished{false};
    bool quitWriteEndedFirst = false;
    std::thread finishing([&] {
        writes.finish();
        quitWriteEndedFirst = quitWriteEnded;
        finished = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(finished) << "finish() returned while the quit's write was still on its way";
    quitWriter.openUp();
    finishing.join();
    EXPECT_TRUE(quitWriteEndedFirst);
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
// disk holds the write's sync, the window's thread syncs nothing, and the quit renames the file into
// place within its bound.
TEST(QueuedFiles, TheWindowsSmallerFilesAreWrittenOffItsThreadAndRenamedAtTheQuit)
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
        QueuedFiles::shared().finishWithin(1s);
        EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
        ASSERT_TRUE(fs::exists(file)) << "not renamed into place at the quit";
        EXPECT_NE(AtomicFile::read(file).find(holds), std::string::npos) << AtomicFile::read(file);
        EXPECT_EQ(HeldSyncs::onTheWindowsThread, 0);
        door.openUp();
        QueuedFiles::shared().finish();
        // The write the quit left held goes on once the disk lets it: the wait must outlast it, or
        // its next sync meets a door that went.
        EXPECT_EQ(HeldSyncs::underWay, 0) << "a write was still on its way after the wait for the writes";
        AtomicFile::setSyncForTests(nullptr);
        HeldSyncs::door = nullptr;
    }
}

// What failed is said with the system's reason, once, and only of a file's newest write.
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
    EXPECT_NE(said.front().find("page.html: "), std::string::npos) << said.front();
    EXPECT_NE(said.front().find("Not a directory"), std::string::npos) << said.front();
    EXPECT_EQ(AtomicFile::read(folder / "fine.html"), "fine");
    QCoreApplication::processEvents();
    EXPECT_EQ(said.size(), 1u) << "told again";
}
