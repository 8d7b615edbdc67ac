#include "RuruvavOzed/Fitting/CrossSpectra.h"

#include "RuruvavOzed/Fitting/PedalFFT.h"

#include "Platform/DSP/Vector.h"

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
    if (m < n)
        return;

    const std::vector<float> window = hann(n);
    const PedalFFT fft(n);
    // Two frames of one signal share a complex transform (the earlier as its real part, the later
    // as its imaginary part), so a signal that is silent stays exactly silent in every bin.
    std::vector<float> a(n), b(n);
    ComplexSpectrum zx{std::vector<double>(n), std::vector<double>(n)};
    ComplexSpectrum zy{std::vector<double>(n), std::vector<double>(n)};
    const auto pack = [&](std::span<const float> signal, std::size_t s, bool pair, ComplexSpectrum& z) {
        Platform::DSP::multiply(signal.data() + s, window.data(), a.data(), n);
        if (pair)
            Platform::DSP::multiply(signal.data() + s + n / 2, window.data(), b.data(), n);
        else
            std::fill(b.begin(), b.end(), 0.0f);
        std::copy(a.begin(), a.end(), z.re.begin());
        std::copy(b.begin(), b.end(), z.im.begin());
        z = fft.forward(std::move(z));
    };
    const auto add = [&](bool second) {
        for (std::size_t k = 0; k < bins; ++k) {
            double x1r, x1i, x2r, x2i, y1r, y1i, y2r, y2i;
            PedalFFT::unpack(zx, k, x1r, x1i, x2r, x2i);
            PedalFFT::unpack(zy, k, y1r, y1i, y2r, y2i);
            const double xr = second ? x2r : x1r, xi = second ? x2i : x1i;
            const double yr = second ? y2r : y1r, yi = second ? y2i : y1i;
            xx[k] += xr * xr + xi * xi;
            yy[k] += yr * yr + yi * yi;
            xyRe[k] += xr * yr + xi * yi;
            xyIm[k] += xr * yi - xi * yr;
        }
        ++frames;
    };
    for (std::size_t s = 0; s + n <= m; s += n) {
        const bool pair = s + n / 2 + n <= m;
        pack(dry, s, pair, zx);
        pack(returned, s, pair, zy);
        add(false);
        if (pair)
            add(true);
    }
}

std::vector<float> CrossSpectra::hann(std::size_t n)
{
    std::vector<float> window(n);
    for (std::size_t i = 0; i < n; ++i)
        window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    return window;
}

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
    for (std::size_t k = 1; k < xx.size(); ++k) {
        if (xx[k] > 0)
            linear += (xyRe[k] * xyRe[k] + xyIm[k] * xyIm[k]) / xx[k];
        total += yy[k];
    }
    if (total <= 0)
        return 0;
    return std::min(1.0, linear / total);
}

} // namespace RuruvavOzed
