#include "OxbaneStudio/Model/Controller/SongLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace OxbaneStudio {

namespace fs = std::filesystem;

namespace {

// Whether `path` is a folder (not a link) of `user`'s that nobody else may write into; the user's
// own folder is closed to everyone else when it is not.
bool ownFolder(const fs::path& path, uid_t user, bool closeIt)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user;
    if (own && (info.st_mode & 0077) != 0)
        own = closeIt ? ::fchmod(fd, 0700) == 0 : (info.st_mode & 0022) == 0;
    own = own && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
    ::close(fd);
    return own;
}

// Makes `path` inside a folder already checked as the user's own.
bool madeInOwn(const fs::path& path)
{
    return (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && ownFolder(path, ::geteuid(), false);
}

} // namespace

fs::path SongLock::lockFolder()
{
    const uid_t user = ::geteuid();
    const std::string id = std::to_string(std::uintmax_t(user));
    const fs::path runtime = fs::path("/run/user") / id;
    if (ownFolder(runtime, user, false) && madeInOwn(runtime / "oxbane-studio") &&
        madeInOwn(runtime / "oxbane-studio" / "songs"))
        return runtime / "oxbane-studio" / "songs";
    // The system's own temporary folder, never TMPDIR's: that one may be a studio's own.
    const fs::path own = fs::path(P_tmpdir) / ("oxbane-studio-" + id);
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Made by another user, or a link: no lock of this user's goes there.
    if (!ownFolder(own, user, true) || !madeInOwn(own / "songs"))
        return {};
    return own / "songs";
}

fs::path SongLock::lockFile(const fs::path& folder)
{
    const auto song = identity(folder);
    if (!song)
        return {};
    const fs::path locks = lockFolder();
    if (locks.empty())
        return {};
    return locks / (std::to_string(std::uintmax_t(song->device)) + "-" + std::to_string(std::uintmax_t(song->inode)) + ".lock");
}

std::optional<SongLock::Identity> SongLock::identity(const fs::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

SongLock::Outcome SongLock::take(const fs::path& folder)
{
    release();
    const auto song = identity(folder);
    const fs::path file = lockFile(folder);
    // Without a place for the lock the song still opens: refusing it would shut the user out of
    // every song for a fault of the lock folder.
    if (!song || file.empty())
        return Outcome::unavailable;
    // Its holder lets it go once the song's last write is in; the process's end does not before.
    const Outcome outcome = lock_.take(file, RuruvavOzed::LockFile::Release::byItsHolderOnly);
    if (outcome == Outcome::taken)
        song_ = song;
    return outcome;
}

void SongLock::release()
{
    lock_.release();
    song_.reset();
}

bool SongLock::holds(const fs::path& folder) const
{
    return held() && song_ && identity(folder) == song_;
}

} // namespace OxbaneStudio
