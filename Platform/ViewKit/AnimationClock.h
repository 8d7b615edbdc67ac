#pragma once
// The time animations read. The process uses a monotonic clock; tests install a manual one and move it,
// so that an animation's state at a given moment can be grabbed without waiting.
#include <memory>

namespace Platform::ViewKit {

class AnimationClock {
public:
    virtual ~AnimationClock() = default;
    // Seconds on a monotonic scale.
    virtual double now() const = 0;

    static AnimationClock& current();
    // Installs a clock for the whole process; null puts the monotonic clock back.
    static void install(std::shared_ptr<AnimationClock> clock);
    // True while a manual clock is installed: animations then redraw only when asked.
    static bool isManual();
};

class ManualClock final : public AnimationClock {
public:
    double now() const override { return seconds_; }
    void set(double seconds) { seconds_ = seconds; }
    void advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0;
};

// Ease in and out (the usual cubic curve through (0.42, 0) and (0.58, 1)) for t in 0…1.
double easeInOut(double t);
// Ease out (the curve through (0, 0) and (0.58, 1)) for t in 0…1: quick to start, gentle to land.
double easeOut(double t);
// A value that eases from `start` to `turn` in `halfCycleSeconds`, back again in as long, and so on
// without end: the pulse of a placeholder. `start` until the swing begins (elapsed 0 or less).
double swing(double elapsed, double halfCycleSeconds, double start, double turn);

}  // namespace Platform::ViewKit
