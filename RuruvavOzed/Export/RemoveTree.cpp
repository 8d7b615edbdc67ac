#include "RuruvavOzed/Export/RemoveTree.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace RuruvavOzed::Exporter {

namespace {

// How much of a file one call gives back to the file system. Unlinking a file of gigabytes just
// written is one call of a second or more, and a process cannot end while one of its threads is
// inside a call: a quit that gives up on a stopped export would wait for it all the same.
constexpr off_t shrinkStep = off_t(32) << 20;

// Whether this process may unlink an entry of the folder open as `parent` owned by `owner`: it may
// write into the folder and, in a sticky one, owns the entry or the folder. Root's overrides pass
// where they apply, as the unlink's own check would.
bool mayUnlink(int parent, uid_t owner)
{
    struct stat folder {};
    if (::fstat(parent, &folder) != 0 || ::faccessat(parent, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    const uid_t self = ::geteuid();
    return !(folder.st_mode & S_ISVTX) || self == 0 || self == owner || self == folder.st_uid;
}

// Shrinks a large file that has no other name, from its end, a step at a time, so that its unlink
// is short. Only a regular file is opened (never a link, a FIFO or a device, which an open could
// wait on or act on), and only one the unlink that follows will remove: a file left standing keeps
// all it holds. A file of other names, or one we may not write, is left to the unlink alone.
void shrink(int parent, const char* name, const struct stat& entry)
{
    if (!S_ISREG(entry.st_mode) || entry.st_nlink != 1 || entry.st_size <= shrinkStep || !mayUnlink(parent, entry.st_uid))
        return;
    const int fd = ::openat(parent, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The entry may have been swapped since it was looked at: only the file looked at is shrunk.
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1 && file.st_ino == entry.st_ino &&
        file.st_dev == entry.st_dev)
        for (off_t size = file.st_size; size > shrinkStep;)
            if (::ftruncate(fd, size -= shrinkStep) != 0)
                break;
    ::close(fd);
}

// Removes `name` inside the folder open as `parent`. A folder is opened without following a link
// (O_NOFOLLOW fails on one, and it is then unlinked as the file it is).
bool removeAt(int parent, const char* name)
{
    struct stat entry {};
    if (::fstatat(parent, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(entry.st_mode)) {
        shrink(parent, name, entry);
        if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
            return true;
        if (errno != EISDIR)
            return false;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ||
               ((errno == ENOTDIR || errno == ELOOP) && (::unlinkat(parent, name, 0) == 0 || errno == ENOENT));
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names are read first: removing while reading may make readdir skip some.
    std::vector<std::string> names;
    while (const dirent* child = ::readdir(dir)) {
        const std::string childName = child->d_name;
        if (childName != "." && childName != "..")
            names.push_back(childName);
    }
    bool removed = true;
    for (const std::string& child : names)
        removed = removeAt(::dirfd(dir), child.c_str()) && removed;
    ::closedir(dir);
    return removed && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace

bool removeTree(const std::filesystem::path& path)
{
    const std::filesystem::path parent = path.parent_path().empty() ? "." : path.parent_path();
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool removed = removeAt(fd, path.filename().c_str());
    ::close(fd);
    return removed;
}

} // namespace RuruvavOzed::Exporter
