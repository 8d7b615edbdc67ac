#include "Platform/Audio/ServerCalls.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform::Audio {

namespace {

thread_local ServerCalls::WaitWhile* innermost = nullptr;

// How often a caller asks again whether it still waits: a newer device job takes over within this.
constexpr auto askEvery = std::chrono::milliseconds(10);

struct Answer {
    std::mutex mutex;
    std::condition_variable came;
    std::optional<Status> status;
};

} // namespace

ServerCalls::WaitWhile::WaitWhile(std::function<bool()> wanted) : wanted_(std::move(wanted)), outer_(innermost)
{
    innermost = this;
}

ServerCalls::WaitWhile::~WaitWhile() { innermost = outer_; }

bool ServerCalls::WaitWhile::wanted()
{
    for (const WaitWhile* scope = innermost; scope; scope = scope->outer_)
        if (scope->wanted_ && !scope->wanted_())
            return false;
    return true;
}

// What the owner and the thread share: the thread holds it until it ends, so an owner that went
// leaves it nothing to reach.
struct ServerCalls::Shared {
    std::mutex mutex;
    std::condition_variable given;
    std::deque<std::function<void()>> calls;
    bool started = false;
    bool ownerGone = false;
    // When the call under way began; none between calls.
    std::optional<std::chrono::steady_clock::time_point> callSince;
};

ServerCalls::ServerCalls() : shared_(std::make_shared<Shared>()) {}

ServerCalls::~ServerCalls()
{
    std::lock_guard lock(shared_->mutex);
    shared_->ownerGone = true;
    shared_->given.notify_all();
}

void ServerCalls::give(std::function<Status()> call)
{
    std::lock_guard lock(shared_->mutex);
    shared_->calls.push_back([call = std::move(call)] { call(); });
    shared_->given.notify_all();
    if (std::exchange(shared_->started, true))
        return;
    std::thread([shared = shared_] {
        pthread_setname_np(pthread_self(), "oxb-server"); // a device's calls to its server
        std::unique_lock lock(shared->mutex);
        for (;;) {
            shared->given.wait(lock, [&] { return !shared->calls.empty() || shared->ownerGone; });
            if (shared->calls.empty())
                return;
            std::function<void()> next = std::move(shared->calls.front());
            shared->calls.pop_front();
            shared->callSince = std::chrono::steady_clock::now();
            lock.unlock();
            next();
            // What the call held (the device it was made for) goes here, outside the lock: the
            // device's own end may be the last of it.
            next = nullptr;
            lock.lock();
            shared->callSince.reset();
        }
    }).detach();
}

bool ServerCalls::callWaitingLongerThan(std::chrono::milliseconds after) const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->callSince && std::chrono::steady_clock::now() - *shared_->callSince >= after;
}

std::optional<Status> ServerCalls::run(std::function<Status()> call, const std::function<bool()>& waitOn)
{
    auto answer = std::make_shared<Answer>();
    give([answer, call = std::move(call)] {
        const Status status = call();
        std::lock_guard lock(answer->mutex);
        answer->status = status;
        answer->came.notify_all();
        return status;
    });
    std::unique_lock lock(answer->mutex);
    while (!answer->came.wait_for(lock, askEvery, [&] { return answer->status.has_value(); })) {
        lock.unlock();
        const bool waiting = WaitWhile::wanted() && (!waitOn || waitOn());
        lock.lock();
        if (!waiting && !answer->status)
            return std::nullopt;
    }
    return answer->status;
}

} // namespace Platform::Audio
