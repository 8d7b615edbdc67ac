#pragma once
// flock as a file system may answer it, for the tests of what a lock's takers do with each answer:
// a failure with `flockAnswer` as its errno, or, when that is 0, the real lock on a file that the
// path no longer names (the file at the path is replaced just before), as a taker finds when a
// holder removes the file at every try. POSIX and Linux calls only, for every module's tests.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace OxbTesting {

inline int flockAnswer = 0;

inline int answeringFlock(int fd, int operation)
{
    if (flockAnswer != 0) {
        errno = flockAnswer;
        return -1;
    }
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    if (length > 0) {
        path[length] = 0;
        ::unlink(path);
        ::close(::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    }
    return ::flock(fd, operation);
}

} // namespace OxbTesting
