/*
 * Puts DiskSyncWatch in front of the program's syncs, closes and mkdirs: each call is counted and
 * delayed there if watched, then passed to the next definition, which dlsym finds.
 */
#include "DiskSyncWatch.h"

#include "tools/testing/EarlyMkdir.h"

#include <sys/stat.h>

extern "C" int fdatasync(int fd) { return DiskSyncWatch::sync(fd, "fdatasync"); }
extern "C" int fsync(int fd) { return DiskSyncWatch::sync(fd, "fsync"); }

namespace {

bool mkdirWatched = false;
__attribute__((constructor)) void watchMkdir() { mkdirWatched = true; }

// open(2) tells its creates in FileReadWatch.cpp, the program's one open.
int watchedMkdir(const char* path, mode_t mode)
{
    using Mkdir = int (*)(const char*, mode_t);
    const auto real = reinterpret_cast<Mkdir>(::dlsym(RTLD_NEXT, "mkdir"));
    DiskSyncWatch::creating(path);
    const int result = real(path, mode);
    // A failed mkdir, such as one on an existing folder, stays in `creates` but not `created`, and
    // its errno is left untouched.
    if (result == 0)
        DiskSyncWatch::made(path);
    return result;
}

} // namespace

OXB_EARLY_MKDIR(mkdirWatched, watchedMkdir)

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const auto real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    // Must come before the real close: the watch reads the path and open flags from the descriptor
    // while it is still open.
    DiskSyncWatch::closing(fd);
    return real(fd);
}
