#pragma once

#include <array>

namespace LoudnessKit {

/// One second-order filter section, normalised so that a0 = 1, run in transposed direct form II.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0;
    double a1 = 0, a2 = 0;

    Biquad() = default;
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0(b0), b1(b1), b2(b2), a1(a1), a2(a2) {}

    double process(double x) {
        const double y = b0 * x + z1_;
        z1_ = z2_ + (b1 * x - a1 * y);
        z2_ = b2 * x - a2 * y;
        return y;
    }
    void reset() { z1_ = z2_ = 0; }

    /// The fourth-order filter of `first` then `second` in series: b0…b4, then a0…a4.
    static std::array<double, 10> cascade(const Biquad& first, const Biquad& second);

    bool operator==(const Biquad&) const = default;

private:
    double z1_ = 0, z2_ = 0;
};

} // namespace LoudnessKit
