#include "Platform/DSP/Vector.h"

#include <cmath>
#include <limits>

// The two hot loops (the profile kernel's post filter and decimator) get an AVX2 clone picked at
// load time on machines that have it; the baseline build stays plain x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define OXB_HOT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define OXB_HOT_CLONES
#endif

namespace Platform::DSP {

OXB_HOT_CLONES void conv(const float* __restrict a, const float* __restrict f, float* __restrict c, std::size_t n,
          std::size_t p)
{
    for (std::size_t k = 0; k < n; ++k)
        c[k] = 0.0f;
    // Filter taps in the outer loop, four at a time: the inner loop is a multiply-add along the
    // output, which vectorises, and each output is loaded and stored once per four taps. Every
    // output sums its taps in the same order, so results do not depend on n.
    std::size_t j = 0;
    for (; j + 4 <= p; j += 4) {
        const float w0 = f[j], w1 = f[j + 1], w2 = f[j + 2], w3 = f[j + 3];
        const float* __restrict src = a + j;
#pragma omp simd
        for (std::size_t k = 0; k < n; ++k)
            c[k] += src[k] * w0 + src[k + 1] * w1 + src[k + 2] * w2 + src[k + 3] * w3;
    }
    for (; j < p; ++j) {
        const float w = f[j];
        const float* __restrict src = a + j;
#pragma omp simd
        for (std::size_t k = 0; k < n; ++k)
            c[k] += src[k] * w;
    }
}

OXB_HOT_CLONES float dot(const float* __restrict a, const float* __restrict b, std::size_t n)
{
    float s = 0.0f;
#pragma omp simd reduction(+ : s)
    for (std::size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

double dot(const double* __restrict a, const double* __restrict b, std::size_t n)
{
    double s = 0.0;
#pragma omp simd reduction(+ : s)
    for (std::size_t i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

void scale(const float* a, float s, float* c, std::size_t n)
{
#pragma omp simd
    for (std::size_t i = 0; i < n; ++i)
        c[i] = a[i] * s;
}

void scale(const double* a, double s, double* c, std::size_t n)
{
#pragma omp simd
    for (std::size_t i = 0; i < n; ++i)
        c[i] = a[i] * s;
}

void multiply(const float* a, const float* b, float* c, std::size_t n)
{
#pragma omp simd
    for (std::size_t i = 0; i < n; ++i)
        c[i] = a[i] * b[i];
}

void square(const float* a, float* c, std::size_t n)
{
#pragma omp simd
    for (std::size_t i = 0; i < n; ++i)
        c[i] = a[i] * a[i];
}

float meanSquare(const float* __restrict a, std::size_t n)
{
    if (n == 0)
        return 0.0f;
    float s = 0.0f;
#pragma omp simd reduction(+ : s)
    for (std::size_t i = 0; i < n; ++i)
        s += a[i] * a[i];
    return s / float(n);
}

float rms(const float* a, std::size_t n)
{
    return std::sqrt(meanSquare(a, n));
}

double sumOfSquares(const float* __restrict a, std::size_t n)
{
    double s = 0.0;
#pragma omp simd reduction(+ : s)
    for (std::size_t i = 0; i < n; ++i)
        s += double(a[i]) * double(a[i]);
    return s;
}

float maximum(const float* __restrict a, std::size_t n)
{
    if (n == 0)
        return 0.0f;
    float m = -std::numeric_limits<float>::infinity();
#pragma omp simd reduction(max : m)
    for (std::size_t i = 0; i < n; ++i)
        m = a[i] > m ? a[i] : m;
    return m;
}

float maxMagnitude(const float* __restrict a, std::size_t n)
{
    float m = 0.0f;
#pragma omp simd reduction(max : m)
    for (std::size_t i = 0; i < n; ++i) {
        const float v = std::fabs(a[i]);
        m = v > m ? v : m;
    }
    return m;
}

std::size_t maximumIndex(const float* a, std::size_t n)
{
    if (n == 0)
        return 0;
    const float m = maximum(a, n);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] == m)
            return i;
    return 0;
}

} // namespace Platform::DSP
