// The queue of one file's writes, as its owners use it: bursts of writes given while one is on its
// way, the outcome told on the owner's thread, finish() for an explicit save, and the quit's end
// with a disk whose sync does not come back.
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedWrites.h"
#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
