#include "VornAPIKit/Core/CancellationToken.h"

#include <map>
#include <mutex>
#include <vector>

namespace VornAPIKit {

struct CancellationToken::State {
    std::mutex lock;
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

void CancellationToken::cancel() const
{
    std::map<int, std::function<void()>> toCall;
    {
        std::lock_guard guard(state_->lock);
        if (state_->cancelled)
            return;
        state_->cancelled = true;
        toCall.swap(state_->callbacks);
    }
    // Called outside the lock: a callback may well look at the token again.
    for (auto &[id, callback] : toCall)
        callback();
}

bool CancellationToken::isCancelled() const
{
    std::lock_guard guard(state_->lock);
    return state_->cancelled;
}

void CancellationToken::throwIfCancelled() const
{
    if (isCancelled())
        throw CancelledError();
}

int CancellationToken::onCancel(std::function<void()> callback) const
{
    {
        std::lock_guard guard(state_->lock);
        if (!state_->cancelled) {
            const int id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    return 0;
}

void CancellationToken::removeCallback(int id) const
{
    std::lock_guard guard(state_->lock);
    state_->callbacks.erase(id);
}

} // namespace VornAPIKit
