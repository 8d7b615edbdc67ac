#pragma once
// A test's helper thread that ends with the scope that started it: on the way out, a failed ASSERT's
// early return included, it is told to stop and is joined. A std::thread still joinable there ends
// the program through std::terminate, and the run's output with it.

#include <functional>
#include <thread>
#include <utility>

namespace OxbTesting {

class JoinedThread {
public:
    // Runs `body` on a thread of its own; `stop` is what makes `body` return (called on this thread).
    JoinedThread(std::function<void()> body, std::function<void()> stop)
        : stop_(std::move(stop)), thread_(std::move(body))
    {
    }
    ~JoinedThread() { join(); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;

    // Stops and joins it now; the destructor then does nothing.
    void join()
    {
        if (!thread_.joinable())
            return;
        stop_();
        thread_.join();
    }

private:
    std::function<void()> stop_;
    std::thread thread_;
};

} // namespace OxbTesting
