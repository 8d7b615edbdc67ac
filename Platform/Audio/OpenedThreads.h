#pragma once
// The threads a device's open started in this process: a sound server's client's loops (PulseAudio's
// threaded main loop, PipeWire's data and main loops, the ALSA pcm's own), which the audio runs
// through every cycle beside the device's thread. Marked as the open begins (in the turn every open
// of the devices' code takes, so that no other open's threads come between), read once the device
// is open, by the keeper of the memory the audio touches (the studio keeps their stacks).

#include <dirent.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace Platform::Audio {

class OpenedThreads {
public:
    // The process's threads now: those a device's open makes next are not among them.
    static void mark()
    {
        std::vector<pid_t> now = threads();
        Shared& s = shared();
        const std::lock_guard hold(s.lock);
        s.before = std::move(now);
    }
    // The threads made since the last mark that are still there, but the calling one.
    static std::vector<pid_t> sinceMark()
    {
        std::vector<pid_t> now = threads();
        const auto self = pid_t(::syscall(SYS_gettid));
        Shared& s = shared();
        const std::lock_guard hold(s.lock);
        std::erase_if(now, [&](pid_t t) { return t == self || std::binary_search(s.before.begin(), s.before.end(), t); });
        return now;
    }

private:
    struct Shared {
        std::mutex lock;
        std::vector<pid_t> before; // sorted
    };
    static Shared& shared()
    {
        // Never destroyed: a device's thread may still start as the process ends.
        static auto* s = new Shared();
        return *s;
    }
    static std::vector<pid_t> threads()
    {
        std::vector<pid_t> found;
        if (DIR* dir = ::opendir("/proc/self/task")) {
            while (const dirent* entry = ::readdir(dir)) {
                char* end = nullptr;
                const long tid = std::strtol(entry->d_name, &end, 10);
                if (end != entry->d_name && *end == '\0')
                    found.push_back(pid_t(tid));
            }
            ::closedir(dir);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace Platform::Audio
