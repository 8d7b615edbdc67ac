#include "Platform/Process/ResidentCode.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22  // Linux 5.14
#endif

namespace Platform::Process {

namespace {

struct Mapping {
    std::uintptr_t start = 0, end = 0;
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
            found.push_back({start, end, perms[2] == 'x'});
    }
    std::fclose(maps);
    return found;
}

} // namespace

ResidentCodeReport bringCodeIntoMemory()
{
    ResidentCodeReport report;
    for (const Mapping& mapping : readOnlyFileMappings()) {
        auto* at = reinterpret_cast<void*>(mapping.start);
        const std::size_t length = mapping.end - mapping.start;
        // Code is mapped in, so that a fault on it costs nothing; constant data (of which a library
        // such as ICU's holds tens of megabytes the studio never reads) is only read ahead into the
        // page cache, where a fault finds it without the disk.
        int done = ::madvise(at, length, mapping.code ? MADV_POPULATE_READ : MADV_WILLNEED);
        if (done != 0 && errno == EINVAL && mapping.code)
            done = ::madvise(at, length, MADV_WILLNEED);  // a kernel before 5.14
        if (done == 0) {
            ++report.mappings;
            report.bytes += length;
        } else {
            ++report.refused;  // unmapped meanwhile (a library closed), or a mapping the kernel keeps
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
