// A thread's times as the kernel counts them (/proc/.../schedstat): on a core, and ready in the run
// queue while no core was free for it, each in ns since the thread began.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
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

// How long `work` held the calling thread, in ms: its wall time less the time the thread stood ready
// for a core meanwhile (a loaded machine's share); nothing when the thread's times cannot be read.
template <class Work>
std::optional<double> heldBy(Work&& work)
{
    const int times = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    const auto before = readThreadTimes(times);
    const auto began = std::chrono::steady_clock::now();
    work();
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began);
    const auto after = readThreadTimes(times);
    if (times >= 0)
        ::close(times);
    if (!before || !after)
        return std::nullopt;
    return double(wall.count() - (after->queued - before->queued)) / 1e6;
}

} // namespace PlatformViewKitTest
