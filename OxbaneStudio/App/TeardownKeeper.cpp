#include "OxbaneStudio/App/TeardownKeeper.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace OxbaneStudio {

namespace {

// The two pipe ends the keeper holds: `gone` reads the end of the studio's last thread (its write end
// closes then), `ready` says the keeper holds nothing else.
struct KeeperEnds {
    int gone;
    int ready;
};

// Runs in a process of its own that shares the studio's memory and nothing else, at the priority of the
// thread that quits. It calls no library but the raw system calls: it shares the studio's memory and the
// quitting thread's thread-local storage, and runs beside the threads that are still ending.
__attribute__((no_sanitize("address", "thread", "undefined"))) int keepMemory(void* argument)
{
    const KeeperEnds ends = *static_cast<const KeeperEnds*>(argument);
    // Signals meant for the studio (a terminal's Ctrl+C, its process group's SIGTERM) end the studio.
    const unsigned long all = ~0UL;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &all, nullptr, sizeof all);
    ::syscall(SYS_prctl, PR_SET_NAME, "oxbane-end", 0, 0, 0);
    // The studio's files (the window's connection, the song's lock, the audio server's sockets) close
    // when the studio ends, not when the keeper does.
    const int low = std::min(ends.gone, ends.ready), high = std::max(ends.gone, ends.ready);
    if (low > 0)
        ::syscall(SYS_close_range, 0U, unsigned(low - 1), 0U);
    if (high > low + 1)
        ::syscall(SYS_close_range, unsigned(low + 1), unsigned(high - 1), 0U);
    ::syscall(SYS_close_range, unsigned(high + 1), ~0U, 0U);
    const char held = 1;
    ::syscall(SYS_write, ends.ready, &held, 1);
    ::syscall(SYS_close, ends.ready);
    char byte;
    while (::syscall(SYS_read, ends.gone, &byte, 1) > 0) {
    }
    return 0;
}

} // namespace

void handTeardownToKeeper()
{
    int gone[2], ready[2];
    if (::pipe2(gone, O_CLOEXEC) != 0)
        return;
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ::close(gone[0]);
        ::close(gone[1]);
        return;
    }
    constexpr std::size_t stackSize = 64 * 1024;
    void* stack = ::mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    KeeperEnds ends{gone[0], ready[1]};
    const pid_t keeper = stack == MAP_FAILED
                             ? -1
                             : ::clone(keepMemory, static_cast<char*>(stack) + stackSize, CLONE_VM | SIGCHLD, &ends);
    ::close(ready[1]);
    ::close(gone[0]);
    if (keeper > 0) {
        // Until the keeper has let go of its copies of the studio's files; `gone[1]` stays open to the end.
        pollfd held{ready[0], POLLIN, 0};
        ::poll(&held, 1, 1000);
    }
    ::close(ready[0]);
}

} // namespace OxbaneStudio
