/*
 * Builds the two K-weighting filters for a sample rate and runs samples through them in series.
 * The coefficients follow from K, the tangent of a constant divided by the rate, so the rate must
 * be positive.
 */
#include "LoudnessKit/KWeighting.h"

#include <cmath>

namespace LoudnessKit {

const KWeighting::Coefficients KWeighting::itu48k{
    {1.53512485958697, -2.69169618940638, 1.19839281085285},
    {1.0, -1.69065929318241, 0.73248077421585}};
const KWeighting::Coefficients KWeighting::itu48kRLB{
    {1.0, -2.0, 1.0},
    {1.0, -1.99004745483398, 0.99007225036621}};

KWeighting::Sections KWeighting::design(double fs) {
    Sections s;
    {
        const double K = std::tan(5284.078578647628 / fs);
        const double Q = 0.7071752369554196;
        const double Vh = 1.5848647011308556;
        const double Vb = 1.2587209302325617;
        const double a0 = K * K + K / Q + 1;
        // The gain runs from 1 at 0 Hz, where b and a both sum to 4K²/a0, to Vh at half the sample
        // rate.
        s.pre = Biquad((K * K + Vb * K / Q + Vh) / a0, 2 * (K * K - Vh) / a0, (K * K - Vb * K / Q + Vh) / a0,
                       2 * (K * K - 1) / a0, (K * K - K / Q + 1) / a0);
    }
    {
        const double K = std::tan(119.8061151453059 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = K * K + K / Q + 1;
        // The numerator is not divided by a0, as in itu48kRLB; it sums to 0, which removes any
        // constant offset.
        s.rlb = Biquad(1.0, -2.0, 1.0, 2 * (K * K - 1) / a0, (K * K - K / Q + 1) / a0);
    }
    return s;
}

void KWeighting::apply(std::span<double> samples, double sampleRate) {
    Sections s = design(sampleRate);
    for (double& x : samples)
        x = s.rlb.process(s.pre.process(x));
}

} // namespace LoudnessKit
