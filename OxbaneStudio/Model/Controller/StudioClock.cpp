/*
 * Implements deferred calls twice: over Qt timers for the running studio, and over a map sorted by
 * due time that advance() works through. In both, the caller owns the returned handle and the call
 * depends on it: destroying the handle destroys the timer, or leaves the manual clock's weak
 * pointer empty.
 */
#include "OxbaneStudio/Model/Controller/StudioClock.h"

#include <QTimer>

#include <ctime>

namespace OxbaneStudio {

namespace {

class TimerCall : public StudioClock::Pending {
public:
    TimerCall(double seconds, std::function<void()> call)
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [call = std::move(call)] { call(); });
        // Rounds to the nearest millisecond: 0.0126 s gives 12.6, plus 0.5 is 13.1, cut to 13.
        timer_.start(int(seconds * 1000 + 0.5));
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
};

class SystemClock : public StudioClock {
public:
    double uptime() const override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }
    std::shared_ptr<Pending> after(double seconds, std::function<void()> call) override
    {
        return std::make_shared<TimerCall>(seconds, std::move(call));
    }
};

} // namespace

std::shared_ptr<StudioClock> StudioClock::system()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

class ManualClock::Call : public StudioClock::Pending {
public:
    explicit Call(std::function<void()> call) : call(std::move(call)) {}
    void cancel() override { cancelled = true; }
    std::function<void()> call;
    bool cancelled = false;
};

std::shared_ptr<StudioClock::Pending> ManualClock::after(double seconds, std::function<void()> call)
{
    auto pending = std::make_shared<Call>(std::move(call));
    calls_.emplace(now + seconds, pending);
    return pending;
}

void ManualClock::advance(double seconds)
{
    const double until = now + seconds;
    while (!calls_.empty() && calls_.begin()->first <= until) {
        auto first = calls_.begin();
        // The clock stands at the due time while a call runs, and its entry is already erased, so
        // the call may schedule more: from 1000, advance(2) runs one due at 1001, then the one it
        // sets 0.5 s later, at 1001.5.
        now = first->first;
        const std::shared_ptr<Call> call = first->second.lock();
        calls_.erase(first);
        if (call && !call->cancelled)
            call->call();
    }
    now = until;
}

} // namespace OxbaneStudio
