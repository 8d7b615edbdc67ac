/*
 * Transforms the recording's frames once in the constructor, then scores signals against those
 * stored spectra. sum() adds a signal's power and its cross-products with the recording, bin by
 * bin, into a Part; share() joins Parts and turns them into a fraction of the recording's power.
 * Joining has to happen on the sums, because shares of separate frame ranges cannot simply be
 * averaged. sum() is const and writes to the Part it is handed, whereas the one-signal share()
 * works in the member whole_.
 */
#include "RuruvavOzed/Fitting/ExplainedShare.h"

#include "RuruvavOzed/Fitting/CrossSpectra.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>

namespace RuruvavOzed {

// part() reads n_ alone, which is declared first and therefore set by the time whole_ is
// initialised.
ExplainedShare::ExplainedShare(std::span<const float> recording, std::size_t n)
    : n_(n), fft_(n), window_(CrossSpectra::hann(n)), whole_(part())
{
    const std::size_t bins = n / 2 + 1;
    // A tail too short for a whole frame is dropped: 10000 samples with n = 2048 give 7952 / 1024
    // + 1 = 8 frames.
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
    // Starts at bin 1, as the sum in share() does; numerator and denominator must cover the same
    // bins for the ratio to stay within 1.
    for (std::size_t k = 1; k < bins; ++k)
        power_ += power[k];
}

std::size_t ExplainedShare::span(std::size_t first, std::size_t last) const
{
    // Frames overlap by half, so frames 2 to 4 (last = 5) at n = 2048 need 2 × 1024 + 2048 = 4096
    // samples.
    return last > first ? (last - 1 - first) * hop() + n_ : 0;
}

ExplainedShare::Part ExplainedShare::part() const
{
    const std::size_t bins = n_ / 2 + 1;
    const std::vector<double> zeros(bins);
    return {zeros, zeros, zeros, {std::vector<double>(n_), std::vector<double>(n_)}, {zeros, zeros}, {zeros, zeros}};
}

namespace {

// Frame x's bins against the recording's frame y, added to the sums.
void accumulate(std::size_t bins, const double* __restrict xr, const double* __restrict xi,
                const double* __restrict yr, const double* __restrict yi, double* __restrict xx,
                double* __restrict xyRe, double* __restrict xyIm)
{
    for (std::size_t k = 0; k < bins; ++k) {
        xx[k] += xr[k] * xr[k] + xi[k] * xi[k];
        xyRe[k] += xr[k] * yr[k] + xi[k] * yi[k];
        // The cross-product is conj(X) · Y, so its phase is that of the filter leading from x to
        // the recording.
        xyIm[k] += xr[k] * yi[k] - xi[k] * yr[k];
    }
}

// The frame of n samples from `from`, weighed by the window, as doubles.
void windowed(const float* __restrict from, const float* __restrict window, double* __restrict to, std::size_t n)
{
    // Multiplied in single precision and then widened, matching how the constructor windows the
    // recording.
    for (std::size_t i = 0; i < n; ++i)
        to[i] = double(from[i] * window[i]);
}

} // namespace

void ExplainedShare::sum(Part& part, std::span<const float> x, std::size_t first, std::size_t last) const
{
    const std::size_t bins = n_ / 2 + 1;
    std::fill(part.xx.begin(), part.xx.end(), 0.0);
    std::fill(part.xyRe.begin(), part.xyRe.end(), 0.0);
    std::fill(part.xyIm.begin(), part.xyIm.end(), 0.0);
    last = std::min(last, frames_);
    for (std::size_t f = first; f < last; f += 2) {
        // An odd last frame has no partner: its imaginary half is cleared, and the second unpacked
        // spectrum is left out of the sums.
        const bool pair = f + 1 < last;
        windowed(x.data() + (f - first) * hop(), window_.data(), part.z.re.data(), n_);
        if (pair)
            windowed(x.data() + (f + 1 - first) * hop(), window_.data(), part.z.im.data(), n_);
        else
            std::fill(part.z.im.begin(), part.z.im.end(), 0.0);
        // Moved through the transform and back, so the scratch arrays are reused from frame to
        // frame.
        part.z = fft_.forward(std::move(part.z));
        PedalFFT::unpack(part.z, part.re[0].data(), part.im[0].data(), part.re[1].data(), part.im[1].data());
        for (std::size_t g = 0; g < (pair ? 2u : 1u); ++g)
            accumulate(bins, part.re[g].data(), part.im[g].data(), re_.data() + (f + g) * bins,
                       im_.data() + (f + g) * bins, part.xx.data(), part.xyRe.data(), part.xyIm.data());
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
        // |Sxy|² / Sxx is the power in this bin that the best linear filter reproduces; a bin
        // where x is silent contributes nothing.
        if (xx > 0)
            linear += (re * re + im * im) / xx;
    }
    // Rounding can push a perfect match slightly above 1.
    return std::min(1.0, linear / power_);
}

double ExplainedShare::share(std::span<const float> x)
{
    sum(whole_, x, 0, frames_);
    const Part* parts[] = {&whole_};
    return share(parts);
}

} // namespace RuruvavOzed
