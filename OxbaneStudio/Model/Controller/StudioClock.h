#pragma once
// Time as the controller sees it: the system uptime and calls deferred on the main thread. The
// studio runs on the real one; tests drive a manual one so that debounces and holds are exact.

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace OxbaneStudio {

class StudioClock {
public:
    // A deferred call; cancelling (or dropping the last handle) keeps it from running.
    class Pending {
    public:
        virtual ~Pending() = default;
        virtual void cancel() = 0;
    };

    virtual ~StudioClock() = default;
    virtual double uptime() const = 0; // seconds
    virtual std::shared_ptr<Pending> after(double seconds, std::function<void()> call) = 0;

    // The system's uptime and Qt timers on the calling thread's event loop.
    static std::shared_ptr<StudioClock> system();
};

// Time moves only when advance() is called; due calls run in time order, on the caller's thread.
class ManualClock : public StudioClock {
public:
    double now = 1000;

    double uptime() const override { return now; }
    std::shared_ptr<Pending> after(double seconds, std::function<void()> call) override;
    void advance(double seconds);
    size_t pendingCount() const { return calls_.size(); }

private:
    class Call;
    std::multimap<double, std::weak_ptr<Call>> calls_;
};

} // namespace OxbaneStudio
