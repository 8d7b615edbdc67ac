#include "Platform/DSP/FFT.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Platform::DSP {

FFT::FFT(std::size_t n) : n_(n)
{
    if (!isPowerOfTwo(n))
        throw std::invalid_argument("FFT size must be a power of two, at least 2");
    cos_.resize(n / 2);
    sin_.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double a = 2.0 * std::numbers::pi * double(k) / double(n);
        cos_[k] = std::cos(a);
        sin_[k] = std::sin(a);
    }
    std::size_t bits = 0;
    while ((std::size_t(1) << bits) < n)
        ++bits;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t r = 0;
        for (std::size_t b = 0; b < bits; ++b)
            if (i & (std::size_t(1) << b))
                r |= std::size_t(1) << (bits - 1 - b);
        if (i < r) {
            swaps_.push_back(i);
            swaps_.push_back(r);
        }
    }
}

void FFT::transform(double* re, double* im, double sign) const
{
    const std::size_t n = n_;
    for (std::size_t s = 0; s < swaps_.size(); s += 2) {
        const std::size_t i = swaps_[s], j = swaps_[s + 1];
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    }
    const double* __restrict wc = cos_.data();
    const double* __restrict ws = sin_.data();
    // Iterative decimation in time. For the wide stages the inner loop runs over the butterflies
    // of one group with contiguous halves, which the compiler turns into vector code.
    for (std::size_t half = 1; half < n; half *= 2) {
        const std::size_t stride = n / (2 * half);
        for (std::size_t start = 0; start < n; start += 2 * half) {
            double* __restrict ar = re + start;
            double* __restrict ai = im + start;
            double* __restrict br = re + start + half;
            double* __restrict bi = im + start + half;
#pragma omp simd
            for (std::size_t k = 0; k < half; ++k) {
                const double c = wc[k * stride];
                const double s = sign * ws[k * stride];
                const double tr = br[k] * c - bi[k] * s;
                const double ti = br[k] * s + bi[k] * c;
                br[k] = ar[k] - tr;
                bi[k] = ai[k] - ti;
                ar[k] += tr;
                ai[k] += ti;
            }
        }
    }
}

} // namespace Platform::DSP
