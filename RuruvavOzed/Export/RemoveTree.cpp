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

// Shrinks a large file that has no other name, from its end, a step at a time, so that its unlink
// is short. A link, a file of other names or one we may not write is left to the unlink alone.
void shrink(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1)
        for (off_t size = file.st_size; size > shrinkStep;)
            if (::ftruncate(fd, size -= shrinkStep) != 0)
                break;
    ::close(fd);
}

// Removes `name` inside the folder open as `parent`. A folder is opened without following a link
// (O_NOFOLLOW fails on one, and it is then unlinked as the file it is).
bool removeAt(int parent, const char* name)
{
    shrink(parent, name);
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names are read first: removing while reading may make readdir skip some.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..")
            names.push_back(child);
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
