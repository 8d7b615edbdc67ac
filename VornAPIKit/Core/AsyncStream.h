#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace VornAPIKit {

namespace detail {
// One plain object per thread that suspended on a stream, so that a producer on any thread can
// resume the consumer on the consumer's own event loop (never on the producer's stack).
QObject *resumeContext();
void resumeOn(QObject *context, std::coroutine_handle<> handle);
} // namespace detail

// The one asynchronous sequence of the system: an unbounded queue between one producer and one
// consumer. The producer holds the Continuation; the consumer holds the stream (copies share it)
// and co_awaits next(), which gives the next element or nothing once the sequence has ended. A
// sequence may end with an error, which next() throws after the buffered elements. When the
// consumer closes the stream or drops its last copy, the termination callback tells the producer
// to stop (it also runs when the producer finishes), exactly once.
//
// Elements cross between the two sides in batches: the producer may hand over many at once
// (yieldAll), and the consumer takes everything waiting at once into a queue of its own, from
// which later next() calls are served without the lock. A stream of many small elements thus
// costs a lock per batch, not several per element, and a batch handed into an empty queue moves
// as one block rather than element by element.
template<typename T>
class AsyncStream {
    struct State {
        std::mutex lock;
        std::vector<T> buffer;
        // What the consumer has taken, used up to `takenAt`; touched only by the consumer.
        std::vector<T> taken;
        std::size_t takenAt = 0;
        // Set when close() dropped the buffered elements (possibly from another thread): the
        // consumer then drops what it had taken as well.
        std::atomic<bool> dropped = false;
        bool finished = false;
        bool terminated = false;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        QPointer<QObject> waiterContext;
        std::function<void()> onTermination;

        // Called with the lock held; hands back what must run after the lock is released.
        std::function<void()> takeTermination()
        {
            if (terminated)
                return {};
            terminated = true;
            return std::exchange(onTermination, {});
        }
    };

    struct ConsumerHandle {
        explicit ConsumerHandle(std::shared_ptr<State> s) : state(std::move(s)) {}
        ConsumerHandle(const ConsumerHandle &) = delete;
        ConsumerHandle &operator=(const ConsumerHandle &) = delete;
        ~ConsumerHandle() { AsyncStream::terminate(state, true); }
        std::shared_ptr<State> state;
    };

public:
    class Continuation {
    public:
        Continuation() = default;

        // Appends one element; dropped silently once the consumer has gone.
        void yield(T value) const
        {
            if (!state_)
                return;
            std::unique_lock guard(state_->lock);
            if (state_->finished || state_->terminated)
                return;
            state_->buffer.push_back(std::move(value));
            wakeLocked(guard);
        }

        // Appends all of `values` in order under one lock and one wake-up, and leaves `values`
        // empty (its capacity kept, for the next batch).
        void yieldAll(std::vector<T> &values) const
        {
            if (!state_ || values.empty())
                return;
            std::unique_lock guard(state_->lock);
            if (!state_->finished && !state_->terminated) {
                // A batch into an empty queue changes hands whole, element storage and all.
                if (state_->buffer.empty())
                    state_->buffer.swap(values);
                else
                    for (T &value : values)
                        state_->buffer.push_back(std::move(value));
            }
            values.clear();
            wakeLocked(guard);
        }

        void finish() const { end(nullptr); }
        void fail(std::exception_ptr error) const { end(std::move(error)); }

        // Set before the first element; runs once, when the consumer goes away or the stream ends.
        void onTermination(std::function<void()> callback) const
        {
            if (!state_)
                return;
            std::unique_lock guard(state_->lock);
            if (state_->terminated) {
                guard.unlock();
                callback();
                return;
            }
            state_->onTermination = std::move(callback);
        }

        bool isTerminated() const
        {
            if (!state_)
                return true;
            std::lock_guard guard(state_->lock);
            return state_->terminated;
        }

    private:
        friend class AsyncStream;
        explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}

        void end(std::exception_ptr error) const
        {
            if (!state_)
                return;
            std::function<void()> termination;
            {
                std::unique_lock guard(state_->lock);
                if (state_->finished)
                    return;
                state_->finished = true;
                state_->error = std::move(error);
                termination = state_->takeTermination();
                wakeLocked(guard);
            }
            if (termination)
                termination();
        }

