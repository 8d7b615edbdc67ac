#pragma once
// A function given to another thread through Qt: a task for a thread pool, a queued call back to an
// owner's thread. Qt hands it over under its own lock, and that lock is what orders the function's
// making (its captures, and whatever they point to) before its run on the other thread. Qt is not
// built with ThreadSanitizer, so in such a build that order is invisible and every first read of a
// capture on the receiving thread is reported as a race with its making, hiding the real races among
// them. The wrapper states the same order where the sanitizer sees it: a release store once the
// function is made and once it has run, an acquire load before it runs or is destroyed (nothing the
// lock and Qt's count of the function's holders did not already give).
#include <atomic>
#include <type_traits>
#include <utility>

namespace Platform::Process {

template <class F>
class HandedOver {
public:
    explicit HandedOver(F f) : f_(std::move(f)) { made(); }
    HandedOver(const HandedOver& other) : f_((other.taken(), other.f_)) { made(); }
    HandedOver(HandedOver&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : f_((other.taken(), std::move(other.f_))) { made(); }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    // A task the receiving thread drops unrun is destroyed there too.
    ~HandedOver() { taken(); }

    auto operator()() -> decltype(std::declval<F&>()()) {
        taken();
        const Ran ran{handed_};
        return f_();
    }
    template <class G = F> // only where `f` can be called as const
    auto operator()() const -> decltype(std::declval<const G&>()()) {
        taken();
        const Ran ran{handed_};
        return f_();
    }

private:
    // The way back: Qt may drop its last hold of the function on the thread that handed it over,
    // after the run (a queued call that ran before invokeMethod returned), so what the run wrote
    // (a result moved out of a capture) is stated as made before that destruction's acquire.
    struct Ran {
        std::atomic<bool>& handed;
        ~Ran() { handed.store(true, std::memory_order_release); }
    };
    void made() { handed_.store(true, std::memory_order_release); }
    void taken() const { (void)handed_.load(std::memory_order_acquire); }

    F f_;
    mutable std::atomic<bool> handed_{false};
};

// `f` wrapped for another thread: pass the result where `f` went (QThreadPool::start,
// QMetaObject::invokeMethod). Not to QtConcurrent::run, whose own task is read on the pool's thread
// before `f` runs: Platform::Process::onPool (OnPool.h) is its hand-over.
template <class F>
HandedOver<std::decay_t<F>> handedOver(F&& f)
{
    return HandedOver<std::decay_t<F>>(std::forward<F>(f));
}

} // namespace Platform::Process
