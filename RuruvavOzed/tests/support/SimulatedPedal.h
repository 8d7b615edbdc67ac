#pragma once
// A drive pedal made of software for capture tests: a first-order high-pass, gain, a tanh
// clipper, a first-order low-pass and an output level, with a bypass. Processing never
// allocates, locks or throws, so it can run as a virtual device's loop processor.

#include <atomic>
#include <cstdint>

namespace OxbaneTestSupport {

class SimulatedPedal {
public:
    struct Settings {
        double highPassHz = 60;
        double gainDB = 12;
        double lowPassHz = 5000;
        double levelDB = -6;
    };

    SimulatedPedal(Settings settings, int sampleRate);

    void process(float* samples, uint32_t frames) noexcept;
    void reset() noexcept;
    // Bypassed, the pedal passes its input unchanged; flipped from any thread.
    void setBypass(bool on) { bypass_.store(on, std::memory_order_release); }
    bool bypassed() const { return bypass_.load(std::memory_order_acquire); }

    // The pedal's gain for a small sine at the frequency: both filters, the gain and the level.
    double smallSignalGain(double hz) const;
    const Settings& settings() const { return settings_; }

private:
    struct OnePole {
        double a0 = 1, a1 = 0, b1 = 0;
        double x1 = 0, y1 = 0;
        double run(double x) noexcept
        {
            const double y = a0 * x + a1 * x1 - b1 * y1;
            x1 = x;
            y1 = y;
            return y;
        }
        double magnitude(double omega) const;
    };

    Settings settings_;
    int rate_;
    OnePole highPass_, lowPass_;
    double gain_, level_;
    std::atomic<bool> bypass_{false};
};

} // namespace OxbaneTestSupport
