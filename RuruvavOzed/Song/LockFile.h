#pragma once
// A lock this process holds on a file of its own until it lets it go: an flock, which the kernel
// lets go when the process ends in any way, kill -9 included, so the file a killed holder leaves
// behind is free to the next one that asks. The holder's pid is written in for people who look;
// the lock alone decides.

#include <filesystem>

namespace RuruvavOzed {

class LockFile {
public:
    LockFile() = default;
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { release(); }

    // Takes the lock on `path`, making the file (never through a link) when it is not there; false
    // (nothing held) when another holder has it. Throws std::filesystem::filesystem_error when the
    // file cannot be opened or made.
    bool take(const std::filesystem::path& path);
    // Removes the file and lets the lock go.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace RuruvavOzed
