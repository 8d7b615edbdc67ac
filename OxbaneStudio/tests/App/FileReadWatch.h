#pragma once
// The test program's own open(2), which comes before the C library's (the studio's readers open
// their files through it). While armed, every file under `folder` opened for reading takes 200 ms
// more, as on a busy disk, and those opened on the GUI thread (the process's main thread) are
// counted, the last one's path kept. While `statsArmed`, a stat(2) or lstat(2) of a path under
// `folder` (a look for a free name, a file's type) and an open of a folder there to list it take
// as long, and those on the GUI thread are counted with the reads.
// And a file held: while `held` names a file (armed or not), an open of exactly that file for reading
// waits, on whatever thread opens it, until the test lets it go, as a disk busy with a copy holds a
// song that is slow to open for as long as the test looks at how the studio shows it, or a long job
// at a file of its own for as long as the test looks at the job still running. `heldOpens` counts the
// opens waiting there now. A test lets go on every way out of it (a guard), or they wait for ever.
// And the program's own tzset(3) and mktime(3), armed or not: Qt calls one or the other for each
// local time it works out, and the C library then looks at the machine's time zone file again (a
// stat of /etc/localtime, made inside the C library where no open or stat above sees it); those on
// the GUI thread are counted in `zoneLooksOnGUIThread`.
// And looks held: while `holdingLooks`, a stat(2) or lstat(2) of a path under the folder given to
// holdLooks, made off the GUI thread, waits until letGoLooks, as a worker's look before it removes a
// file waits on a busy disk; `heldLooks` counts the looks waiting now, lastHeldLook says where the
// last one looked. A test lets go on every way
// out of it.
// And the removal of files, armed or not: while `removesUnder` names a folder, every unlink(2),
// unlinkat(2) and remove(3) of a path under it is counted in `removes`, those on the GUI thread in
// `removesOnGUIThread` (an unlink of a long take's file on a busy disk holds the thread for a while).

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

struct FileReadWatch {
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<bool> statsArmed{false};
    static inline std::atomic<int> onGUIThread{0};
    // Every stat(2) or lstat(2) of exactly the path given to countLooksAt (a song's folder, looked at
    // by each read of the song), on any thread, armed or not, until stopCountingLooks. The path is
    // kept under a lock: the threads that look (the studio's pool) may be mid-compare as it changes.
    static inline std::atomic<int> looksAt{0};
    static void countLooksAt(const std::string& path)
    {
        std::lock_guard lock(lookedAtMutex);
        lookedAt = path;
    }
    static void stopCountingLooks()
    {
        std::lock_guard lock(lookedAtMutex);
        lookedAt.clear();
    }
    static inline std::atomic<int> zoneLooksOnGUIThread{0};
    static inline char folder[4096] = {};
    static inline std::mutex lastMutex;
    static inline std::string last;
    static constexpr auto slowness = std::chrono::milliseconds(200);
    static inline char held[4096] = {};
    static inline std::atomic<bool> holding{false};
    static inline std::atomic<int> heldOpens{0};
    static inline std::mutex lookedAtMutex;
    static inline std::string lookedAt;

    // Holds every open of `file` for reading from now until letGo().
    static void hold(const std::string& file)
    {
        std::strncpy(held, file.c_str(), sizeof held - 1);
        holding = true;
    }
    static void letGo()
    {
        holding = false;
        holding.notify_all();
    }

    static inline char lookedUnder[4096] = {};
    static inline std::atomic<bool> holdingLooks{false};
    static inline std::atomic<int> heldLooks{0};
    static void holdLooks(const std::string& under)
    {
        std::strncpy(lookedUnder, under.c_str(), sizeof lookedUnder - 1);
        holdingLooks = true;
    }
    static void letGoLooks()
    {
        holdingLooks = false;
        holdingLooks.notify_all();
    }
    // The path of the last look held.
    static inline std::string heldLook;
    static std::string lastHeldLook()
    {
        std::lock_guard lock(lastMutex);
        return heldLook;
    }

    // Watches `under`, its reads and, with `looks`, its stats and listings, counting from none.
    static void arm(const std::string& under, bool looks)
    {
        std::strncpy(folder, under.c_str(), sizeof folder - 1);
        onGUIThread = 0;
        statsArmed = looks;
        armed = true;
    }
    static void disarm()
    {
        armed = false;
        statsArmed = false;
    }

    // A plain array, as a removal may come after the program's static objects have ended.
    static inline std::mutex removesMutex;
    static inline char removesUnder[4096] = {};
    static inline std::atomic<int> removes{0}, removesOnGUIThread{0};
    // Counts the removals under `under` from none; an empty folder counts none.
    static void watchRemoves(const std::string& under)
    {
        std::lock_guard lock(removesMutex);
        std::strncpy(removesUnder, under.c_str(), sizeof removesUnder - 1);
        removes = 0;
        removesOnGUIThread = 0;
    }
    // `dirfd`: the folder a relative `path` is in (AT_FDCWD: the working folder).
    static void removing(int dirfd, const char* path);

    static void opened(const char* path, int flags);
    static void looked(const char* path);
    static void slowAndCounted(const char* path);
    static std::string lastRead()
    {
        std::lock_guard lock(lastMutex);
        return last;
    }
};
