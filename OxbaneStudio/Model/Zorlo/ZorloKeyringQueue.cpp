/*
 * Starts a detached thread when a job reaches an idle queue and lets it end once the deque is
 * empty; running_ tells post() whether one is at work.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloKeyringQueue.h"

#include <thread>

namespace OxbaneStudio {

ZorloKeyringQueue &ZorloKeyringQueue::shared()
{
    // Never destroyed: a job may still run on its thread while the process ends.
    static ZorloKeyringQueue *queue = new ZorloKeyringQueue;
    return *queue;
}

void ZorloKeyringQueue::post(std::function<void()> job)
{
    std::lock_guard hold(lock_);
    jobs_.push_back(std::move(job));
    if (running_)
        return;
    running_ = true;
    std::thread([this] { drain(); }).detach();
}

void ZorloKeyringQueue::drain()
{
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard hold(lock_);
            if (jobs_.empty()) {
                // Cleared under the same lock that found the deque empty, so a post() lands either
                // before the check or after it and starts a new thread.
                running_ = false;
                idle_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so post() never waits for a job and a job may itself post.
        job();
    }
}

bool ZorloKeyringQueue::settle(std::chrono::milliseconds limit)
{
    std::unique_lock hold(lock_);
    // Waits on running_, not on an empty deque, because the last job has left the deque while it
    // still runs.
    return idle_.wait_for(hold, limit, [this] { return !running_; });
}

} // namespace OxbaneStudio
