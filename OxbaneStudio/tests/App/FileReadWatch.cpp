#include "FileReadWatch.h"

#include "DiskSyncWatch.h"

#include <cstdarg>
#include <cstring>
#include <ctime>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

void FileReadWatch::opened(const char* path, int flags)
{
    if (!path || (flags & O_ACCMODE) != O_RDONLY)
        return;
    if (holding && std::strcmp(path, held) == 0) {
        ++heldOpens;
        while (holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --heldOpens;
    }
    // A folder opened to be listed is a look at the disk too.
    if ((flags & O_DIRECTORY) ? statsArmed.load() : armed.load())
        slowAndCounted(path);
}

void FileReadWatch::looked(const char* path)
{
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
    if (::syscall(SYS_gettid) == ::getpid()) {
        ++onGUIThread;
        std::lock_guard lock(lastMutex);
        last = path;
    }
    std::this_thread::sleep_for(slowness);
}

namespace {

template <typename Open>
int openedBy(const char* name, const char* path, int flags, va_list more)
{
    static const auto real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, name));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE))
        mode = mode_t(va_arg(more, int));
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
    FileReadWatch::looked(path);
    return real(path, buffer);
}

extern "C" int lstat(const char* path, struct stat* buffer) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, struct stat*)>(::dlsym(RTLD_NEXT, "lstat"));
    FileReadWatch::looked(path);
    return real(path, buffer);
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
