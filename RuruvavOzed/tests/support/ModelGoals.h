#pragma once
// How close a fitted model plays to the hardware it was fitted to, on the same input.

#include <span>

namespace OxbaneTestSupport {

struct ModelGoals {
    double errorShare = 0;   // the model's missed energy over the hardware's energy
    double bandsDB = 0;      // RMS dB difference of third-octave levels within 30 dB of the loudest band
    double levelDB = 0;      // the model's RMS level minus the hardware's
};

ModelGoals judge(std::span<const float> hardware, std::span<const float> model, int sampleRate);

} // namespace OxbaneTestSupport
