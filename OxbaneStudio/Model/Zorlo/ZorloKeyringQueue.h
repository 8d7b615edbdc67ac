#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace OxbaneStudio {

// The process's one line of work for the keyring: reads, writes and removals run off the GUI thread,
// one at a time in the order they were asked for, so a key saved and then forgotten lands in the
// keyring in that order whatever each took. The user's keyring answers over the session bus and can
// take seconds (a Secret Service starting or stalled); nothing waits for it but the quit.
class ZorloKeyringQueue {
public:
    static ZorloKeyringQueue &shared();
    // A line of work of its own (the same order, its own thread), for what must not wait behind the
    // keyring.
    ZorloKeyringQueue() = default;

    // Runs `job` on the queue's thread after every job asked for before it.
    void post(std::function<void()> job);
    // Waits until every job asked for so far has run, at most `limit`; true when none is left.
    bool settle(std::chrono::milliseconds limit);

private:
    void drain();

    std::mutex lock_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    // A thread is draining the jobs; it ends when there are none left.
    bool running_ = false;
};

} // namespace OxbaneStudio
