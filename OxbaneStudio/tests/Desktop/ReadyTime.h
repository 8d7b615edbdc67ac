// How long one thread of another process stood ready to run while no core was free for it: the
// second figure of the kernel's /proc/<pid>/task/<tid>/schedstat, read every few milliseconds by a
// thread of its own and kept with the time it was read.
//
// A wait of the studio's window on a machine with more work than cores holds both what the studio
// did and the time its GUI thread stood in the run queue behind other programs; the second is the
// machine's, not the studio's, and this takes it out.
//
// So is the time the thread slept on the X connection while the X server, or the thread of the
// studio's that reads the connection for it, stood in the run queue (on two cores with six busy loops
// each the window's thread slept 40-50 ms at a time in libxcb's wait for a reply while the server, on
// the same cores, stood ready and ran not at all). Given those threads, the readings also say, from
// each thread's state and times, the stretches in which the thread slept and one of them stood ready
// without running.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace OxbaneStudioDesktop {

class ReadyTime {
public:
    using Clock = std::chrono::steady_clock;

    // A thread another process's or this one's: its process and its id.
    struct Thread {
        pid_t pid = 0, tid = 0;
    };
    // Watches thread `tid` of process `pid` (the main thread when `tid` is the process's own id), and
    // the threads it waits on over the X connection, `x` (at most two; none when not given).
    ReadyTime(pid_t pid, pid_t tid, std::vector<Thread> x = {});
    ~ReadyTime();
    ReadyTime(const ReadyTime&) = delete;
    ReadyTime& operator=(const ReadyTime&) = delete;

    bool watching() const { return fd_ >= 0; }

    // The time the thread stood ready between `from` and `to`, as far as the readings taken inside
    // that span show it: never more than it truly stood ready then (nothing when too few readings
    // fall inside, or when the thread is not watched).
    std::chrono::nanoseconds readyBetween(Clock::time_point from, Clock::time_point to) const;
    // The time it ran on a core between `from` and `to`, read the same way: what is neither ready nor
    // running of a wait the thread spent asleep (on the disk, a lock, another thread).
    std::chrono::nanoseconds runningBetween(Clock::time_point from, Clock::time_point to) const;
    // The time between `from` and `to` the thread slept while one of the X threads stood ready: the
    // spans between two readings across which the thread was asleep and neither ran nor stood ready,
    // and that thread was runnable and did not run. A thread that slept on something else while one
    // of them happened to wait counts here too; nothing without them.
    std::chrono::nanoseconds sleptWhileXReadyBetween(Clock::time_point from, Clock::time_point to) const;

private:
    struct Reading {
        Clock::time_point at;
        std::uint64_t ready;   // ns, since the thread began
        std::uint64_t running; // ns, since the thread began
        bool asleep;           // the thread's state: sleeping, or waiting on the disk
        struct Other {
            bool runnable = false; // its state: running or ready
            std::uint64_t running = 0;
        };
        std::array<Other, 2> x;
    };
    // The readings inside `from`..`to`, as [first, after); the caller holds the mutex.
    std::pair<std::deque<Reading>::const_iterator, std::deque<Reading>::const_iterator> inside(Clock::time_point from,
                                                                                              Clock::time_point to) const;
    std::chrono::nanoseconds between(Clock::time_point from, Clock::time_point to, std::uint64_t Reading::*figure) const;
    void read();

    int fd_ = -1, state_ = -1;
    // Each X thread's schedstat and stat files.
    std::array<std::pair<int, int>, 2> x_{{{-1, -1}, {-1, -1}}};
    mutable std::mutex mutex_;
    std::deque<Reading> readings_;
    bool stopping_ = false;
    std::thread reader_;
};

} // namespace OxbaneStudioDesktop
