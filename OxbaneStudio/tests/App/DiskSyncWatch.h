#pragma once
// The test program's own fsync(2) and fdatasync(2), which come before the C library's (Qt's files
// sync through them too, QSaveFile's commit): a disk that takes its time, and a count of the syncs.
// The same for the creation of files and folders: open(2) with O_CREAT (told by the program's own
// open, FileReadWatch.cpp) and mkdir(2).

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

// While armed, every sync to the disk of a file in `folder` takes `syncSlowness` more (300 ms unless
// a test sets it), as on a busy disk,
// and those asked for on the GUI thread (the process's main thread) are counted. While
// `createsArmed`, every file or folder created under `folder` takes `createSlowness` more, and the
// creates begun (those on the GUI thread apart) and those that made their file are counted. While
// `closesArmed`, the close of a file written under `folder` (a take's end: its last write-back on a
// busy disk; an unnamed scratch file freeing its blocks) takes `closeSlownessMs` more (2 s unless a
// test sets it), and those on the GUI thread are counted.
struct DiskSyncWatch {
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<int> onGUIThread{0}, all{0};
    static inline std::atomic<bool> createsArmed{false};
    static inline std::atomic<int> createsOnGUIThread{0}, creates{0}, created{0};
    static inline char folder[4096] = {};
    static inline std::atomic<int> syncSlownessMs{300};
    static constexpr auto createSlowness = std::chrono::milliseconds(600);
    static inline std::atomic<bool> closesArmed{false};
    static inline std::atomic<int> closesOnGUIThread{0}, slowCloses{0};
    static inline std::atomic<int> closeSlownessMs{2000};

    // While armed, told of every sync of a file (or folder) in `folder` with its path, on the thread
    // that makes it, before the sync.
    static inline std::atomic<void (*)(const char* path)> synced{nullptr};

    static bool onTheGUIThread() { return ::syscall(SYS_gettid) == ::getpid(); }
    static bool watches(int fd, char (&target)[4096])
    {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        target[length > 0 ? length : 0] = '\0';
        return length > 0 && std::strncmp(target, folder, std::strlen(folder)) == 0;
    }
    static bool watches(int fd)
    {
        char target[4096];
        return watches(fd, target);
    }
    static int sync(int fd, const char* name)
    {
        using Sync = int (*)(int);
        const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name));
        if (char target[4096]; armed && watches(fd, target)) {
            ++all;
            if (onTheGUIThread())
                ++onGUIThread;
            if (const auto tell = synced.load())
                tell(target);
            std::this_thread::sleep_for(std::chrono::milliseconds(syncSlownessMs.load()));
        }
        return real(fd);
    }
    static bool watches(const char* path)
    {
        return createsArmed && path && std::strncmp(path, folder, std::strlen(folder)) == 0;
    }
    // Before the close of `fd`.
    static void closing(int fd)
    {
        if (!closesArmed || !watches(fd))
            return;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            return;
        ++slowCloses;
        if (onTheGUIThread())
            ++closesOnGUIThread;
        std::this_thread::sleep_for(std::chrono::milliseconds(closeSlownessMs.load()));
    }
    // Before the creation of `path`; `made` after one that worked.
    static void made(const char* path)
    {
        if (watches(path))
            ++created;
    }
    static void creating(const char* path)
    {
        if (!watches(path))
            return;
        ++creates;
        if (onTheGUIThread())
            ++createsOnGUIThread;
        std::this_thread::sleep_for(createSlowness);
    }
};
