#pragma once
// A lock this process holds on a file of its own until it lets it go: an flock, which the kernel
// lets go when the process ends in any way, kill -9 included, so the file a killed holder leaves
// behind is free to the next one that asks. The holder's pid is written in for people who look;
// the lock alone decides.
//
// The file is removed only by its holder, while it still holds it: a taker that locked the file
// just as it was removed holds a name nobody else can find, sees that the file at the path is
// another, and takes that one instead.
//
// A lock taken `byItsHolderOnly` is one the process's end does not let go of early (see
// letGoByItsHolderOnly): its holder lets it go once what it guards is whole on the disk, or the
// kernel does as the process ends.

#include <filesystem>
#include <system_error>

namespace RuruvavOzed {

class LockFile {
public:
    enum class Outcome {
        taken,         // held by this process now
        heldElsewhere, // another holder has it
        unavailable,   // no lock can be had here (no flock on this file system, no file): nothing is held
    };

    LockFile() = default;
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { release(); }

    enum class Release {
        anyTime,         // the process's end may let it go before its holder does
        byItsHolderOnly, // only its holder, or the kernel as the process ends
    };
    // Takes the lock on `path`, making the file (never through a link) when it is not there. A file
    // this call made and could not lock is removed again.
    Outcome take(const std::filesystem::path& path, Release letGo = Release::anyTime);
    // Why the last take gave `unavailable`.
    std::error_code error() const { return error_; }
    // Removes the file and lets the lock go.
    void release();
    bool held() const { return fd_ >= 0; }

    // The call that locks an open file, ::flock unless a test stands in for it (one for the process;
    // returns the one it replaces). It answers as flock does: 0, or -1 with errno set.
    using Flock = int (*)(int fd, int operation);
    static Flock useFlock(Flock call);

    // Whether the descriptor `fd` holds a lock taken `byItsHolderOnly` and not let go yet. Allocates
    // nothing and takes no lock: the process's last step asks it. Past the room of its table (more
    // such locks at once than a studio has songs), a lock is taken as `anyTime`.
    static bool letGoByItsHolderOnly(int fd);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::error_code error_;
};

} // namespace RuruvavOzed
