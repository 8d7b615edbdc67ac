#pragma once
// Which studio of this user has a song open. Two studios on one song each save song.json in turn
// and put back what the other changed, so the studio that opens a song holds a lock on it for as
// long as the song stays open, and a studio that finds the lock held opens nothing.
//
// The lock is a file in the user's runtime folder, named after the song folder's device and inode:
// that folder is the user's own, on a local file system, and always writable, while a song folder
// may be read-only (a song on a stick or a share) or on NFS, whose file locks are not to be relied on.
// The inode follows the folder through a link, another spelling of its path, or a rename while it is
// open. The kernel lets the lock go when its studio ends in any way, so a killed studio's lock never
// keeps a song shut.

#include "RuruvavOzed/Song/LockFile.h"

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace OxbaneStudio {

class SongLock {
public:
    enum class Outcome {
        taken,         // this studio holds the song now
        heldElsewhere, // another studio has the song open
        unavailable,   // no lock could be made (no such folder, no runtime folder): nothing is held
    };

    Outcome take(const std::filesystem::path& folder);
    void release();
    bool held() const { return lock_.held(); }
    // Whether this lock is the one held on the song folder at `folder`.
    bool holds(const std::filesystem::path& folder) const;

    // The folder the locks of songs are kept in.
    static std::filesystem::path lockFolder();

private:
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identity(const std::filesystem::path& folder);

    RuruvavOzed::LockFile lock_;
    std::optional<Identity> song_;
};

} // namespace OxbaneStudio
