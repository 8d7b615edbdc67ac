#include "RuruvavOzed/Song/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

namespace RuruvavOzed {

namespace fs = std::filesystem;

LockFile::LockFile(LockFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1))
{
}

LockFile& LockFile::operator=(LockFile&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool LockFile::take(const fs::path& path)
{
    release();
    // A holder letting go (or a sweeper) may remove the file between our open and our flock: then
    // the lock we got is on a file nobody else can find, and we try again on the one standing now.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0)
            throw fs::filesystem_error("Cannot take the lock", path, std::error_code(errno, std::generic_category()));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat held {}, standing {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &standing) == 0 && held.st_ino == standing.st_ino
            && held.st_dev == standing.st_dev) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
                // The pid is for people who look; the lock alone decides.
            }
            fd_ = fd;
            path_ = path;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void LockFile::release()
{
    if (fd_ < 0)
        return;
    // Unlinked while still locked, so that nobody locks the file we are about to let go of.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

} // namespace RuruvavOzed
