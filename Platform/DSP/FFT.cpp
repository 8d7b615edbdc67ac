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

// The butterflies get an AVX2 clone picked at load time on machines that have it (four lanes of
// doubles instead of two). Neither clone contracts to fused multiply-adds, so both give the same
// bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define OXB_FFT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define OXB_FFT_CLONES
#endif

OXB_FFT_CLONES void FFT::transform(double* re, double* im, double sign) const
{
    const std::size_t n = n_;
    for (std::size_t s = 0; s < swaps_.size(); s += 2) {
        const std::size_t i = swaps_[s], j = swaps_[s + 1];
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    }
    // Iterative decimation in time, two radix-2 stages (halves h and 2h) in one pass over the
    // data where it can: the pass reads and writes every value once instead of twice. The first
    // pass (halves 1 and 2) has the twiddles 1 and sign * i.
    std::size_t half = 1;
    if (n >= 4) {
        for (std::size_t start = 0; start < n; start += 4) {
            double* r = re + start;
            double* m = im + start;
            const double a0r = r[0] + r[1], a0i = m[0] + m[1];
            const double a1r = r[0] - r[1], a1i = m[0] - m[1];
            const double a2r = r[2] + r[3], a2i = m[2] + m[3];
            const double a3r = r[2] - r[3], a3i = m[2] - m[3];
            // a3 turned by sign * i
            const double t3r = -sign * a3i, t3i = sign * a3r;
            r[0] = a0r + a2r;
            m[0] = a0i + a2i;
            r[2] = a0r - a2r;
            m[2] = a0i - a2i;
            r[1] = a1r + t3r;
            m[1] = a1i + t3i;
            r[3] = a1r - t3r;
            m[3] = a1i - t3i;
        }
        half = 4;
    }
    for (; 2 * half < n; half *= 4) {
        // Stage h pairs (k, k + h) and (k + 2h, k + 3h) with the twiddle of angle k/(2h); stage
        // 2h then pairs (k, k + 2h) with the angle k/(4h) and (k + h, k + 3h) with that angle
        // plus a quarter turn.
        const double* __restrict c2 = cos_.data() + (half - 1);
        const double* __restrict s2 = sin_.data() + (half - 1);
        const double* __restrict c1 = cos_.data() + (2 * half - 1);
        const double* __restrict s1 = sin_.data() + (2 * half - 1);
        for (std::size_t start = 0; start < n; start += 4 * half) {
            double* __restrict x0r = re + start;
            double* __restrict x0i = im + start;
            double* __restrict x1r = re + start + half;
            double* __restrict x1i = im + start + half;
            double* __restrict x2r = re + start + 2 * half;
            double* __restrict x2i = im + start + 2 * half;
            double* __restrict x3r = re + start + 3 * half;
            double* __restrict x3i = im + start + 3 * half;
#pragma omp simd
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = c2[k], wi = sign * s2[k];
                const double u1r = x1r[k] * wr - x1i[k] * wi, u1i = x1r[k] * wi + x1i[k] * wr;
                const double u3r = x3r[k] * wr - x3i[k] * wi, u3i = x3r[k] * wi + x3i[k] * wr;
                const double a0r = x0r[k] + u1r, a0i = x0i[k] + u1i;
                const double a1r = x0r[k] - u1r, a1i = x0i[k] - u1i;
                const double a2r = x2r[k] + u3r, a2i = x2i[k] + u3i;
                const double a3r = x2r[k] - u3r, a3i = x2i[k] - u3i;
                const double vr = c1[k], vi = sign * s1[k];
                const double b2r = a2r * vr - a2i * vi, b2i = a2r * vi + a2i * vr;
                // a3 by the angle plus a quarter turn: (vr + i vi) * sign * i
                const double b3r = -sign * (a3r * vi + a3i * vr), b3i = sign * (a3r * vr - a3i * vi);
                x0r[k] = a0r + b2r;
                x0i[k] = a0i + b2i;
                x2r[k] = a0r - b2r;
                x2i[k] = a0i - b2i;
                x1r[k] = a1r + b3r;
                x1i[k] = a1i + b3i;
                x3r[k] = a1r - b3r;
                x3i[k] = a1i - b3i;
            }
        }
    }
    // A last single stage when the number of stages left was odd.
    for (; half < n; half *= 2) {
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
