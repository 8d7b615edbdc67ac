#pragma once
// The disk under the studio's atomic writes, for tests that hold the window's thread to never
// waiting for it: the syncs made on the thread that made this (the test's, the window's) are counted.
#include "RuruvavOzed/Song/AtomicFile.h"

#include <atomic>
#include <thread>
#include <unistd.h>

struct WindowSyncs {
    static inline std::thread::id window;
    static inline std::atomic<int> made{0};
    static int sync(int fd)
    {
        if (std::this_thread::get_id() == window)
            ++made;
        return ::fsync(fd);
    }
    WindowSyncs()
    {
        window = std::this_thread::get_id();
        made = 0;
        RuruvavOzed::AtomicFile::setSyncForTests(&sync);
    }
    ~WindowSyncs() { RuruvavOzed::AtomicFile::setSyncForTests(nullptr); }
    WindowSyncs(const WindowSyncs&) = delete;
    WindowSyncs& operator=(const WindowSyncs&) = delete;
};
