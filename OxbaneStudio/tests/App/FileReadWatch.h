#pragma once
// The test program's own open(2), which comes before the C library's (the studio's readers open
// their files through it). While armed, every file under `folder` opened for reading takes 200 ms
// more, as on a busy disk, and those opened on the GUI thread (the process's main thread) are
// counted, the last one's path kept.

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

struct FileReadWatch {
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<int> onGUIThread{0};
    static inline char folder[4096] = {};
    static inline std::mutex lastMutex;
    static inline std::string last;
    static constexpr auto slowness = std::chrono::milliseconds(200);

    static void opened(const char* path, int flags);
    static std::string lastRead()
    {
        std::lock_guard lock(lastMutex);
        return last;
    }
};
