#include "FileReadWatch.h"

#include "DiskSyncWatch.h"

#include <cstdarg>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>

void FileReadWatch::opened(const char* path, int flags)
{
    if (!armed || !path || (flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECTORY))
        return;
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
