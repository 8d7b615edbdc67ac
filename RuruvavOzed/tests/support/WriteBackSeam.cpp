/*
 * Defines sync_file_range in the program itself and forwards to the next definition after any
 * delay or failure a seam asks for. The seam's constructor fills file-wide settings that the
 * function reads on whichever thread calls it. As those settings are shared, one seam should live
 * at a time.
 */
#include "WriteBackSeam.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::atomic<bool> armed{false};
std::atomic<int> slownessMs{0}, failure{0}, seen{0};
char folder[4096] = {};

// Linux appends " (deleted)" to an unlinked file's path here, so a prefix comparison still matches
// it.
bool watches(int fd)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 && std::strncmp(target, folder, std::strlen(folder)) == 0;
}

} // namespace

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    using Call = int (*)(int, off64_t, off64_t, unsigned int);
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "sync_file_range"));
    if (armed && watches(fd)) {
        ++seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(slownessMs.load()));
        // A failing call has already been counted and delayed.
        if (const int error = failure.load(); error != 0) {
            errno = error;
            return -1;
        }
    }
    return real(fd, offset, count, flags);
}

WriteBackSeam::WriteBackSeam(const std::filesystem::path& watched, std::chrono::milliseconds slowness, int failWith)
    : before_(seen.load())
{
    std::snprintf(folder, sizeof folder, "%s", watched.c_str());
    slownessMs = int(slowness.count());
    failure = failWith;
    // Armed last, so a call that sees it set also sees the settings above.
    armed = true;
}

WriteBackSeam::~WriteBackSeam() { armed = false; }

int WriteBackSeam::calls() const { return seen.load() - before_; }
