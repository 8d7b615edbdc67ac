#pragma once

#include <atomic>

namespace RuruvavOzed {

// The flag through which a running print is told to stop; shared between the requester (main
// thread) and the print's background task, which reads it before each rendered block.
class RenderCancel {
public:
    void cancel() { flag_.store(true, std::memory_order_release); }
    bool isCancelled() const { return flag_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> flag_{false};
};

} // namespace RuruvavOzed
