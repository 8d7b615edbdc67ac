/*
 * Each sample runs through the high-pass, the gain into tanh, the low-pass and the output level,
 * with the filters' memory carried from one block to the next.
 */
#include "SimulatedPedal.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace OxbaneTestSupport {

SimulatedPedal::SimulatedPedal(Settings settings, int sampleRate)
    : settings_(settings), rate_(sampleRate), gain_(std::pow(10.0, settings.gainDB / 20)),
      level_(std::pow(10.0, settings.levelDB / 20))
{
    // Bilinear first-order sections, warped so each corner sits where it is asked.
    const double kh = std::tan(std::numbers::pi * settings.highPassHz / sampleRate);
    highPass_.a0 = 1 / (1 + kh);
    // The opposite coefficients cancel a constant input, so no offset reaches the clipper; the
    // low-pass's equal ones pass it at gain 1.
    highPass_.a1 = -highPass_.a0;
    highPass_.b1 = (kh - 1) / (kh + 1);
    const double kl = std::tan(std::numbers::pi * settings.lowPassHz / sampleRate);
    lowPass_.a0 = kl / (1 + kl);
    lowPass_.a1 = lowPass_.a0;
    lowPass_.b1 = (kl - 1) / (kl + 1);
}

void SimulatedPedal::process(float* samples, uint32_t frames) noexcept
{
    // Read once per block, so a bypass takes effect at a block's start; the filters keep their old
    // memory meanwhile.
    if (bypassed())
        return;
    for (uint32_t k = 0; k < frames; ++k) {
        const double driven = std::tanh(gain_ * highPass_.run(samples[k]));
        samples[k] = float(level_ * lowPass_.run(driven));
    }
}

void SimulatedPedal::reset() noexcept
{
    highPass_.x1 = highPass_.y1 = lowPass_.x1 = lowPass_.y1 = 0;
}

double SimulatedPedal::OnePole::magnitude(double omega) const
{
    // z is a delay of one sample, so this is the response of the recurrence in run().
    const std::complex<double> z = std::polar(1.0, -omega);
    return std::abs((a0 + a1 * z) / (1.0 + b1 * z));
}

double SimulatedPedal::smallSignalGain(double hz) const
{
    // The slope of tanh at zero is 1, so the clipper drops out; the default 12 dB and -6 dB give
    // about 2.0 between the corners.
    const double omega = 2 * std::numbers::pi * hz / rate_;
    return highPass_.magnitude(omega) * gain_ * lowPass_.magnitude(omega) * level_;
}

} // namespace OxbaneTestSupport
