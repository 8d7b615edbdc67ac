/*
 * Puts the test program's own open, stat, lstat, unlink, unlinkat, remove, tzset and mktime in
 * front of the C library's. Each reports its call to the watch first, which may count it, slow it
 * or keep it waiting, and then passes it on to the real function that dlsym finds. What happens is
 * decided by the static members a test sets in FileReadWatch. Calls come from the GUI thread and
 * from workers alike, so the counts are atomic.
 */
#include "FileReadWatch.h"

#include "DiskSyncWatch.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

void FileReadWatch::opened(const char* path, int flags)
{
    // The access mode is a field, not a flag: O_RDONLY is 0, so it is masked out and compared.
    // Opens for writing, or for both, are neither held nor slowed.
    if (!path || (flags & O_ACCMODE) != O_RDONLY)
        return;
    if (holding && std::strcmp(path, held) == 0) {
        ++heldOpens;
        // Blocks while `holding` is true, until letGo stores false and notifies. `heldOpens` is
        // raised just for that time; the open then still goes through the slowing below.
        holding.wait(true);
        --heldOpens;
    }
    // A folder opened to be listed is a look at the disk too.
    if ((flags & O_DIRECTORY) ? statsArmed.load() : armed.load())
        slowAndCounted(path);
}

void FileReadWatch::looked(const char* path)
{
    // The GUI thread is let through, so a test running there stays free to call letGoLooks.
    if (path && holdingLooks && ::syscall(SYS_gettid) != ::getpid() &&
        std::strncmp(path, lookedUnder, std::strlen(lookedUnder)) == 0) {
        {
            // The path is stored before `heldLooks` rises, so a test that sees the count go up
            // finds this look's path.
            std::lock_guard lock(lastMutex);
            heldLook = path;
        }
        ++heldLooks;
        holdingLooks.wait(true);
        --heldLooks;
    }
    if (path) {
        std::lock_guard lock(lookedAtMutex);
        if (!lookedAt.empty() && lookedAt == path)
            ++looksAt;
    }
    if (statsArmed && path)
        slowAndCounted(path);
}

void FileReadWatch::slowAndCounted(const char* path)
{
    if (std::strncmp(path, folder, std::strlen(folder)) != 0)
        return;
    // On Linux the main thread's id equals the process id.
    if (::syscall(SYS_gettid) == ::getpid()) {
        ++onGUIThread;
        std::lock_guard lock(lastMutex);
        last = path;
    }
    // The lock above has ended by now, so lastRead never waits out this sleep.
    std::this_thread::sleep_for(slowness);
}

void FileReadWatch::removing(int dirfd, const char* path)
{
    if (!path)
        return;
    std::string full = path;
    // A relative path is made whole before it is compared: "x.wav" in a folder open at /tmp/a
    // becomes "/tmp/a/x.wav".
    if (path[0] != '/') {
        char folder[4096];
        ssize_t length = 0;
        if (dirfd == AT_FDCWD) {
            length = ::getcwd(folder, sizeof folder) ? ssize_t(std::strlen(folder)) : 0;
        } else {
            char link[64];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            // readlink ends its text with no null, so the length it returns is what bounds the
            // string; a failure's -1 is taken as 0 below.
            length = ::readlink(link, folder, sizeof folder - 1);
        }
        full = std::string(folder, std::size_t(std::max<ssize_t>(length, 0))) + "/" + path;
    }
    std::lock_guard lock(removesMutex);
    const std::size_t length = std::strlen(removesUnder);
    // An empty folder would match every path, so it is ruled out first.
    if (length == 0 || full.compare(0, length, removesUnder) != 0)
        return;
    ++removes;
    if (::syscall(SYS_gettid) == ::getpid())
        ++removesOnGUIThread;
}

namespace {

template <typename Open>
int openedBy(const char* name, const char* path, int flags, va_list more)
{
    // RTLD_NEXT looks past this program's own definition, so the call reaches the C library and
    // not this function again. It is looked up once.
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, name));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = mode_t(va_arg(more, int));
    // Comes before the real open, so a held or slowed file has no descriptor yet.
    FileReadWatch::opened(path, flags);
    if (!(flags & O_CREAT))
        return real(path, flags, mode);
    // A create, for DiskSyncWatch's slow creates.
    DiskSyncWatch::creating(path);
    const int fd = real(path, flags, mode);
    if (fd >= 0)
        DiskSyncWatch::made(path);
    return fd;
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list more;
    va_start(more, flags);
    const int fd = openedBy<int (*)(const char*, int, ...)>("open", path, flags, more);
    va_end(more);
    return fd;
}

// Qt's files open through open64, the same call.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

// The C++ library's file system calls (std::filesystem's status, symlink_status) come through these.
extern "C" int stat(const char* path, struct stat* buffer) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, struct stat*)>(::dlsym(RTLD_NEXT, "stat"));
    // A held look waits here, so the real stat sees the disk as it is after the release.
    FileReadWatch::looked(path);
    return real(path, buffer);
}

extern "C" int lstat(const char* path, struct stat* buffer) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, struct stat*)>(::dlsym(RTLD_NEXT, "lstat"));
    FileReadWatch::looked(path);
    return real(path, buffer);
}

// The C++ library's std::filesystem::remove comes through remove(3), other removals through these two.
extern "C" int unlink(const char* path) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_NEXT, "unlink"));
    FileReadWatch::removing(AT_FDCWD, path);
    return real(path);
}

extern "C" int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    static const auto real = reinterpret_cast<int (*)(int, const char*, int)>(::dlsym(RTLD_NEXT, "unlinkat"));
    FileReadWatch::removing(dirfd, path);
    return real(dirfd, path, flags);
}

extern "C" int remove(const char* path) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_NEXT, "remove"));
    FileReadWatch::removing(AT_FDCWD, path);
    return real(path);
}

// Qt's two ways into the machine's time zone: tzset(3) before a local time from an instant, and
// mktime(3), which looks again itself, for an instant from a local time.
namespace {

void zoneLooked()
{
    if (::syscall(SYS_gettid) == ::getpid())
        ++FileReadWatch::zoneLooksOnGUIThread;
}

} // namespace

extern "C" void tzset() noexcept
{
    static const auto real = reinterpret_cast<void (*)()>(::dlsym(RTLD_NEXT, "tzset"));
    zoneLooked();
    real();
}

extern "C" time_t mktime(struct tm* local) noexcept
{
    static const auto real = reinterpret_cast<time_t (*)(struct tm*)>(::dlsym(RTLD_NEXT, "mktime"));
    zoneLooked();
    return real(local);
}
