#include "VornAPIKit/Core/RefreshGate.h"

#include "VornAPIKit/Core/AsyncStream.h"

#include <coroutine>
#include <vector>

namespace VornAPIKit {

struct RefreshGate::Flight {
    bool done = false;
    std::optional<QString> result;
    std::vector<std::pair<std::coroutine_handle<>, QPointer<QObject>>> waiters;

    void finish(std::optional<QString> value)
    {
        done = true;
        result = std::move(value);
        for (auto &[handle, context] : std::exchange(waiters, {}))
            detail::resumeOn(context, handle);
    }

    struct Awaiter {
        std::shared_ptr<Flight> flight;
        bool await_ready() const { return flight->done; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            flight->waiters.emplace_back(handle, detail::resumeContext());
        }
        std::optional<QString> await_resume() const { return flight->result; }
    };
    static Awaiter wait(std::shared_ptr<Flight> flight) { return Awaiter{std::move(flight)}; }
};

namespace {

// Runs the work on its own, so that a caller that goes away does not end the refresh the other
// callers are waiting for.
QCoro::Task<> runFlight(RefreshGate::Work work, std::shared_ptr<RefreshGate::Flight> flight)
{
    std::optional<QString> result;
    try {
        result = co_await work();
    } catch (...) {
        result.reset();
    }
    flight->finish(std::move(result));
}

} // namespace

QCoro::Task<std::optional<QString>> RefreshGate::refreshOnce(Work work)
{
    if (auto flight = inFlight_)
        co_return co_await Flight::wait(flight);
    auto flight = std::make_shared<Flight>();
    inFlight_ = flight;
    runFlight(std::move(work), flight);
    auto result = co_await Flight::wait(flight);
    if (inFlight_ == flight)
        inFlight_.reset();
    co_return result;
}

} // namespace VornAPIKit
