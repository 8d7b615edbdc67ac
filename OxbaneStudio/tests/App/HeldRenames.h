#pragma once
// A disk that holds every rename onto a song.json (a song's save, its close's, its quit's) until it
// is let go, or fails them: a song whose last write is still on its way.

#include "RuruvavOzed/Song/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace StudioTest {

struct HeldRenames {
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool holding = false;
    static inline int failWith = 0; // errno of the renames that fail; 0: they pass
    static inline int waiting = 0;
    static inline std::atomic<int> renames{0}; // onto a song.json

    static bool ontoSongJson(const char* to) { return std::filesystem::path(to).filename() == "song.json"; }
    static int rename(const char* from, const char* to)
    {
        if (ontoSongJson(to)) {
            ++renames;
            std::unique_lock lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [] { return !holding; });
            --waiting;
            changed.notify_all();
            if (failWith != 0) {
                errno = failWith;
                return -1;
            }
        }
        return ::rename(from, to);
    }

    HeldRenames(int failing = 0)
    {
        std::lock_guard lock(mutex);
        holding = true;
        failWith = failing;
        renames = 0;
        RuruvavOzed::AtomicFile::setRenameForTests(&rename);
    }
    ~HeldRenames()
    {
        letGo();
        std::unique_lock lock(mutex);
        changed.wait(lock, [] { return waiting == 0; });
        RuruvavOzed::AtomicFile::setRenameForTests(nullptr);
    }
    // Waits until a write is held at its rename.
    static void held()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [] { return waiting > 0; });
    }
    static void letGo()
    {
        std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    }
};

} // namespace StudioTest
