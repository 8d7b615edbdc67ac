#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace VornAPIKit {

// Thrown by a cancellable task that noticed its token was cancelled; the platform error turns it
// into the "cancelled" transport failure.
class CancelledError : public std::exception {
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// The one explicit cancellation token of the system. Copies share one state, so the caller keeps a
// copy to cancel and the task keeps another to look at. Callbacks run on the thread that cancels.
class CancellationToken {
public:
    CancellationToken();

    void cancel() const;
    bool isCancelled() const;
    void throwIfCancelled() const;

    // Runs `callback` once when the token is cancelled (at once if it already is). The returned id
    // removes the callback again, for tasks that finish before any cancellation.
    int onCancel(std::function<void()> callback) const;
    void removeCallback(int id) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace VornAPIKit
