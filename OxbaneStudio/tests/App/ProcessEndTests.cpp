// The studio's end beside busy cores: a process whose threads include one of the lowest priority (as
// the graphics driver's shader-cache writer is, nice 19 and SCHED_BATCH) and that has touched a few
// hundred megabytes ends, as the studio's last step ends it, within a second of the `_exit`, with the
// core it runs on busy. Its last thread to end used to tear the whole address space down at that
// priority, a sliver of a core, for seconds.

#include "OxbaneStudio/App/LetGoAtEnd.h"
#include "OxbaneStudio/App/TeardownKeeper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t touched = 256u << 20;

// The first core this process may run on.
int firstCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &allowed))
            return core;
    return 0;
}

void pinTo(pthread_t thread, int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    ::pthread_setaffinity_np(thread, sizeof one, &one);
}

// The child: its memory touched, a thread at the lowest priority waiting for work that never comes, then
// the studio's last step. Says on `ready` when all is in place.
[[noreturn]] void endLikeTheStudio(int core, int ready)
{
    pinTo(::pthread_self(), core);
    auto* memory = static_cast<char*>(::mmap(nullptr, touched, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (memory == MAP_FAILED)
        ::_exit(2);
    std::memset(memory, 1, touched);
    int idle[2];
    if (::pipe(idle) != 0)
        ::_exit(3);
    std::atomic<bool> lowered{false};
    std::thread([&lowered, work = idle[0]] {
        ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 19);
        sched_param none{};
        ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &none);
        lowered = true;
        char byte;
        while (::read(work, &byte, 1) > 0) {
        }
    }).detach();
    while (!lowered)
        std::this_thread::yield();
    const char said = 1;
    if (::write(ready, &said, 1) != 1)
        ::_exit(4);
    OxbaneStudio::handTeardownToKeeper();
    ::_exit(0);
}

TEST(ProcessEnd, EndsWithinASecondBesideBusyCoresWhateverPriorityItsThreadsRunAt)
{
    const int core = firstCore();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Forked before this process starts a thread of its own, so that no lock the child's allocations
    // take is held by a thread the child does not have.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        endLikeTheStudio(core, ready[1]);
    }
    ::close(ready[1]);
    // A busy loop on the one core the child runs on.
    std::atomic<bool> busy{true};
    std::thread loop([&busy] {
        while (busy.load(std::memory_order_relaxed)) {
        }
    });
    pinTo(loop.native_handle(), core);
    char said = 0;
    const bool inPlace = ::read(ready[0], &said, 1) == 1;
    const auto asked = std::chrono::steady_clock::now();
    int status = -1;
    const pid_t reaped = ::waitpid(child, &status, 0);
    const auto took = std::chrono::steady_clock::now() - asked;
    busy = false;
    loop.join();
    ::close(ready[0]);
    ASSERT_TRUE(inPlace) << "the child did not get ready (status " << status << ")";
    ASSERT_EQ(reaped, child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(took, 1000ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                            << " ms from the end asked to the process gone";
}

// The locks a process holds, as the studio's song lock, its scratch folder's and a library's own
// take them, and how another process tries for each.
struct LockKind {
    const char* name;
    bool (*take)(int fd);
};

bool byFlock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool byFcntl(int fd, int command)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &whole) == 0;
}

const LockKind lockKinds[] = {
    {"flock", byFlock},
    {"a record lock", [](int fd) { return byFcntl(fd, F_SETLK); }},
    {"an open file's record lock", [](int fd) { return byFcntl(fd, F_OFD_SETLK); }},
};

// The quit's last step lets go of every lock at once, while the process still stands (as it does when a
// writer's sync waits on the disk): another studio can take each, though a second descriptor of the same
// file (as a child's or the teardown keeper's copy) is still open in the process.
TEST(ProcessEnd, LetsGoOfEveryLockWhileTheProcessStillStands)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("process-end-locks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto fileOf = [&](const LockKind& kind) { return (folder / kind.name).string(); };
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        char said = 1;
        for (const LockKind& kind : lockKinds) {
            const int fd = ::open(fileOf(kind).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0 || !kind.take(fd) || ::dup(fd) < 0)
                said = 0;
        }
        OxbaneStudio::letGoOfWhatOthersSee();
        if (::write(ready[1], &said, 1) != 1)
            ::_exit(4);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    const bool inPlace = ::read(ready[0], &said, 1) == 1 && said == 1;
    ::close(ready[0]);
    for (const LockKind& kind : lockKinds) {
        SCOPED_TRACE(kind.name);
        const int fd = ::open(fileOf(kind).c_str(), O_RDWR | O_CLOEXEC);
        EXPECT_TRUE(inPlace && fd >= 0 && kind.take(fd)) << "the lock is still held";
        ::close(fd);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(inPlace) << "the child could not take its locks";
}

} // namespace
