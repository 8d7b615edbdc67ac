#include "LoudnessKit/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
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

// The interpolation gets an AVX2 clone picked at load time on machines that have it (four outputs a
// register); the baseline build stays plain x86-64. Neither contracts a multiply-add into one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define TRUE_PEAK_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TRUE_PEAK_CLONES
#endif

namespace {

constexpr std::size_t taps = 12;
// Four doubles are a register in the AVX2 clone and two in the baseline one. Every helper taking
// them is forced inline into a clone: a call between code built for the two would pass them in
// different registers (the ABI GCC warns about).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#define TRUE_PEAK_INLINE inline __attribute__((always_inline))
using Four = double __attribute__((vector_size(32)));

TRUE_PEAK_INLINE Four fourAt(const double* p) {
    Four v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/// The largest |output| of the first `Phases` of `h` over `len` samples at `src` (the 11 before
/// it readable), into `lane` by output index mod 4 and the outputs past the last four into `best`.
/// Four outputs of every phase are summed in registers, so each sample is loaded once per tap
/// rather than once per tap and phase, and no partial sum goes through memory; each output still
/// adds its taps in order from the first, as the direct formula does, so every value is the same.
template <std::size_t Phases>
TRUE_PEAK_INLINE void interpolate(const double* src, std::size_t len, const std::array<const TruePeak::Phase*, 4>& h,
                        std::array<double, 4>& lane, double& best) {
    Four most = fourAt(lane.data());
    std::size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        Four y[Phases];
        const Four s0 = fourAt(src + i);
        for (std::size_t p = 0; p < Phases; ++p)
            y[p] = (*h[p])[0] * s0;
        for (std::size_t k = 1; k < taps; ++k) {
            const Four s = fourAt(src + i - k);
            for (std::size_t p = 0; p < Phases; ++p)
                y[p] += (*h[p])[k] * s;
        }
        for (std::size_t p = 0; p < Phases; ++p) {
            const Four m = y[p] < 0 ? -y[p] : y[p];
            most = most > m ? most : m;
        }
    }
    std::memcpy(lane.data(), &most, sizeof most);
    // A signed index: in a short block the taps reach back past `src` into the history, where an
    // unsigned i - k would wrap around instead.
    for (; i < len; ++i)
        for (std::size_t p = 0; p < Phases; ++p) {
            const std::ptrdiff_t at = std::ptrdiff_t(i);
            double y = (*h[p])[0] * src[at];
            for (std::size_t k = 1; k < taps; ++k)
                y += (*h[p])[k] * src[at - std::ptrdiff_t(k)];
            best = std::max(best, std::fabs(y));
        }
}

TRUE_PEAK_CLONES void interpolate(const double* src, std::size_t len, std::size_t phaseCount,
                                  const std::array<const TruePeak::Phase*, 4>& h, std::array<double, 4>& lane,
                                  double& best) {
    if (phaseCount == 4)
        interpolate<4>(src, len, h, lane, best);
    else if (phaseCount == 2)
        interpolate<2>(src, len, h, lane, best);
}

} // namespace

#pragma GCC diagnostic pop

TruePeak::Running::Running(double sampleRate) : factor_(factor(sampleRate)) {}

void TruePeak::Running::add(std::span<const double> x) {
    // Factor 2 uses phases 0 and 2; factor 1 is the sample peak alone.
    const std::array<const Phase*, 4> used = {&phases[0], &phases[2], &phases[1], &phases[3]};
    const std::size_t phaseCount = factor_ == 1 ? 0 : factor_ == 2 ? 2 : 4;
    // Samples before the channel's start count as 0, which is what the zeroed history holds.
    for (std::size_t start = 0; start < x.size(); start += block) {
        const std::size_t len = std::min(block, x.size() - start);
        double* src = window_.data() + history;
        std::copy(x.data() + start, x.data() + start + len, src);
        for (std::size_t i = 0; i < len; ++i)
            best_ = std::max(best_, std::fabs(src[i]));
        interpolate(src, len, phaseCount, used, lane_, best_);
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
