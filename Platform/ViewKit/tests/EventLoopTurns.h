#pragma once
// How long each turn of the main thread's event loop holds it: from the moment the loop wakes to
// the moment it goes to sleep again or takes up its next round, as the thread's own time on a core
// (what it did itself, the same on an idle machine and a loaded one), as the time it held the loop
// (that, and what it waited for, less the time it stood ready while other threads had the cores:
// the kernel's own counts, in /proc/thread-self/schedstat), and by the wall clock.
//
// Nor does the time the thread slept while another thread of the process stood ready count as held:
// Qt's raster engine splits a large fill over its own pool's threads and the window's thread waits
// for them, and on a loaded machine those threads wait for a core (a 20,000-row list's first frame
// on two busy cores: 34 ms held, of which 2.9 ms on a core and 31 ms asleep while they stood ready).
// What is taken off is at most the time the thread slept in the turn, and at most the longest time one
// other thread stood ready in it (summed over threads, two that stood ready at once would take off
// twice, and on two busy cores they ate a helper's own work), so a wait on the disk or on a helper
// that works (runs, or sleeps itself) still counts.
//
// A loop that may sleep says aboutToBlock, sleeps, then hands out in the same breath everything
// that woke it (the window system's input, posted events, timers) and says awake only after: a
// turn that began at awake would miss all of it. So a turn also begins when the first event, or
// the window system's first native event, reaches the thread's objects after the loop said
// aboutToBlock: that is the moment it stopped sleeping, give or take the loop's own bookkeeping.

#include "Platform/ViewKit/tests/ThreadTimes.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Platform::ViewKit::Testing {

class EventLoopTurns {
public:
    struct Turn {
        double held = 0; // ms the thread was its own: running, or waiting on something that was not in a run queue
        double wall = 0; // ms from waking to sleeping
        double running = 0; // ms on a core
        double at = 0; // ms after the meter started, when the turn began
        bool drew = false; // a live 3D view drew a frame in it
    };

    // Meters the calling thread's loop (the main thread's) from now on.
    EventLoopTurns()
        : schedstat_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
    {
        clock_.start();
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        QObject::connect(loop, &QAbstractEventDispatcher::awake, &guard_, [this] {
            end();
            begin();
        });
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &guard_, [this] {
            end();
            asleep_ = true;
        });
        QCoreApplication::instance()->installEventFilter(&guard_);
        QCoreApplication::instance()->installNativeEventFilter(&guard_);
    }
    ~EventLoopTurns()
    {
        if (schedstat_ >= 0)
            ::close(schedstat_);
    }
    EventLoopTurns(const EventLoopTurns&) = delete;
    EventLoopTurns& operator=(const EventLoopTurns&) = delete;

    bool works() const { return schedstat_ >= 0; }
    // Marks the turn under way as one in which a live 3D view drew.
    void drew() { drew_ = true; }
    // The longest turn so far by the thread's time on a core, of those no 3D view drew in.
    const Turn& longest() const { return longest_; }
    // The longest of those a 3D view drew in.
    const Turn& longestDrawing() const { return longestDrawing_; }
    // The longest by the wall clock, which counts the machine's load too.
    const Turn& longestWall() const { return longestWall_; }
    // The longest by the time it held the loop, 3D frames or not: waits on other threads or the disk
    // count, the machine's load does not.
    const Turn& longestHeld() const { return longestHeld_; }
    int turns() const { return turns_; }

private:
    struct Sample {
        qint64 wall = 0, running = 0, queued = 0; // ns
    };
    Sample sample() const
    {
        Sample s{clock_.nsecsElapsed(), 0, 0};
        if (const auto times = PlatformViewKitTest::readThreadTimes(schedstat_)) {
            s.running = times->running;
            s.queued = times->queued;
        }
        return s;
    }
    // The time each of the process's other threads has stood ready, in ns, by thread. A thread that
    // began or ended between two readings counts from its start or not at all: its share then
    // reads as less, never as more.
    static std::vector<std::pair<long, qint64>> othersQueued()
    {
        std::vector<std::pair<long, qint64>> each;
        DIR* tasks = ::opendir("/proc/self/task");
        if (!tasks)
            return each;
        const long self = long(::gettid());
        while (const dirent* entry = ::readdir(tasks)) {
            const long tid = std::strtol(entry->d_name, nullptr, 10);
            if (tid <= 0 || tid == self)
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/self/task/%ld/schedstat", tid);
            const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            if (const auto times = PlatformViewKitTest::readThreadTimes(fd))
                each.emplace_back(tid, times->queued);
            if (fd >= 0)
                ::close(fd);
        }
        ::closedir(tasks);
        return each;
    }
    // The longest one other thread stood ready between two readings, in ns.
    static qint64 longestReady(const std::vector<std::pair<long, qint64>>& from,
                               const std::vector<std::pair<long, qint64>>& to)
    {
        qint64 longest = 0;
        for (const auto& [tid, queued] : to) {
            const auto was = std::find_if(from.begin(), from.end(), [tid = tid](const auto& one) { return one.first == tid; });
            longest = std::max(longest, queued - (was == from.end() ? queued : was->second));
        }
        return longest;
    }
    // Sees every event the main thread's objects get, and every native one, before they do.
    class Watch : public QObject, public QAbstractNativeEventFilter {
    public:
        explicit Watch(EventLoopTurns& turns) : turns_(turns) {}
        bool eventFilter(QObject*, QEvent*) override
        {
            turns_.woke();
            return false;
        }
        bool nativeEventFilter(const QByteArray&, void*, qintptr*) override
        {
            turns_.woke();
            return false;
        }

    private:
        EventLoopTurns& turns_;
    };

    void woke()
    {
        if (asleep_)
            begin();
    }
    void begin()
    {
        // The others first, and last at the end: reading them is the meter's own time, not the turn's.
        othersAtStart_ = othersQueued();
        start_ = sample();
        open_ = true;
        asleep_ = false;
    }
    void end()
    {
        if (!open_)
            return;
        open_ = false;
        const Sample now = sample();
        const auto others = othersQueued();
        Turn turn;
        turn.wall = (now.wall - start_.wall) / 1e6;
        turn.running = (now.running - start_.running) / 1e6;
        const double ready = (now.queued - start_.queued) / 1e6;
        const double asleep = std::max(0.0, turn.wall - turn.running - ready);
        const double othersReady = longestReady(othersAtStart_, others) / 1e6;
        turn.held = turn.wall - ready - std::min(asleep, othersReady);
        turn.at = start_.wall / 1e6;
        turn.drew = std::exchange(drew_, false);
        ++turns_;
        Turn& kept = turn.drew ? longestDrawing_ : longest_;
        if (turn.running > kept.running)
            kept = turn;
        if (turn.wall > longestWall_.wall)
            longestWall_ = turn;
        if (turn.held > longestHeld_.held)
            longestHeld_ = turn;
    }

    int schedstat_;
    QElapsedTimer clock_;
    Watch guard_{*this};
    Sample start_;
    std::vector<std::pair<long, qint64>> othersAtStart_; // each other thread's time stood ready as the turn began
    bool open_ = false, asleep_ = false, drew_ = false;
    Turn longest_, longestDrawing_, longestWall_, longestHeld_;
    int turns_ = 0;
};

} // namespace Platform::ViewKit::Testing
