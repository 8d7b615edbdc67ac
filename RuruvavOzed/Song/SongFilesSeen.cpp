/*
 * Turns the result of a look at a file into a value that can be compared, and keeps the last such
 * values for two files behind one mutex. A saver takes a fresh look, compares it with what is
 * stored, and stores the new one afterwards. Each call locks on its own and hands out copies, so a
 * read followed by a set is not one atomic step.
 */
#include "RuruvavOzed/Song/SongFilesSeen.h"

namespace RuruvavOzed {

FileIdentity FileIdentity::of(const struct stat& info)
{
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                        static_cast<std::int64_t>(info.st_mtim.tv_nsec), static_cast<std::int64_t>(info.st_ctim.tv_sec),
                        static_cast<std::int64_t>(info.st_ctim.tv_nsec)};
}

bool FileIdentity::sameButForLinks(const FileIdentity& other) const
{
    // The change time is left out because making a link moves it while the bytes stay the same.
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

std::optional<FileIdentity> FileIdentity::look(const std::filesystem::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return of(info);
}

std::optional<FileIdentity> SongFilesSeen::json() const
{
    std::lock_guard lock(mutex_);
    return json_;
}

bool SongFilesSeen::jsonHolds(const std::optional<FileIdentity>& file, const std::string& bytes) const
{
    std::lock_guard lock(mutex_);
    // The first test matters because two empty optionals compare equal: a missing file would
    // otherwise match a song.json never seen.
    return json_ && file == json_ && jsonBytes_ == bytes;
}

void SongFilesSeen::setJson(std::optional<FileIdentity> file, std::string bytes)
{
    std::lock_guard lock(mutex_);
    json_ = file;
    jsonBytes_ = file ? std::move(bytes) : std::string();
}

std::optional<FileIdentity> SongFilesSeen::backup() const
{
    std::lock_guard lock(mutex_);
    return backup_;
}

void SongFilesSeen::setBackup(std::optional<FileIdentity> file)
{
    std::lock_guard lock(mutex_);
    backup_ = file;
}

} // namespace RuruvavOzed
