/*
 * Supplies the time in seconds that animations read, and the easing curves that shape their
 * motion. One process-wide slot holds an installed clock; while it is empty, a monotonic clock
 * started on first use answers instead.
 */
#include "Platform/ViewKit/AnimationClock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace Platform::ViewKit {

namespace {
class MonotonicClock final : public AnimationClock {
public:
    MonotonicClock() { timer_.start(); }
    double now() const override { return static_cast<double>(timer_.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer timer_;
};

std::shared_ptr<AnimationClock>& installedClock() {
    static std::shared_ptr<AnimationClock> clock;
    return clock;
}
}  // namespace

AnimationClock& AnimationClock::current() {
    if (auto& c = installedClock()) return *c;
    static MonotonicClock monotonic;
    return monotonic;
}

// An empty pointer brings the monotonic clock back. References from current() hold no share in the
// clock, so none should be kept across this call.
void AnimationClock::install(std::shared_ptr<AnimationClock> clock) { installedClock() = std::move(clock); }

bool AnimationClock::isManual() { return dynamic_cast<ManualClock*>(installedClock().get()) != nullptr; }

// Goes from start to turn in one half cycle and back in the next, easing each way. With a half
// cycle of 2 s, start 0 and turn 10, 3 s gives phase 1.5, halfway back: 5.
double swing(double elapsed, double halfCycleSeconds, double start, double turn) {
    // Written as negations so that NaN also yields start.
    if (!(elapsed > 0) || !(halfCycleSeconds > 0)) return start;
    const double phase = std::fmod(elapsed / halfCycleSeconds, 2.0);
    if (phase < 1) return start + (turn - start) * easeInOut(phase);
    return turn + (start - turn) * easeInOut(phase - 1);
}

namespace {
// y at x = t on the cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
double cubicBezier(double t, double x1, double y1, double x2, double y2) {
    t = std::clamp(t, 0.0, 1.0);
    auto bezier = [](double u, double p1, double p2) {
        const double v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // x(u) rises with u, so u is found by halving.
    double lo = 0, hi = 1, u = t;
    // Forty halvings narrow u to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        u = (lo + hi) / 2;
        if (bezier(u, x1, x2) < t) lo = u; else hi = u;
    }
    return bezier(u, y1, y2);
}
}  // namespace

double easeInOut(double t) { return cubicBezier(t, 0.42, 0.0, 0.58, 1.0); }

double easeOut(double t) { return cubicBezier(t, 0.0, 0.0, 0.58, 1.0); }

}  // namespace Platform::ViewKit
