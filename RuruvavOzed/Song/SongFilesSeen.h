#pragma once
// What the owner of an open song knows of its song.json and song.json.bak, as its own open and saves
// left them: which file each name was (device, inode, size, the time its bytes last changed and the
// time the file itself last changed, as one look gives them). The last is what no other program can
// set back: one that writes over song.json in place with as many bytes and restores its time (an
// editor's or a sync tool's restore) leaves the inode, the size and the time of its bytes as they were.
// A save that finds song.json still the file it left knows that file reads as a song without reading
// it back, and one that finds song.json.bak already a link to the file it replaces keeps that link as
// it is: on a disk slow to look at, each of those looks costs what a quit cannot wait for. A file
// another program put in either place is another file, and is looked at as any stranger is.
// Shared by the threads that save one song; each field is read and written whole.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace RuruvavOzed {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The inode's change time: set by the kernel at every write, every change of the times, and every
    // link made to the file.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    static FileIdentity of(const struct stat& info);
    // The regular file at `path` itself (a link is not followed); none when there is none or the
    // look fails.
    static std::optional<FileIdentity> look(const std::filesystem::path& path);

    bool operator==(const FileIdentity&) const = default;
    // Whether this is `other` with at most a link made to it since: the same file with the same bytes.
    bool sameButForLinks(const FileIdentity& other) const;
};

class SongFilesSeen {
public:
    std::optional<FileIdentity> json() const;
    // Whether song.json, found to be `file` now, is the file last seen there holding `bytes`: a
    // write trusts only the file that holds what it would write, not any file this studio left.
    bool jsonHolds(const std::optional<FileIdentity>& file, const std::string& bytes) const;
    // song.json is `file`, holding `bytes`.
    void setJson(std::optional<FileIdentity> file, std::string bytes);
    // The file song.json.bak was last made a link to, as it was before the link.
    std::optional<FileIdentity> backup() const;
    void setBackup(std::optional<FileIdentity> file);

private:
    mutable std::mutex mutex_;
    std::optional<FileIdentity> json_;
    std::string jsonBytes_;
    std::optional<FileIdentity> backup_;
};

} // namespace RuruvavOzed
