#include "LoudnessKit/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LoudnessKit {

const std::array<TruePeak::Phase, 4> TruePeak::phases{{
    {0.0017089843750, 0.0109863281250, -0.0196533203125, 0.0332031250000, -0.0594482421875, 0.1373291015625,
     0.9721679687500, -0.1022949218750, 0.0476074218750, -0.0266113281250, 0.0148925781250, -0.0083007812500},
    {-0.0291748046875, 0.0292968750000, -0.0517578125000, 0.0891113281250, -0.1665039062500, 0.4650878906250,
     0.7797851562500, -0.2003173828125, 0.1015625000000, -0.0582275390625, 0.0330810546875, -0.0189208984375},
    {-0.0189208984375, 0.0330810546875, -0.0582275390625, 0.1015625000000, -0.2003173828125, 0.7797851562500,
     0.4650878906250, -0.1665039062500, 0.0891113281250, -0.0517578125000, 0.0292968750000, -0.0291748046875},
    {-0.0083007812500, 0.0148925781250, -0.0266113281250, 0.0476074218750, -0.1022949218750, 0.9721679687500,
     0.1373291015625, -0.0594482421875, 0.0332031250000, -0.0196533203125, 0.0109863281250, 0.0017089843750},
}};

int TruePeak::factor(double sampleRate) {
    if (sampleRate >= 192000)
        return 1;
    if (sampleRate >= 96000)
        return 2;
    return 4;
}

namespace {

constexpr std::size_t taps = 12;
constexpr std::size_t block = 256;

double absMax(std::span<const double> x) {
    double m = 0;
    for (double v : x)
        m = std::max(m, std::fabs(v));
    return m;
}

/// |h·x| for one output whose history starts before the channel (the missing samples count as 0).
double headOutput(const TruePeak::Phase& h, std::span<const double> x, std::size_t n) {
    double acc = 0;
    for (std::size_t k = 0; k <= n && k < taps; ++k)
        acc += h[k] * x[n - k];
    return std::fabs(acc);
}

} // namespace

double TruePeak::peak(std::span<const double> x, double sampleRate) {
    const int f = factor(sampleRate);
    double best = absMax(x);
    if (f == 1 || x.empty())
        return best;
    const std::size_t used[4] = {0, 2, 1, 3};  // factor 2 uses phases 0 and 2
    const std::size_t phaseCount = f == 2 ? 2 : 4;

    const std::size_t n = x.size();
    const std::size_t head = std::min(n, taps - 1);
    for (std::size_t i = 0; i < head; ++i)
        for (std::size_t p = 0; p < phaseCount; ++p)
            best = std::max(best, headOutput(phases[used[p]], x, i));

    // The bulk runs a block of outputs at a time, tap by tap, so that every inner loop is a
    // straight multiply-add over contiguous samples that the compiler vectorises; the sums
    // still add the taps in order, so each output is the same as the direct formula's.
    double y[block];
    double lane[4] = {0, 0, 0, 0};
    for (std::size_t start = head; start < n; start += block) {
        const std::size_t len = std::min(block, n - start);
        for (std::size_t p = 0; p < phaseCount; ++p) {
            const Phase& h = phases[used[p]];
            const double* src = x.data() + start;
            for (std::size_t i = 0; i < len; ++i)
                y[i] = h[0] * src[i];
            for (std::size_t k = 1; k < taps; ++k) {
                const double c = h[k];
                const double* s = src - k;
                for (std::size_t i = 0; i < len; ++i)
                    y[i] += c * s[i];
            }
            std::size_t i = 0;
            for (; i + 4 <= len; i += 4)
                for (std::size_t j = 0; j < 4; ++j) {
                    const double v = std::fabs(y[i + j]);
                    lane[j] = lane[j] > v ? lane[j] : v;
                }
            for (; i < len; ++i)
                best = std::max(best, std::fabs(y[i]));
        }
    }
    for (double v : lane)
        best = std::max(best, v);
    return best;
}

double TruePeak::dBTP(std::span<const double> samples, double sampleRate) {
    const double p = peak(samples, sampleRate);
    return p > 0 ? 20 * std::log10(p) : -std::numeric_limits<double>::infinity();
}

} // namespace LoudnessKit
