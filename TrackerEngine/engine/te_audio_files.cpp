// The song's audio files, named by the studio as it makes them (te_note_audio_file in te_engine.h).

#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/engine/te_resident.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file by what /proc's list of mappings says of each of its mappings: its inode and its path
// (the device the list gives is the file system's, which differs from the one stat gives on a
// btrfs subvolume). An unnamed file's path holds its inode, with " (deleted)" after it.
struct AudioFile {
    int fd;
    unsigned long inode;
    std::string path;
};
struct AudioFiles {
    std::mutex lock;
    std::vector<AudioFile> files;
};
AudioFiles& audioFiles()
{
    // Never destroyed: a render's thread may still let a file go as the process ends.
    static auto* shared = new AudioFiles();
    return *shared;
}

// A path as the list names it whether or not the file has been unlinked since.
std::string_view named(std::string_view path)
{
    constexpr std::string_view deleted = " (deleted)";
    if (path.size() >= deleted.size() && path.substr(path.size() - deleted.size()) == deleted)
        path.remove_suffix(deleted.size());
    return path;
}

} // namespace

void te_note_audio_file(int fd)
{
    struct stat status {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || length <= 0 || size_t(length) >= sizeof path)
        return;
    AudioFiles& a = audioFiles();
    const std::lock_guard hold(a.lock);
    a.files.push_back({fd, static_cast<unsigned long>(status.st_ino), std::string(named(std::string_view(path, size_t(length))))});
}

void te_forget_audio_file(int fd)
{
    AudioFiles& a = audioFiles();
    const std::lock_guard hold(a.lock);
    std::erase_if(a.files, [fd](const AudioFile& f) { return f.fd == fd; });
}

std::vector<te_resident::Span> te_resident::audioFileMappings()
{
    std::vector<AudioFile> files;
    {
        AudioFiles& a = audioFiles();
        const std::lock_guard hold(a.lock);
        files = a.files;
    }
    std::vector<Span> found;
    if (files.empty())
        return found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0, to = 0, inode = 0;
        int fileAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %*s %*x %*s %lu %n", &from, &to, &inode, &fileAt) != 3 || inode == 0 || fileAt <= 0)
            continue;
        const std::string_view path = named(std::string_view(line).substr(size_t(fileAt)));
        if (std::any_of(files.begin(), files.end(), [&](const AudioFile& f) { return f.inode == inode && f.path == path; }))
            found.push_back({from, to});
    }
    return found;
}
