#include "Platform/DSP/FFT.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Platform::DSP {

FFT::FFT(std::size_t n) : n_(n)
{
    if (!isPowerOfTwo(n))
        throw std::invalid_argument("FFT size must be a power of two, at least 2");
    cos_.resize(n - 1);
    sin_.resize(n - 1);
    // The last stage (half = n / 2) holds the angles of the full-size table one by one; every
    // smaller stage takes its values from there at a stride, so each stage sees exactly the
    // twiddles a single table of size n would give, and the sines and cosines are worked out once.
    const std::size_t last = n / 2;
    for (std::size_t k = 0; k < last; ++k) {
        const double a = 2.0 * std::numbers::pi * double(k) / double(n);
        cos_[last - 1 + k] = std::cos(a);
        sin_[last - 1 + k] = std::sin(a);
    }
    for (std::size_t half = 1; half < last; half *= 2) {
        const std::size_t stride = n / (2 * half);
        for (std::size_t k = 0; k < half; ++k) {
            cos_[half - 1 + k] = cos_[last - 1 + k * stride];
            sin_[half - 1 + k] = sin_[last - 1 + k * stride];
        }
    }
    // The bit-reversal pairs, the reversed index counted up alongside i.
    swaps_.reserve(n);
    std::size_t r = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i < r) {
            swaps_.push_back(i);
            swaps_.push_back(r);
        }
        std::size_t bit = n >> 1;
        while (bit && (r & bit)) {
            r ^= bit;
            bit >>= 1;
        }
        r |= bit;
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
    // First stage: every twiddle is 1.
    for (std::size_t start = 0; start < n; start += 2) {
        const double tr = re[start + 1], ti = im[start + 1];
        re[start + 1] = re[start] - tr;
        im[start + 1] = im[start] - ti;
        re[start] += tr;
        im[start] += ti;
    }
    // Iterative decimation in time. The inner loop runs over the butterflies of one group with
    // contiguous halves and contiguous twiddles, which the compiler turns into vector code.
    for (std::size_t half = 2; half < n; half *= 2) {
        const double* __restrict wc = cos_.data() + (half - 1);
        const double* __restrict ws = sin_.data() + (half - 1);
        for (std::size_t start = 0; start < n; start += 2 * half) {
            double* __restrict ar = re + start;
            double* __restrict ai = im + start;
            double* __restrict br = re + start + half;
            double* __restrict bi = im + start + half;
#pragma omp simd
            for (std::size_t k = 0; k < half; ++k) {
                const double c = wc[k];
                const double s = sign * ws[k];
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
