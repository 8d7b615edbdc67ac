/*
 * Scores a model's output against the hardware's in three ways: sample by sample, by third-octave
 * spectrum and by overall level. Only the length both signals share is compared.
 */
#include "ModelGoals.h"

#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace OxbaneTestSupport {

namespace {

// Third-octave levels in dB from 63 Hz up.
std::vector<double> bands(std::span<const float> x, int rate)
{
    // Crossing the signal with itself leaves its power spectrum in xx.
    const RuruvavOzed::CrossSpectra power(x, x, rate, 4096);
    const auto grid = RuruvavOzed::PedalDSP::logGrid(63, 8000, 3);
    auto levels = RuruvavOzed::PedalDSP::smooth(power.xx, power.binHz(), grid, 1.0 / 3.0);
    for (auto& l : levels)
        l = RuruvavOzed::PedalDSP::dbPower(l);
    return levels;
}

} // namespace

ModelGoals judge(std::span<const float> hardware, std::span<const float> model, int sampleRate)
{
    using RuruvavOzed::PedalDSP::db;
    using RuruvavOzed::PedalDSP::rms;
    ModelGoals goals;
    const size_t n = std::min(hardware.size(), model.size());
    double missed = 0, total = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(hardware[i]) - double(model[i]);
        missed += d * d;
        total += double(hardware[i]) * double(hardware[i]);
    }
    // Hardware {1, 0} against model {0.5, 0} gives 0.25 / 1 = 0.25; silent hardware gives 0
    // instead of a division by zero.
    goals.errorShare = total > 0 ? missed / total : 0;
    const auto h = bands(hardware.first(n), sampleRate), m = bands(model.first(n), sampleRate);
    const double top = h.empty() ? 0 : *std::max_element(h.begin(), h.end());
    double sum = 0;
    int count = 0;
    // With the loudest hardware band at -20 dB, only bands above -50 dB count, so near-silent ones
    // cannot dominate the score. Differences of 3 and -1 dB give sqrt(10 / 2), about 2.24.
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i] > top - 30) {
            sum += (m[i] - h[i]) * (m[i] - h[i]);
            ++count;
        }
    goals.bandsDB = count > 0 ? std::sqrt(sum / count) : 0;
    // Positive when the model plays louder than the hardware.
    goals.levelDB = db(rms(model.first(n))) - db(rms(hardware.first(n)));
    return goals;
}

} // namespace OxbaneTestSupport
