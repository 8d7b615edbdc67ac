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

    std::vector<float> window(n);
    for (std::size_t i = 0; i < n; ++i)
        window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    const PedalFFT fft(n);
    std::vector<float> x(n), y(n);
    for (std::size_t s = 0; s + n <= m; s += n / 2) {
        Platform::DSP::multiply(dry.data() + s, window.data(), x.data(), n);
        Platform::DSP::multiply(returned.data() + s, window.data(), y.data(), n);
        const auto fx = fft.forward(std::span<const float>(x));
        const auto fy = fft.forward(std::span<const float>(y));
        for (std::size_t k = 0; k < bins; ++k) {
            const double xr = fx.re[k], xi = fx.im[k], yr = fy.re[k], yi = fy.im[k];
            xx[k] += xr * xr + xi * xi;
            yy[k] += yr * yr + yi * yi;
            xyRe[k] += xr * yr + xi * yi;
            xyIm[k] += xr * yi - xi * yr;
        }
        ++frames;
    }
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
