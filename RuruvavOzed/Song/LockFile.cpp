#include "RuruvavOzed/Song/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

namespace RuruvavOzed {

namespace fs = std::filesystem;

namespace {

std::atomic<LockFile::Flock> flockCall{&::flock};

// How often a taker tries again when the file it locked was removed under it. A holder removes its
// file once, as it lets it go, so a second try finds the file standing; a path whose file changes
// every time is not one a lock can be kept at.
constexpr int attempts = 8;

// The descriptors of the locks taken `byItsHolderOnly`, each one more than its number: a place
// holding 0 is free, as every place is before the first lock.
constexpr int holderOnlyRoom = 64;
std::atomic<int> holderOnly[holderOnlyRoom];

void noteHolderOnly(int fd)
{
    for (std::atomic<int>& place : holderOnly) {
        int free = 0;
        if (place.compare_exchange_strong(free, fd + 1))
            return;
    }
}

void forgetHolderOnly(int fd)
{
    for (std::atomic<int>& place : holderOnly) {
        int held = fd + 1;
        if (place.compare_exchange_strong(held, 0))
            return;
    }
}

} // namespace

LockFile::Flock LockFile::useFlock(Flock call) { return flockCall.exchange(call ? call : &::flock); }

LockFile::LockFile(LockFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), error_(other.error_)
{
}

LockFile& LockFile::operator=(LockFile&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

bool LockFile::letGoByItsHolderOnly(int fd)
{
    if (fd < 0)
        return false;
    for (const std::atomic<int>& place : holderOnly)
        if (place.load() == fd + 1)
            return true;
    return false;
}

LockFile::Outcome LockFile::take(const fs::path& path, Release letGo)
{
    release();
    error_.clear();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        bool made = true;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) {
            made = false;
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && errno == ENOENT)
                continue; // removed between the two opens
        }
        if (fd < 0) {
            error_ = std::error_code(errno, std::generic_category());
            return Outcome::unavailable;
        }
        int locked;
        do
            locked = flockCall.load()(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int why = errno;
            if (why == EWOULDBLOCK) {
                ::close(fd);
                return Outcome::heldElsewhere;
            }
            // Nobody locks a file here either, so nobody relies on the one this call made.
            if (made)
                ::unlink(path.c_str());
            ::close(fd);
            error_ = std::error_code(why, std::generic_category());
            return Outcome::unavailable;
        }
        struct stat held {}, standing {};
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &standing) == 0 && held.st_ino == standing.st_ino
            && held.st_dev == standing.st_dev) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
                // The pid is for people who look; the lock alone decides.
            }
            if (letGo == Release::byItsHolderOnly)
                noteHolderOnly(fd);
            fd_ = fd;
            path_ = path;
            return Outcome::taken;
        }
        ::close(fd);
    }
    error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
    return Outcome::unavailable;
}

void LockFile::release()
{
    if (fd_ < 0)
        return;
    // Unlinked while still locked, so that nobody locks the file we are about to let go of.
    ::unlink(path_.c_str());
    // Forgotten before the close: a descriptor of that number opened next is not this lock.
    forgetHolderOnly(fd_);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

} // namespace RuruvavOzed
