#pragma once
// How long each turn of the main thread's event loop holds it: from the moment the loop wakes to
// the moment it goes to sleep again or takes up its next round, as the thread's own time on a core
// (what it did itself, the same on an idle machine and a loaded one), as the time it held the loop
// (that, and what it waited for, less the time it stood ready while other threads had the cores:
// the kernel's own counts, in /proc/thread-self/schedstat), and by the wall clock.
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

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform::ViewKit::Testing {

class EventLoopTurns {
public:
    struct Turn {
        double held = 0; // ms the thread was its own: running, or waiting on something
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
        Turn turn;
        turn.wall = (now.wall - start_.wall) / 1e6;
        turn.running = (now.running - start_.running) / 1e6;
        turn.held = turn.wall - (now.queued - start_.queued) / 1e6;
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
    bool open_ = false, asleep_ = false, drew_ = false;
    Turn longest_, longestDrawing_, longestWall_, longestHeld_;
    int turns_ = 0;
};

} // namespace Platform::ViewKit::Testing
