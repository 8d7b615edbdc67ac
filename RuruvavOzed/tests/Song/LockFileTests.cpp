// A lock file's outcomes as the kernel's flock answers: each failure of flock is read as what it
// says, and a lock taken on a file just removed under it is not taken for the one at the path.

#include "RuruvavOzed/Song/LockFile.h"

#include "RuruvavOzed/tests/TestFiles.h"
#include "tools/testing/FlockAnswers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// What the stand-in for flock does before it answers; the real flock's answer when it is empty.
std::function<int(int)> lockStandIn;

int standInFlock(int fd, int operation) { return lockStandIn ? lockStandIn(fd) : ::flock(fd, operation); }

// Puts the stand-in in place for as long as it lives.
class FlockStandIn {
public:
    explicit FlockStandIn(std::function<int(int)> call)
    {
        lockStandIn = std::move(call);
        previous_ = LockFile::useFlock(&standInFlock);
    }
    ~FlockStandIn()
    {
        LockFile::useFlock(previous_);
        lockStandIn = nullptr;
    }

private:
    LockFile::Flock previous_;
};

std::function<int(int)> answering(int error)
{
    return [error](int fd) {
        OxbTesting::flockAnswer = error;
        return OxbTesting::answeringFlock(fd, LOCK_EX | LOCK_NB);
    };
}

} // namespace

TEST(LockFile, EachAnswerOfFlockIsReadAsWhatItSays)
{
    const fs::path folder = TestFiles::emptyFolder("lock-file-answers");
    const fs::path path = folder / "song.lock";
    struct Row {
        const char* what;
        std::function<int(int)> flock;
        LockFile::Outcome outcome;
        int error;
        bool fileLeft;
    };
    const Row rows[] = {
        {"another holder", answering(EWOULDBLOCK), LockFile::Outcome::heldElsewhere, 0, true},
        {"no lock manager (NFS)", answering(ENOLCK), LockFile::Outcome::unavailable, ENOLCK, false},
        {"no flock on this file system", answering(EINVAL), LockFile::Outcome::unavailable, EINVAL, false},
        {"the file replaced at every try", answering(0), LockFile::Outcome::unavailable, EAGAIN, true},
    };
    for (const Row& row : rows) {
        fs::remove(path);
        LockFile lock;
        {
            FlockStandIn standIn(row.flock);
            EXPECT_EQ(lock.take(path), row.outcome) << row.what;
        }
        EXPECT_FALSE(lock.held()) << row.what;
        EXPECT_EQ(lock.error().value(), row.error) << row.what;
        // A file made only to be refused a lock is not left behind for nothing.
        EXPECT_EQ(fs::exists(path), row.fileLeft) << row.what;
    }

    // A file that cannot be made: no lock, and why.
    LockFile lock;
    EXPECT_EQ(lock.take(folder / "missing" / "song.lock"), LockFile::Outcome::unavailable);
    EXPECT_EQ(lock.error(), std::errc::no_such_file_or_directory);
    // Through a link: never.
    fs::create_symlink(folder / "elsewhere", path.string() + ".link");
    EXPECT_EQ(lock.take(path.string() + ".link"), LockFile::Outcome::unavailable);
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

TEST(LockFile, OneHolderAtATimeAndItsFileGoesWithIt)
{
    const fs::path path = TestFiles::emptyFolder("lock-file-holders") / "song.lock";
    LockFile first;
    ASSERT_EQ(first.take(path), LockFile::Outcome::taken);
    EXPECT_EQ(TestFiles::bytes(path).size(), std::to_string(::getpid()).size() + 1);
    LockFile second;
    EXPECT_EQ(second.take(path), LockFile::Outcome::heldElsewhere);
    first.release();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(second.take(path), LockFile::Outcome::taken);
}

TEST(LockFile, ATakerThatLockedAFileAsItsHolderRemovedItTakesTheOneStandingNow)
{
    const fs::path path = TestFiles::emptyFolder("lock-file-race") / "song.lock";
    LockFile holder;
    ASSERT_EQ(holder.take(path), LockFile::Outcome::taken);
    // The taker has the old file open when its holder lets it go (removes it, then unlocks it): the
    // taker's flock then succeeds on a file nobody else can find any more.
    bool raced = false;
    LockFile taker;
    {
        FlockStandIn standIn([&](int fd) {
            if (!raced) {
                raced = true;
                holder.release();
            }
            return ::flock(fd, LOCK_EX | LOCK_NB);
        });
        ASSERT_EQ(taker.take(path), LockFile::Outcome::taken);
    }
    ASSERT_TRUE(raced);
    // What the taker holds is the file at the path: a third taker finds it held.
    ASSERT_TRUE(fs::exists(path));
    LockFile third;
    EXPECT_EQ(third.take(path), LockFile::Outcome::heldElsewhere);
    taker.release();
    EXPECT_FALSE(fs::exists(path));
}
