#include "Platform/DSP/FFT.h"
#include "Platform/DSP/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using namespace Platform::DSP;

namespace {

std::vector<float> noise(std::size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = d(gen);
    return v;
}

} // namespace

TEST(Vector, ConvIsACorrelation)
{
    // c[k] = sum a[k + j] * f[j]: a reversed filter turns it into a convolution.
    const std::vector<float> a = {1, 2, 3, 4, 5};
    const std::vector<float> f = {1, 0, -1};
    std::vector<float> c(3);
    conv(a.data(), f.data(), c.data(), 3, 3);
    EXPECT_EQ(c, (std::vector<float>{1 - 3, 2 - 4, 3 - 5}));
}

TEST(Vector, ConvMatchesDirectSumsForOddSizes)
{
    for (std::size_t n : {1u, 7u, 256u, 257u}) {
        for (std::size_t p : {1u, 3u, 97u, 2048u}) {
            const auto a = noise(n + p - 1, unsigned(n * 31 + p));
            const auto f = noise(p, unsigned(p));
            std::vector<float> c(n);
            conv(a.data(), f.data(), c.data(), n, p);
            for (std::size_t k = 0; k < n; ++k) {
                double ref = 0;
                for (std::size_t j = 0; j < p; ++j)
                    ref += double(a[k + j]) * f[j];
                ASSERT_NEAR(c[k], ref, 1e-3) << "n " << n << " p " << p << " k " << k;
            }
        }
    }
}

TEST(Vector, ReductionsAndMaxima)
{
    const std::vector<float> a = {3, -3, 1, -5, 2};
    const std::vector<float> b = {1, 2, 3, 4, 5};
    EXPECT_FLOAT_EQ(dot(a.data(), b.data(), 5), 3 - 6 + 3 - 20 + 10);
    EXPECT_FLOAT_EQ(meanSquare(a.data(), 5), (9 + 9 + 1 + 25 + 4) / 5.0f);
    EXPECT_FLOAT_EQ(rms(a.data(), 2), 3.0f);
    EXPECT_DOUBLE_EQ(sumOfSquares(a.data(), 5), 48.0);
    EXPECT_FLOAT_EQ(maximum(a.data(), 5), 3.0f);
    EXPECT_FLOAT_EQ(maxMagnitude(a.data(), 5), 5.0f);
    EXPECT_EQ(maximumIndex(a.data(), 5), 0u);
    EXPECT_EQ(maximumIndex(b.data(), 5), 4u);
    // Empty inputs are neutral.
    EXPECT_EQ(rms(a.data(), 0), 0.0f);
    EXPECT_EQ(maximum(a.data(), 0), 0.0f);
    EXPECT_EQ(dot(a.data(), b.data(), 0), 0.0f);

    std::vector<float> c(5);
    scale(a.data(), 2.0f, c.data(), 5);
    EXPECT_EQ(c, (std::vector<float>{6, -6, 2, -10, 4}));
    square(a.data(), c.data(), 5);
    EXPECT_EQ(c, (std::vector<float>{9, 9, 1, 25, 4}));
    multiply(a.data(), b.data(), c.data(), 5);
    EXPECT_EQ(c, (std::vector<float>{3, -6, 3, -20, 10}));
}

TEST(FFT, ForwardIsUnscaledWithNegativeExponent)
{
    // Sizes with an odd and an even number of stages, every bin of the small ones.
    for (std::size_t n : {2u, 4u, 8u, 16u, 32u, 64u, 1024u, 2048u}) {
        FFT fft(n);
        std::vector<double> re(n), im(n);
        const auto x = noise(n, unsigned(n));
        const auto y = noise(n, unsigned(n + 1));
        for (std::size_t i = 0; i < n; ++i) {
            re[i] = x[i];
            im[i] = y[i];
        }
        fft.forward(re.data(), im.data());
        for (std::size_t k = 0; k < n; k += n <= 64 ? 1 : n / 16 + 1) {
            std::complex<double> sum;
            for (std::size_t j = 0; j < n; ++j)
                sum += std::complex<double>(x[j], y[j])
                       * std::polar(1.0, -2.0 * std::numbers::pi * double(j * k % n) / double(n));
            ASSERT_NEAR(re[k], sum.real(), 1e-9 * double(n)) << n << " bin " << k;
            ASSERT_NEAR(im[k], sum.imag(), 1e-9 * double(n)) << n << " bin " << k;
        }
    }
}

TEST(FFT, InverseIsUnscaledSoARoundTripGivesNTimesTheInput)
{
    for (std::size_t n : {128u, 256u}) {
        FFT fft(n);
        const auto x = noise(n, 5);
        std::vector<double> re(x.begin(), x.end()), im(n, 0.0);
        fft.forward(re.data(), im.data());
        fft.inverse(re.data(), im.data());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(re[i], double(n) * x[i], 1e-9) << n;
            ASSERT_NEAR(im[i], 0.0, 1e-9) << n;
        }
    }
}

TEST(FFT, RejectsSizesThatAreNotPowersOfTwo)
{
    for (std::size_t n : {0u, 1u, 3u, 12u})
        EXPECT_THROW(FFT{n}, std::invalid_argument) << n;
}
