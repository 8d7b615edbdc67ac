#pragma once
// A device's linear response and harmonic distortion from one exponential sweep and its return,
// by deconvolution: the linear and harmonic impulse responses lie apart in time and are cut out
// and read in sixth-octave bands on a frequency grid.

#include <optional>
#include <span>
#include <vector>

namespace RuruvavOzed {

struct SweepResponse {
    std::vector<double> frequencies;
    std::vector<double> gain;   // output over input amplitude per grid frequency
    // One list per harmonic order; nothing where the harmonic lies above 0.9 × the sweep's top.
    std::vector<std::vector<std::optional<double>>> harmonics;
};

namespace CaptureAnalyzer {

// 2, 3, 4, 5, 6, 7.
const std::vector<int>& harmonicOrders();

// `recorded` lines up with `played` sample for sample. A silent `played` measures nothing and
// gives zero gains, never a division by zero.
SweepResponse sweepResponse(std::span<const float> played, std::span<const float> recorded, int sampleRate,
                            double seconds, double from, double to, std::span<const double> at);

} // namespace CaptureAnalyzer

} // namespace RuruvavOzed
