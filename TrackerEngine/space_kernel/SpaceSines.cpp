// The oscillators' sines a block at a time: float(std::sin(angle)) for every angle, four at a time.
#include "TrackerEngine/space_kernel/SpaceRecord.h"

#include <cstddef>
#include <cstring>

// The sines get an AVX2 clone picked at load time on machines that have it (four angles a
// register); the baseline build stays plain x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define SPACE_SINES_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SPACE_SINES_CLONES
#endif

namespace TrackerEngine::Space {

namespace {

// Four doubles are a register in the AVX2 clone and two in the baseline one. The helpers take and
// give them by reference and are forced inline into each clone: a call between code built for
// the two would pass them in different registers.
#define SPACE_SINES_INLINE inline __attribute__((always_inline))
using Doubles = double __attribute__((vector_size(32)));
using Words = long long __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(16)));
using FloatBits = int __attribute__((vector_size(16)));

// π/2 in three parts whose first two end in zeros, so that k × part is exact for the few
// quadrants an oscillator's angle (under 4π) spans.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 0.63661977236758134308;
constexpr double kRound = 6755399441055744.0; // 1.5 × 2^52: adding it rounds to a whole number

// c[0]·x^(N-1) + c[1]·x^(N-2) + … + c[N-1], by Horner's rule.
template <std::size_t N>
SPACE_SINES_INLINE void horner(const Doubles& x, const double (&c)[N], Doubles& out)
{
    out = x * c[0] + c[1];
    for (std::size_t k = 2; k < N; ++k)
        out = out * x + c[k];
}

// Taylor series on |r| ≤ π/4 to r^13 and r^14: the terms left out are below 2^-44 of the value.
constexpr double kSinTerms[] = {1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0,
                                1.0 / 120.0, -1.0 / 6.0}; // ±1/13! … 1/3!
constexpr double kCosTerms[] = {1.0 / 87178291200.0, -1.0 / 479001600.0, 1.0 / 3628800.0, -1.0 / 40320.0,
                                1.0 / 720.0, -1.0 / 24.0, 0.5}; // ±1/14! … 1/2!

/// Four sines rounded to float, and which of them lie too near the middle between two floats to
/// be sure they round as std::sin's value does. The double sine here is within 2^-44 of the true
/// one (plus 2^-100 near a zero), std::sin within an ulp of it: wherever both are further than
/// 2^-40 of the value from the midpoint, they round to the same float.
SPACE_SINES_INLINE void fourSines(const double* angle, Floats& out, Words& unsure)
{
    Doubles a;
    std::memcpy(&a, angle, sizeof a);
    const Doubles shifted = a * kTwoOverPi + kRound;
    const Doubles k = shifted - kRound;
    const Words quadrant = reinterpret_cast<Words>(shifted) & 3; // a cast between vectors of one size keeps the bits
    const Doubles r = ((a - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const Doubles r2 = r * r;
    Doubles s, c;
    horner(r2, kSinTerms, s);
    s = r + r * r2 * s;
    horner(r2, kCosTerms, c);
    c = 1.0 - r2 * c;
    Doubles v = (quadrant & 1) != 0 ? c : s;
    v = (quadrant & 2) != 0 ? -v : v;

    out = __builtin_convertvector(v, Floats);
    const Doubles f = __builtin_convertvector(out, Doubles);
    const FloatBits bits = reinterpret_cast<FloatBits>(out);
    const Doubles away = __builtin_convertvector(reinterpret_cast<Floats>(bits + 1), Doubles);
    const Doubles toward = __builtin_convertvector(reinterpret_cast<Floats>(bits - 1), Doubles);
    const Doubles off = v - f;
    const Doubles absF = f < 0 ? -f : f;
    const Doubles absV = v < 0 ? -v : v;
    const Doubles absOff = off < 0 ? -off : off;
    Doubles gap = absV > absF ? away - f : f - toward;
    gap = gap < 0 ? -gap : gap;
    const Doubles tolerance = absV * 0x1p-40 + 0x1p-95;
    unsure = (absOff >= 0.5 * gap - tolerance) | (absF < 0x1p-100);
}

/// Four sines into out, each std::sin's value where the fast one cannot vouch for its rounding.
SPACE_SINES_INLINE void storeSines(const double* angle, float* out)
{
    Floats four;
    Words unsure;
    fourSines(angle, four, unsure);
    std::memcpy(out, &four, sizeof four);
    if ((unsure[0] | unsure[1] | unsure[2] | unsure[3]) != 0)
        for (int j = 0; j < 4; ++j)
            if (unsure[j] != 0)
                out[j] = float(std::sin(angle[j]));
}

} // namespace

void twoSines(double& phaseA, double hzA, double& phaseB, double hzB, double fs, float* waveA, float* waveB,
              int32_t n)
{
    double angle[2][kSineBlock];
    for (int32_t k = 0; k < n; ++k) {
        advance(phaseA, hzA, fs);
        advance(phaseB, hzB, fs);
        angle[0][k] = oscAngle(phaseA);
        angle[1][k] = oscAngle(phaseB);
    }
    sines(angle[0], waveA, n);
    sines(angle[1], waveB, n);
}

SPACE_SINES_CLONES void sines(const double* angle, float* out, int32_t n)
{
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        storeSines(angle + i, out + i);
    if (i == n)
        return;
    double a[4] = {0, 0, 0, 0};
    float f[4];
    std::copy(angle + i, angle + n, a);
    storeSines(a, f);
    std::copy(f, f + (n - i), out + i);
}

} // namespace TrackerEngine::Space
