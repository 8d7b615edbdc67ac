#include "OxbaneStudio/Model/Controller/SongLock.h"

#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdint>

#include <string>
#include <system_error>

namespace OxbaneStudio {

namespace fs = std::filesystem;

fs::path SongLock::lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    return fs::path(runtime.toStdString()) / "oxbane-studio" / "songs";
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
    const fs::path locks = lockFolder();
    if (!song || locks.empty())
        return Outcome::unavailable;
    std::error_code error;
    fs::create_directories(locks, error);
    const fs::path file =
        locks / (std::to_string(std::uintmax_t(song->device)) + "-" + std::to_string(std::uintmax_t(song->inode)) + ".lock");
    try {
        if (!lock_.take(file))
            return Outcome::heldElsewhere;
    } catch (const fs::filesystem_error&) {
        // Without a place for the lock the song still opens: refusing it would shut the user out of
        // every song for a fault of the runtime folder.
        return Outcome::unavailable;
    }
    song_ = song;
    return Outcome::taken;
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
