#include "OxbaneStudio/App/TeardownKeeper.h"

#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

// The kernel's `close_range` of [first, last], or, where the call is missing (kernels before 5.9, a
// container whose seccomp profile predates it), each descriptor of the range the keeper holds in
// turn, as /proc lists them; without /proc, every number up to the process's limit. A copy of a file
// left open here would hold it (the audio device, the window's connection) for as long as the keeper
// lives.
__attribute__((no_sanitize("address", "thread", "undefined"))) void closeRange(unsigned first, unsigned last)
{
    if (first > last || ::syscall(SYS_close_range, first, last, 0U) == 0)
        return;
    const int folder = int(::syscall(SYS_openat, AT_FDCWD, "/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder >= 0) {
        alignas(8) char entries[2048];
        for (long got; (got = ::syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0;) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                at += entry->d_reclen;
                unsigned fd = 0;
                bool number = entry->d_name[0] != '\0';
                for (const char* digit = entry->d_name; number && *digit; ++digit) {
                    number = *digit >= '0' && *digit <= '9';
                    fd = fd * 10 + unsigned(*digit - '0');
                }
                if (number && int(fd) != folder && fd >= first && fd <= last)
                    ::syscall(SYS_close, fd);
            }
        }
        ::syscall(SYS_close, folder);
        return;
    }
    struct rlimit limit {};
    if (::syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &limit) != 0)
        limit.rlim_cur = 1024;
    // No std::min here or below: a sanitized build keeps such helpers out of line and sanitized, and the
    // keeper, on the quitting thread's sanitizer state, may call none of them.
    const rlim_t highest = limit.rlim_cur == RLIM_INFINITY ? 1u << 20 : limit.rlim_cur - 1;
    const unsigned end = highest < last ? unsigned(highest) : last;
    for (unsigned fd = first; fd <= end; ++fd)
        ::syscall(SYS_close, fd);
}

// Every descriptor the keeper holds but its two pipe ends.
__attribute__((no_sanitize("address", "thread", "undefined"))) void closeAllBut(int one, int other)
{
    const unsigned low = unsigned(one < other ? one : other), high = unsigned(one < other ? other : one);
    if (low > 0)
        closeRange(0, low - 1);
    closeRange(low + 1, high - 1);
    closeRange(high + 1, ~0U);
}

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
    closeAllBut(ends.gone, ends.ready);
    const char held = 1;
    ::syscall(SYS_write, ends.ready, &held, 1);
    ::syscall(SYS_close, ends.ready);
    char byte;
    while (::syscall(SYS_read, ends.gone, &byte, 1) > 0) {
    }
    return 0;
}

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

// The C library's own clone. ThreadSanitizer's runtime (GCC 12's) takes every clone(3) for a fork: the
// child first resets the runtime's state as a forked child does, then reads the function to run from
// the parent's stack frame. The keeper shares the memory (CLONE_VM) and the parent does not wait for
// it, so the child reset the studio's own runtime state and then read that frame after the parent had
// left it: it jumped to whatever the frame held by then ("SEGV ... a wild jump", one in each studio that
// ended under the sanitizer). The C library's clone, below the runtime, starts the keeper as it is.
Clone libraryClone()
{
#if defined(__SANITIZE_THREAD__)
    if (void* library = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD))
        if (void* found = ::dlsym(library, "clone"))
            return reinterpret_cast<Clone>(found);
    return nullptr;
#else
    return &::clone;
#endif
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
    const Clone startKeeper = libraryClone();
    const pid_t keeper = stack == MAP_FAILED || !startKeeper
                             ? -1
                             : startKeeper(keepMemory, static_cast<char*>(stack) + stackSize, CLONE_VM | SIGCHLD, &ends);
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
