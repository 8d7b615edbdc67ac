#pragma once
// Which studio of this user has a song open. Two studios on one song each save song.json in turn
// and put back what the other changed, so the studio that opens a song holds a lock on it for as
// long as the song stays open, and a studio that finds the lock held opens nothing.
//
// The lock is a file in one folder of the user's that every studio of theirs finds, whatever its
// environment says (a start over ssh or under sudo has no XDG_RUNTIME_DIR, and each studio points
// TMPDIR at a folder of its own run): the user's runtime folder /run/user/<uid> when it is theirs,
// else a folder of theirs alone in the system's temporary folder. It is named after the song
// folder's device and inode: the lock folder is local and writable, while a song folder may be
// read-only (a song on a stick or a share) or on NFS, whose file locks are not to be relied on.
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
    // taken: this studio holds the song now; heldElsewhere: another studio has the song open;
    // unavailable: no lock could be had (no such folder, no lock folder, no flock): nothing is held.
    using Outcome = RuruvavOzed::LockFile::Outcome;
    // A song folder as the lock knows it, whatever path names it.
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity&) const = default;
    };

    Outcome take(const std::filesystem::path& folder);
    void release();
    bool held() const { return lock_.held(); }
    // Whether this lock is the one held on the song folder at `folder`.
    bool holds(const std::filesystem::path& folder) const;
    // The folder the held lock is on; none when nothing is held.
    std::optional<Identity> identity() const { return held() ? song_ : std::nullopt; }
    // The folder at `folder` (waits on the disk); none when it is no folder.
    static std::optional<Identity> identity(const std::filesystem::path& folder);

    // The folder the locks of songs are kept in, made when it is not there; empty when there is none.
    static std::filesystem::path lockFolder();
    // The lock file of the song folder at `folder`; empty when it has none.
    static std::filesystem::path lockFile(const std::filesystem::path& folder);

private:

    RuruvavOzed::LockFile lock_;
    std::optional<Identity> song_;
};

} // namespace OxbaneStudio
