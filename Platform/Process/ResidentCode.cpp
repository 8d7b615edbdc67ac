#include "Platform/Process/ResidentCode.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::Process {

namespace {

struct Mapping {
    std::uintptr_t start = 0, end = 0;
    std::uint64_t offset = 0; // into the file
    std::uint64_t inode = 0;
    std::string path;
    bool code = false;
};

// A mapping worth bringing in: read-only, of a file that still stands on a disk. Writable mappings
// were touched when the loader relocated them; devices, deleted files and memory files are not code
// (the song's audio lives in unnamed files mapped read-only: the engine's ring reader reads those).
bool worthBringing(std::string_view perms, std::string_view path)
{
    if (perms.size() < 4 || perms[0] != 'r' || perms[1] != '-')
        return false;
    if (path.empty() || path.front() != '/')
        return false;
    for (std::string_view aside : {"/dev/", "/memfd:", "/proc/", "/sys/"})
        if (path.substr(0, aside.size()) == aside)
            return false;
    constexpr std::string_view deleted = " (deleted)";
    return !(path.size() >= deleted.size() && path.substr(path.size() - deleted.size()) == deleted);
}

std::vector<Mapping> readOnlyFileMappings()
{
    std::vector<Mapping> found;
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return found;
    char line[4096 + 256];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0, offset = 0, inode = 0;
        char perms[8] = {}, device[32] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %lx %31s %lu %n", &start, &end, perms, &offset, device, &inode, &pathAt) < 6 ||
            inode == 0)
            continue;
        std::string_view path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.remove_suffix(1);
        if (worthBringing(perms, path))
            found.push_back({start, end, offset, inode, std::string(path), perms[2] == 'x'});
    }
    std::fclose(maps);
    return found;
}

// Reads `length` bytes of the file from `offset` into the page cache and waits for them: the read's
// copies go to a buffer kept for the next.
bool readThrough(int fd, std::uint64_t offset, std::size_t length, std::vector<char>& buffer)
{
    while (length > 0) {
        const ssize_t got = ::pread(fd, buffer.data(), std::min(length, buffer.size()), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0; // the mapping may run past the file's end, to its last page
        offset += std::uint64_t(got);
        length -= std::size_t(got);
    }
    return true;
}

} // namespace

ResidentCodeReport bringCodeIntoMemory()
{
    ResidentCodeReport report;
    std::vector<char> buffer(std::size_t(1) << 20);
    for (const Mapping& mapping : readOnlyFileMappings()) {
        const std::size_t length = mapping.end - mapping.start;
        // Through the file, never through the mapping: bringing a mapping in (MADV_POPULATE_READ) holds
        // the process's memory map while it reads, and on a busy machine this low-priority thread is
        // taken off its core in the middle of it, so that the window's next allocation or mapping waits
        // until it comes back (84 ms of the song's first frame on two busy cores). A page in the page
        // cache costs a fault on it no disk. The file is the mapped one only while it has that inode.
        const int fd = ::open(mapping.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat file {};
        if (fd < 0 || ::fstat(fd, &file) != 0 || std::uint64_t(file.st_ino) != mapping.inode || !S_ISREG(file.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            ++report.refused; // gone or replaced meanwhile: its pages fault in as before
            continue;
        }
        // Code is read in before the call returns; constant data (of which a library such as ICU's
        // holds tens of megabytes the studio never reads) is only read ahead.
        bool done = true;
        if (mapping.code)
            done = readThrough(fd, mapping.offset, length, buffer);
        else
            done = ::posix_fadvise(fd, off_t(mapping.offset), off_t(length), POSIX_FADV_WILLNEED) == 0;
        ::close(fd);
        if (done) {
            ++report.mappings;
            report.bytes += length;
        } else {
            ++report.refused;
        }
    }
    return report;
}

void keepCodeResident()
{
    std::thread([] {
        pthread_setname_np(pthread_self(), "oxb-code");
        // Behind the window and the audio for a core: the point is to be done before a click, not to
        // compete with one.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        bringCodeIntoMemory();
    }).detach();
}

} // namespace Platform::Process
