#include "DiskSyncWatch.h"

#include <sys/stat.h>

extern "C" int fdatasync(int fd) { return DiskSyncWatch::sync(fd, "fdatasync"); }
extern "C" int fsync(int fd) { return DiskSyncWatch::sync(fd, "fsync"); }

// open(2) tells its creates in FileReadWatch.cpp, the program's one open.
extern "C" int mkdir(const char* path, mode_t mode)
{
    using Mkdir = int (*)(const char*, mode_t);
    const auto real = reinterpret_cast<Mkdir>(::dlsym(RTLD_NEXT, "mkdir"));
    DiskSyncWatch::creating(path);
    const int result = real(path, mode);
    if (result == 0)
        DiskSyncWatch::made(path);
    return result;
}

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const auto real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    DiskSyncWatch::closing(fd);
    return real(fd);
}
