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
} // namespace

TruePeak::Running::Running(double sampleRate) : factor_(factor(sampleRate)) {}

void TruePeak::Running::add(std::span<const double> x) {
    const std::size_t used[4] = {0, 2, 1, 3};  // factor 2 uses phases 0 and 2
    const std::size_t phaseCount = factor_ == 1 ? 0 : factor_ == 2 ? 2 : 4;
    // Samples before the channel's start count as 0, which is what the zeroed history holds.
    // Each block runs tap by tap so that every inner loop is a straight multiply-add over
    // contiguous samples that the compiler vectorises; the taps are still added in order, so each
    // output is the same as the direct formula's.
    double y[block];
    for (std::size_t start = 0; start < x.size(); start += block) {
        const std::size_t len = std::min(block, x.size() - start);
        double* src = window_.data() + history;
        std::copy(x.data() + start, x.data() + start + len, src);
        for (std::size_t i = 0; i < len; ++i)
            best_ = std::max(best_, std::fabs(src[i]));
        for (std::size_t p = 0; p < phaseCount; ++p) {
            const Phase& h = phases[used[p]];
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
                    lane_[j] = lane_[j] > v ? lane_[j] : v;
                }
            for (; i < len; ++i)
                best_ = std::max(best_, std::fabs(y[i]));
        }
        // Keep the newest 11 samples (some may still be history when the block was short).
        std::copy(src + len - history, src + len, window_.data());
    }
}

double TruePeak::Running::peak() const {
    double best = best_;
    for (double v : lane_)
        best = std::max(best, v);
    return best;
}

double TruePeak::peak(std::span<const double> x, double sampleRate) {
    Running running(sampleRate);
    running.add(x);
    return running.peak();
}

double TruePeak::dBTP(std::span<const double> samples, double sampleRate) {
    const double p = peak(samples, sampleRate);
    return p > 0 ? 20 * std::log10(p) : -std::numeric_limits<double>::infinity();
}

} // namespace LoudnessKit
