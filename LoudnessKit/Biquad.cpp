#include "LoudnessKit/Biquad.h"

namespace LoudnessKit {

std::array<double, 10> Biquad::cascade(const Biquad& f, const Biquad& g) {
    // Series sections multiply their transfer functions: convolve the coefficient lists.
    const double b[3] = {f.b0, f.b1, f.b2}, d[3] = {g.b0, g.b1, g.b2};
    const double a[3] = {1.0, f.a1, f.a2}, c[3] = {1.0, g.a1, g.a2};
    std::array<double, 10> out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            out[std::size_t(i + j)] += b[i] * d[j];
            out[std::size_t(5 + i + j)] += a[i] * c[j];
        }
    return out;
}

} // namespace LoudnessKit
