// A thread's times as the kernel counts them (/proc/.../schedstat): on a core, and ready in the run
// queue while no core was free for it, each in ns since the thread began.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace PlatformViewKitTest {

struct ThreadTimes {
    std::int64_t running = 0, queued = 0;
};

// Reads a schedstat file opened as `fd` from its start; nothing when it reads nothing (the thread has
// ended, or the file could not be opened).
inline std::optional<ThreadTimes> readThreadTimes(int fd)
{
    char text[128] = {};
    const ssize_t got = fd >= 0 ? ::pread(fd, text, sizeof text - 1, 0) : -1;
    if (got <= 0)
        return std::nullopt;
    char* rest = nullptr;
    ThreadTimes times;
    times.running = std::strtoll(text, &rest, 10);
    times.queued = std::strtoll(rest, nullptr, 10);
    return times;
}

} // namespace PlatformViewKitTest