        void wakeLocked(std::unique_lock<std::mutex> &guard) const
        {
            auto waiter = std::exchange(state_->waiter, {});
            QPointer<QObject> context = state_->waiterContext;
            guard.unlock();
            if (waiter)
                detail::resumeOn(context, waiter);
        }

        std::shared_ptr<State> state_;
    };

    // A new stream and the continuation that feeds it.
    static std::pair<AsyncStream, Continuation> make()
    {
        auto state = std::make_shared<State>();
        AsyncStream stream;
        stream.handle_ = std::make_shared<ConsumerHandle>(state);
        return {std::move(stream), Continuation(state)};
    }

    AsyncStream() = default;

    // Holds the state by plain pointer while the next element is at hand (the stream it came from
    // outlives the expression), and a counted reference only once it suspends: a count per
    // element was a pair of atomic operations per line of a streamed body.
    class NextAwaiter {
    public:
        NextAwaiter(State *state, const std::shared_ptr<State> *owner) : state_(state), owner_(owner) {}
        bool await_ready()
        {
            if (hasTaken())
                return true;
            std::lock_guard guard(state_->lock);
            return readyLocked();
        }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::lock_guard guard(state_->lock);
            if (readyLocked())
                return false;
            kept_ = *owner_;
            state_->waiter = handle;
            state_->waiterContext = detail::resumeContext();
            return true;
        }
        std::optional<T> await_resume()
        {
            if (!hasTaken()) {
                std::lock_guard guard(state_->lock);
                if (state_->buffer.empty()) {
                    if (state_->error)
                        std::rethrow_exception(std::exchange(state_->error, nullptr));
                    return std::nullopt;
                }
                // The used-up queue goes back to the producer's side, its room kept for later
                // batches unless an unusually large one left it large.
                state_->taken.clear();
                if (state_->taken.capacity() > keptCapacity)
                    std::vector<T>().swap(state_->taken);
                state_->takenAt = 0;
                state_->taken.swap(state_->buffer);
            }
            return std::optional<T>(std::move(state_->taken[state_->takenAt++]));
        }

    private:
        // Whether the consumer's own queue can serve the next element.
        bool hasTaken() const
        {
            if (state_->dropped.load(std::memory_order_acquire)) {
                state_->taken.clear();
                state_->takenAt = 0;
            }
            return state_->takenAt < state_->taken.size();
        }
        bool readyLocked() const
        {
            return !state_->buffer.empty() || state_->finished || (state_->terminated && state_->buffer.empty());
        }
        static constexpr std::size_t keptCapacity = 4096;
        State *state_;
        const std::shared_ptr<State> *owner_;
        // The state while suspended: the stream may be dropped before the producer resumes us.
        std::shared_ptr<State> kept_;
    };

    // The next element, or nothing when the sequence has ended (or the consumer closed it).
    // (A default-made stream has no producer and is simply at its end.)
    NextAwaiter next() const
    {
        const std::shared_ptr<State> &state = handle_ ? handle_->state : endedState();
        return NextAwaiter(state.get(), &state);
    }

    // The consumer is done: buffered elements are dropped and the producer is told to stop.
    void close() const
    {
        if (handle_)
            terminate(handle_->state, true);
    }

    bool isValid() const { return handle_ != nullptr; }

private:
    // One shared state for every default-made stream: it only ever answers "ended".
    static const std::shared_ptr<State> &endedState()
    {
        static const std::shared_ptr<State> ended = [] {
            auto state = std::make_shared<State>();
            state->finished = true;
            state->terminated = true;
            return state;
        }();
        return ended;
    }

    static void terminate(const std::shared_ptr<State> &state, bool dropBuffer)
    {
        std::function<void()> termination;
        std::coroutine_handle<> waiter;
        QPointer<QObject> context;
        {
            std::lock_guard guard(state->lock);
            termination = state->takeTermination();
            if (dropBuffer && !state->finished) {
                state->buffer.clear();
                state->finished = true;
                state->dropped.store(true, std::memory_order_release);
            }
            waiter = std::exchange(state->waiter, {});
            context = state->waiterContext;
        }
        if (termination)
            termination();
        if (waiter)
            detail::resumeOn(context, waiter);
    }

    std::shared_ptr<ConsumerHandle> handle_;
};

} // namespace VornAPIKit
