/*
 * Compares a dry signal with its returned version by summing their power and cross spectra over
 * Hann-windowed frames that overlap by half. The constructor does all the transforms; the gain per
 * bin and the share of the returned power that a linear filter accounts for are then read from the
 * sums. The sums are never divided by the frame count, which cancels in both ratios.
 */
#include "RuruvavOzed/Fitting/CrossSpectra.h"

#include "RuruvavOzed/Fitting/PedalFFT.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuruvavOzed {

CrossSpectra::CrossSpectra(std::span<const float> dry, std::span<const float> returned, int sampleRate, std::size_t n)
    : n_(n), binHz_(double(sampleRate) / double(n))
{
    const std::size_t bins = n / 2 + 1;
    xx.assign(bins, 0.0);
    yy.assign(bins, 0.0);
    xyRe.assign(bins, 0.0);
    xyIm.assign(bins, 0.0);
    const std::size_t m = std::min(dry.size(), returned.size());
    // Too short for one frame: the sums stay zero, so gain() gives zeros and explained() gives 0.
    if (m < n)
        return;

    const std::vector<float> window = hann(n);
    const PedalFFT fft(n);
    // Two frames of one signal share a complex transform (the earlier as its real part, the later
    // as its imaginary part), so a signal that is silent stays exactly silent in every bin.
    ComplexSpectrum zx{std::vector<double>(n), std::vector<double>(n)};
    ComplexSpectrum zy{std::vector<double>(n), std::vector<double>(n)};
    // Bins of the two frames of each signal: x first, x second, y first, y second.
    std::vector<double> bin[8];
    for (auto& b : bin)
        b.assign(bins, 0.0);
    const auto pack = [&](std::span<const float> signal, std::size_t s, bool pair, ComplexSpectrum& z) {
        const float* w = window.data();
        for (std::size_t i = 0; i < n; ++i)
            z.re[i] = double(signal[s + i] * w[i]);
        for (std::size_t i = 0; i < n; ++i)
            z.im[i] = pair ? double(signal[s + n / 2 + i] * w[i]) : 0.0;
        z = fft.forward(std::move(z));
    };
    const auto add = [&](const double* __restrict xr, const double* __restrict xi, const double* __restrict yr,
                         const double* __restrict yi) {
        for (std::size_t k = 0; k < bins; ++k) {
            xx[k] += xr[k] * xr[k] + xi[k] * xi[k];
            yy[k] += yr[k] * yr[k] + yi[k] * yi[k];
            xyRe[k] += xr[k] * yr[k] + xi[k] * yi[k];
            // Real and imaginary part of conj(X) * Y, so the phase is that of the returned signal
            // relative to the dry one.
            xyIm[k] += xr[k] * yi[k] - xi[k] * yr[k];
        }
        ++frames;
    };
    // Each step covers the frames at s and s + n/2. With n = 4 and m = 9, s = 0 takes frames 0 and
    // 2; s = 4 takes only frame 4, as its partner would need 10 samples.
    for (std::size_t s = 0; s + n <= m; s += n) {
        const bool pair = s + n / 2 + n <= m;
        pack(dry, s, pair, zx);
        pack(returned, s, pair, zy);
        PedalFFT::unpack(zx, bin[0].data(), bin[1].data(), bin[2].data(), bin[3].data());
        PedalFFT::unpack(zy, bin[4].data(), bin[5].data(), bin[6].data(), bin[7].data());
        add(bin[0].data(), bin[1].data(), bin[4].data(), bin[5].data());
        if (pair)
            add(bin[2].data(), bin[3].data(), bin[6].data(), bin[7].data());
    }
}

std::vector<float> CrossSpectra::hann(std::size_t n)
{
    std::vector<float> window(n);
    // Divides by n, not n - 1, so copies shifted by n/2 add up to 1: n = 4 gives 0, 0.5, 1, 0.5.
    for (std::size_t i = 0; i < n; ++i)
        window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    return window;
}

// Cross magnitude over dry power: a returned signal at half the dry level gives 0.5. Bins without
// dry energy stay 0 instead of dividing by zero.
std::vector<double> CrossSpectra::gain() const
{
    std::vector<double> out(xx.size(), 0.0);
    for (std::size_t k = 0; k < xx.size(); ++k)
        if (xx[k] > 0)
            out[k] = std::sqrt(xyRe[k] * xyRe[k] + xyIm[k] * xyIm[k]) / xx[k];
    return out;
}

double CrossSpectra::explained() const
{
    if (xx.size() <= 1)
        return 0;
    double linear = 0, total = 0;
    // Starts at 1 to leave DC out. Bins without dry energy still add to the total, so returned
    // power there lowers the result.
    for (std::size_t k = 1; k < xx.size(); ++k) {
        if (xx[k] > 0)
            linear += (xyRe[k] * xyRe[k] + xyIm[k] * xyIm[k]) / xx[k];
        total += yy[k];
    }
    if (total <= 0)
        return 0;
    // No bin's linear part can exceed its returned power except by rounding, which the cap
    // removes. A single frame gives 1 wherever the dry signal has energy, so the figure only tells
    // signals apart over several frames.
    return std::min(1.0, linear / total);
}

} // namespace RuruvavOzed
