#pragma once
// A function run on a thread pool with its result in a future, as QtConcurrent::run gives it, but
// handed over as `handedOver` states it. QtConcurrent::run cannot be: its task is made on the
// calling thread, and on the pool's thread its virtual run is called (a read of the task's vptr, in
// its header's code) before any function inside it runs, so in a ThreadSanitizer build that read and
// every first read of the function's captures race their making, whatever the function is wrapped
// in. Here the pool's runnable is Qt's own, made and run inside Qt, and the first of our code on the
// pool's thread is the hand-over's acquire.
#include "Platform/Process/HandedOver.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform::Process {

// Runs `f` on `pool`; the future gets its result, or what it threw (rethrown where the result is read).
template <class F>
auto onPool(QThreadPool& pool, F&& f) -> QFuture<std::invoke_result_t<std::decay_t<F>&>>
{
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool.start(handedOver([promise, f = std::forward<F>(f)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                f();
            else
                promise->addResult(f());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }));
    return future;
}

} // namespace Platform::Process
