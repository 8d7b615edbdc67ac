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
#include <sys/prctl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <cstddef>
#include <fstream>
#include <iterator>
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

// Where the kernel has no `close_range` (before Linux 5.9, or a container whose seccomp profile is
// older than the call, which answers ENOSYS as here), the keeper still closes its copy of every file
// the studio held, one by one, and ends with the studio: a file the studio had open (here a pipe's
// writing end, as a device's or a socket's would be) is let go of once the studio has ended.
TEST(ProcessEnd, TheKeeperLetsGoOfTheStudiosFilesOnAKernelWithoutCloseRange)
{
    // The keeper, a child of the studio's, comes to this process once the studio ends, to be reaped.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int held[2], ready[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(held[0]);
        ::close(ready[0]);
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(2);
        if (::syscall(SYS_close_range, 1000U, 1001U, 0U) == 0 || errno != ENOSYS)
            ::_exit(3);
        const char said = 1;
        if (::write(ready[1], &said, 1) != 1)
            ::_exit(4);
        OxbaneStudio::handTeardownToKeeper();
        ::_exit(0);
    }
    ::close(held[1]);
    ::close(ready[1]);
    char said = 0;
    const bool inPlace = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(inPlace && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the studio's stand-in failed: " << status;
    // Nothing more is ever written: the read ends once no copy of the writing end is open.
    pollfd gone{held[0], POLLIN, 0};
    const bool letGo = ::poll(&gone, 1, 10000) == 1;
    ::close(held[0]);
    // The keeper itself ends with the studio, whatever signals it blocks.
    bool keeperEnded = false;
    for (int tries = 0; tries < 1000 && !keeperEnded; ++tries) {
        const pid_t reaped = ::waitpid(-1, &status, WNOHANG);
        keeperEnded = reaped > 0 || (reaped < 0 && errno == ECHILD);
        if (!keeperEnded)
            std::this_thread::sleep_for(10ms);
    }
    if (!keeperEnded) {
        // Only SIGKILL ends a keeper that blocks every signal.
        std::ifstream children("/proc/self/task/" + std::to_string(::getpid()) + "/children");
        for (pid_t stray; children >> stray;)
            ::kill(stray, SIGKILL);
        while (::waitpid(-1, nullptr, 0) > 0) {
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(letGo) << "a copy of the studio's file was still open 10 s after the studio ended";
    EXPECT_TRUE(keeperEnded) << "the keeper outlived the studio by 10 s";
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

// The quit's last step lets go of every lock the studio took, at once, while the process still stands
// (as it does when a writer's sync waits on the disk): another studio can take each, though a second
// descriptor of the same file (as a child's or the teardown keeper's copy) is still open in the process.
// A lock the studio was started with (a script's `flock job.lock oxbane-studio`) stays its starter's.
TEST(ProcessEnd, LetsGoOfEveryLockItTookWhileTheProcessStillStands)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("process-end-locks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto fileOf = [&](const LockKind& kind) { return (folder / kind.name).string(); };
    const std::string job = (folder / "job.lock").string();
    const int starters = ::open(job.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_TRUE(starters >= 0 && byFlock(starters));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        OxbaneStudio::noteInheritedFiles();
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
    const int another = ::open(job.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_TRUE(inPlace && another >= 0 && !byFlock(another)) << "the lock the studio was started with was let go of";
    ::close(another);
    ::close(starters);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(inPlace) << "the child could not take its locks";
}

} // namespace
