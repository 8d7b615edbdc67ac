#include "OxbaneStudio/App/ScratchFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace OxbaneStudio::ScratchFolder {

namespace fs = std::filesystem;

namespace {

constexpr const char* lockName = ".held";
constexpr const char* prefix = "run-";

// Where QStandardPaths puts the studio's cache (XDG), read before the application object exists.
fs::path scratchRoot()
{
    fs::path cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        cache = fs::path(home) / ".cache";
    else
        return {};
    return cache / "Oxbane" / "Oxbane Studio" / "scratch";
}

// A folder of an ended run: its lock can be taken (a run that is still going holds it). A folder
// without a lock file is one whose run had only just made it, or one of an ended run that had not:
// only those older than a minute go.
bool ended(const fs::path& folder)
{
    const int fd = ::open((folder / lockName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        std::error_code error;
        const auto made = fs::last_write_time(folder, error);
        return !error && fs::file_time_type::clock::now() - made > std::chrono::minutes(1);
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void sweep(fs::path root, fs::path own)
{
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        const fs::path folder = it->path();
        // Only this studio's own folders, never what a link points at.
        if (folder == own || !folder.filename().string().starts_with(prefix) || !it->is_directory(error) ||
            it->is_symlink(error))
            continue;
        if (ended(folder))
            fs::remove_all(folder, error);
    }
}

} // namespace

void claim()
{
    const fs::path root = scratchRoot();
    std::error_code error;
    if (root.empty() || (fs::create_directories(root, error), error))
        return;
    std::string name = (root / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        return;
    const fs::path own = name;
    // Held until the process ends, however it ends: the kernel lets it go.
    const int lock = ::open((own / lockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        fs::remove_all(own, error);
        return;
    }
    ::setenv("TMPDIR", own.c_str(), 1);
    std::thread(sweep, root, own).detach();
}

} // namespace OxbaneStudio::ScratchFolder
