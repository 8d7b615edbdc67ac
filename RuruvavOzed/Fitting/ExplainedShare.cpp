#include "RuruvavOzed/Fitting/ExplainedShare.h"

#include "RuruvavOzed/Fitting/CrossSpectra.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>

namespace RuruvavOzed {

ExplainedShare::ExplainedShare(std::span<const float> recording, std::size_t n)
    : n_(n), fft_(n), window_(CrossSpectra::hann(n)), whole_(part())
{
    const std::size_t bins = n / 2 + 1;
    frames_ = recording.size() < n ? 0 : (recording.size() - n) / hop() + 1;
    re_.resize(frames_ * bins);
    im_.resize(frames_ * bins);
    std::vector<float> frame(n);
    for (std::size_t f = 0; f < frames_; ++f) {
        Platform::DSP::multiply(recording.data() + f * hop(), window_.data(), frame.data(), n);
        const auto y = fft_.forward(std::span<const float>(frame));
        std::copy_n(y.re.begin(), bins, re_.begin() + std::ptrdiff_t(f * bins));
        std::copy_n(y.im.begin(), bins, im_.begin() + std::ptrdiff_t(f * bins));
    }
    std::vector<double> power(bins, 0.0);
    for (std::size_t f = 0; f < frames_; ++f)
        for (std::size_t k = 0; k < bins; ++k) {
            const double yr = re_[f * bins + k], yi = im_[f * bins + k];
            power[k] += yr * yr + yi * yi;
        }
    for (std::size_t k = 1; k < bins; ++k)
        power_ += power[k];
}

std::size_t ExplainedShare::span(std::size_t first, std::size_t last) const
{
    return last > first ? (last - 1 - first) * hop() + n_ : 0;
}

ExplainedShare::Part ExplainedShare::part() const
{
    const std::size_t bins = n_ / 2 + 1;
    return {std::vector<double>(bins), std::vector<double>(bins), std::vector<double>(bins), std::vector<float>(n_),
            std::vector<float>(n_), {std::vector<double>(n_), std::vector<double>(n_)}};
}

void ExplainedShare::sum(Part& part, std::span<const float> x, std::size_t first, std::size_t last) const
{
    const std::size_t bins = n_ / 2 + 1;
    std::fill(part.xx.begin(), part.xx.end(), 0.0);
    std::fill(part.xyRe.begin(), part.xyRe.end(), 0.0);
    std::fill(part.xyIm.begin(), part.xyIm.end(), 0.0);
    last = std::min(last, frames_);
    const auto accumulate = [&](std::size_t f, bool second) {
        const double* yre = re_.data() + f * bins;
        const double* yim = im_.data() + f * bins;
        for (std::size_t k = 0; k < bins; ++k) {
            double ar, ai, br, bi;
            PedalFFT::unpack(part.z, k, ar, ai, br, bi);
            const double xr = second ? br : ar, xi = second ? bi : ai;
            part.xx[k] += xr * xr + xi * xi;
            part.xyRe[k] += xr * yre[k] + xi * yim[k];
            part.xyIm[k] += xr * yim[k] - xi * yre[k];
        }
    };
    for (std::size_t f = first; f < last; f += 2) {
        const bool pair = f + 1 < last;
        Platform::DSP::multiply(x.data() + (f - first) * hop(), window_.data(), part.a.data(), n_);
        if (pair)
            Platform::DSP::multiply(x.data() + (f + 1 - first) * hop(), window_.data(), part.b.data(), n_);
        else
            std::fill(part.b.begin(), part.b.end(), 0.0f);
        std::copy(part.a.begin(), part.a.end(), part.z.re.begin());
        std::copy(part.b.begin(), part.b.end(), part.z.im.begin());
        part.z = fft_.forward(std::move(part.z));
        accumulate(f, false);
        if (pair)
            accumulate(f + 1, true);
    }
}

double ExplainedShare::share(std::span<const Part* const> parts) const
{
    if (power_ <= 0 || parts.empty())
        return 0;
    double linear = 0;
    for (std::size_t k = 1; k < n_ / 2 + 1; ++k) {
        double xx = 0, re = 0, im = 0;
        for (const Part* p : parts) {
            xx += p->xx[k];
            re += p->xyRe[k];
            im += p->xyIm[k];
        }
        if (xx > 0)
            linear += (re * re + im * im) / xx;
    }
    return std::min(1.0, linear / power_);
}

double ExplainedShare::share(std::span<const float> x)
{
    sum(whole_, x, 0, frames_);
    const Part* parts[] = {&whole_};
    return share(parts);
}

} // namespace RuruvavOzed
