/*
 * Checks the signal maths used for fitting, from the transform up to the measures built on
 * spectra. Expected values come from closed forms where there is one: an impulse, powers of ten,
 * or bins that hold their own index. CrossSpectra is first checked on signals whose relation is
 * known, then serves as the reference for ExplainedShare, which must give the same number whether
 * it is computed at once or summed in parts. Noise comes from fixed seeds, so runs repeat exactly.
 */
#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/ExplainedShare.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace RuruvavOzed;

namespace {

// The length is the next power of two at or above the request, and never below 2, so 0 and 1 both
// give 2. The constructor does not round: 12 is no power of two and 1 is too short, so both throw.
TEST(PedalFFT, LengthAndSize)
{
    struct Case { std::size_t atLeast, length; };
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{3, 4}, Case{4096, 4096}, Case{4097, 8192}})
        EXPECT_EQ(PedalFFT::length(c.atLeast), c.length) << c.atLeast;
    EXPECT_EQ(PedalFFT(1024).log2n(), 10u);
    EXPECT_THROW(PedalFFT(12), std::invalid_argument);
    EXPECT_THROW(PedalFFT(1), std::invalid_argument);
}

TEST(PedalFFT, ForwardPadsOrCutsAndInverseScales)
{
    const PedalFFT fft(8);
    // A unit impulse at 1, zero-padded: bin k is e^(-2πik/8).
    const auto padded = fft.forward(std::vector<double>{0, 1});
    ASSERT_EQ(padded.re.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_NEAR(padded.re[k], std::cos(2 * std::numbers::pi * double(k) / 8), 1e-12) << k;
        EXPECT_NEAR(padded.im[k], -std::sin(2 * std::numbers::pi * double(k) / 8), 1e-12) << k;
    }
    // Values past n are not read: a longer input with a spike at 8 gives the transform of its first 8.
    std::vector<float> longer(12, 0.0f);
    // An impulse at 0 has the flat spectrum 1. If the 100 at index 8 were read and wrapped round
    // to 0, the bins would be 101.
    longer[0] = 1;
    longer[8] = 100;
    const auto cut = fft.forward(std::span<const float>(longer));
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(cut.re[k], 1) << k;
        EXPECT_DOUBLE_EQ(cut.im[k], 0) << k;
    }
    const std::vector<double> x{1, -2, 3, 0.5, 0, 0, 7, -1};
    const auto spectrum = fft.forward(x);
    // The inverse carries the 1/n factor; without it the values would come back 8 times too large.
    const auto back = fft.inverse(spectrum.re, spectrum.im);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(back[i], x[i], 1e-12) << i;
    // The spectrum must have as many bins as the transform's size.
    EXPECT_THROW(fft.inverse({1, 2}, {0, 0}), std::invalid_argument);
}

TEST(PedalDSP, LevelsAndFloors)
{
    struct Case { double x; double db; double dbPower; };
    // Amplitudes use 20 log10 and powers 10 log10, so 100 is 40 dB or 20 dB. Both stop at -240,
    // which zero, negative and NaN inputs also give. 1e-12 reaches the floor as an amplitude but
    // is -120 dB as a power; 1e-24 reaches it as a power too.
    const Case cases[] = {
        {0, -240, -240}, {1e-12, -240, 10 * std::log10(1e-12)}, {-1, -240, -240},
        {1, 0, 0}, {100, 40, 20}, {1e-24, -240, -240},
        {std::numeric_limits<double>::quiet_NaN(), -240, -240},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PedalDSP::db(c.x), c.db) << c.x;
        EXPECT_DOUBLE_EQ(PedalDSP::dbPower(c.x), c.dbPower) << c.x;
    }
    EXPECT_EQ(PedalDSP::rms({}), 0);
    const std::vector<float> pair{3, -3};
    EXPECT_DOUBLE_EQ(PedalDSP::rms(pair), 3);

    std::vector<float> ten(10, 0.1f);
    ten[6] = 1;
    struct Window { std::ptrdiff_t window, hop; std::size_t count; };
    // Only whole windows count: a window of 4 with hop 3 fits ten samples at 0, 3 and 6. A window
    // longer than the input, or a zero window or hop, gives an empty result.
    for (const Window w : {Window{4, 3, 3}, Window{0, 3, 0}, Window{4, 0, 0}, Window{11, 1, 0}, Window{10, 5, 1}})
        EXPECT_EQ(PedalDSP::levels(ten, w.window, w.hop).size(), w.count) << w.window << "/" << w.hop;
    const auto l = PedalDSP::levels(ten, 4, 3);
    // The first window holds four samples of 0.1, and 20 log10(0.1) is -20. The tolerance allows
    // for 0.1 not being exact as a float.
    EXPECT_NEAR(l[0], -20, 1e-5);
    EXPECT_NEAR(l[2], 10 * std::log10((1 + 3 * 0.01) / 4), 1e-5);   // the window at 6 holds the 1
}

TEST(PedalDSP, Statistics)
{
    // A percentile is one of the values, not a blend: the middle of 1 to 4 gives 3, where median
    // averages 2 and 3 to 2.5. Input need not be sorted, fractions outside 0 to 1 are clamped to
    // the ends, and an empty list gives 0.
    EXPECT_EQ(PedalDSP::percentile({1, 2, 3, 4}, 0.5), 3);
    EXPECT_EQ(PedalDSP::percentile({4, 1, 3, 2}, -1), 1);
    EXPECT_EQ(PedalDSP::percentile({4, 1, 3, 2}, 2), 4);
    EXPECT_EQ(PedalDSP::percentile({}, 0.5), 0);
    EXPECT_EQ(PedalDSP::median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(PedalDSP::median({5, 1, 3}), 3);
    EXPECT_EQ(PedalDSP::median({}), 0);
}

TEST(PedalDSP, GridAndInterpolation)
{
    // Three points per octave means a ratio of 2^(1/3), about 1.26. The 30th point is 20 *
    // 2^(29/3), about 16255; the next would be 20480, past the upper limit, so the grid ends short
    // of 20000 and does not add it.
    const auto grid = PedalDSP::logGrid(20, 20000, 3);
    ASSERT_EQ(grid.size(), 30u);
    EXPECT_EQ(grid[0], 20);
    EXPECT_NEAR(grid[1], 25.198, 1e-3);
    EXPECT_NEAR(grid[2], 31.748, 1e-3);
    EXPECT_NEAR(grid[29], 16255.0, 1);
    EXPECT_EQ(PedalDSP::logGrid(100, 100, 6), std::vector<double>{100});

    // Outside the range the end values hold, so 9 gives the last y. Between points it is linear: 3
    // lies halfway from 20 to 0, hence 10. Lists of unequal length, or empty ones, give 0.
    const std::vector<double> xs{1, 2, 4}, ys{10, 20, 0};
    struct Case { double x, y; };
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{1.5, 15}, Case{2, 20}, Case{3, 10}, Case{4, 0}, Case{9, 0}})
        EXPECT_DOUBLE_EQ(PedalDSP::interpolate(xs, ys, c.x), c.y) << c.x;
    EXPECT_EQ(PedalDSP::interpolate(xs, std::vector<double>{1, 2}, 1.5), 0);
    EXPECT_EQ(PedalDSP::interpolate({}, {}, 1.5), 0);
}

TEST(PedalDSP, BandSmoothing)
{
    // 10 Hz bins holding their own index as power: a band's mean is the mean of its indices.
    std::vector<double> power(200);
    for (std::size_t i = 0; i < power.size(); ++i)
        power[i] = double(i);
    const std::vector<double> at{1000, 12, 1985, 5000};
    // A third-octave band reaches a sixth of an octave to each side, a factor of about 1.122.
    // Around 1000 Hz that is 890.9 to 1122.5 Hz, hence bins 90 to 112; around 12 Hz it is 10.7 to
    // 13.5 Hz, which falls between bins 1 and 2.
    const auto s = PedalDSP::smooth(power, 10, at, 1.0 / 3);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_DOUBLE_EQ(s[0], (90 + 112) / 2.0);      // bins 90 … 112
    EXPECT_DOUBLE_EQ(s[1], 1);                     // no bin inside: the nearest, bin 1
    EXPECT_DOUBLE_EQ(s[2], (177 + 199) / 2.0);     // cut at the last bin
    EXPECT_DOUBLE_EQ(s[3], 199);                   // past the end: the nearest is the last bin
    EXPECT_TRUE(PedalDSP::smooth(power, 10, {}, 1).empty());
}

TEST(CrossSpectra, FramesGainAndLinearShare)
{
    constexpr std::size_t n = 256;
    const int rate = 48000;
    std::vector<float> dry(16 * n);
    uint32_t state = 1;
    for (auto& x : dry) {
        // Unsigned arithmetic wraps by definition. Read as signed and divided by 2^31, the state
        // becomes noise between -1 and 1.
        state = state * 1664525u + 1013904223u;
        x = float(int32_t(state) / 2147483648.0);
    }
    std::vector<float> half(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i)
        half[i] = 0.5f * dry[i];

    struct Case { std::size_t length; int frames; };
    // Frames overlap by half, so two lengths hold three. The returned signal is longer than the
    // dry slice here, and the shorter one sets the count.
    for (const Case c : {Case{n - 1, 0}, Case{n, 1}, Case{2 * n, 3}}) {
        const CrossSpectra s(std::span<const float>(dry).first(c.length), half, rate, n);
        EXPECT_EQ(s.frames, c.frames) << c.length;
        EXPECT_EQ(s.xx.size(), n / 2 + 1);
    }
    // Too short for a frame: the gain keeps its n/2 + 1 bins, filled with zeros, and no division
    // by an empty sum turns up as NaN.
    const CrossSpectra shortOnes(std::span<const float>(dry).first(10), half, rate, n);
    EXPECT_EQ(shortOnes.gain(), std::vector<double>(n / 2 + 1, 0.0));
    EXPECT_EQ(shortOnes.explained(), 0);

    const CrossSpectra s(std::span<const float>(dry).first(2 * n), half, rate, n);
    EXPECT_EQ(s.frames, 3);
    EXPECT_DOUBLE_EQ(s.binHz(), 48000.0 / 256);
    for (double g : s.gain())
        EXPECT_NEAR(g, 0.5, 1e-6);
    EXPECT_NEAR(s.explained(), 1, 1e-9);
    // Rounding must not push the share above 1, which the tolerance in the line before would let
    // through.
    EXPECT_LE(s.explained(), 1);

    // A returned signal with no linear relation to the dry one: little of it is explained.
    std::vector<float> other(dry.rbegin(), dry.rend());
    EXPECT_LT(CrossSpectra(dry, other, rate, n).explained(), 0.2);
}

TEST(ExplainedShare, AgreesWithCrossSpectraWholeAndInParts)
{
    constexpr std::size_t n = 64;
    std::vector<float> x(40 * n), y(x.size());
    uint32_t state = 7;
    float smooth = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        x[i] = float(int32_t(state) / 2147483648.0);
        // A one-pole low-pass that carries its state from sample to sample. The tanh below bends
        // its output, which keeps the expected share away from the trivial 0 and 1.
        smooth += 0.3f * (x[i] - smooth);
        y[i] = std::tanh(3 * smooth) + 0.1f * x[i]; // partly linear, partly not
    }
    // Lengths giving no frame, one frame, an odd and an even number of frames.
    for (const std::size_t length : {n - 1, n, 5 * n / 2, 3 * n, x.size()}) {
        const std::span<const float> xs = std::span<const float>(x).first(length);
        const std::span<const float> ys = std::span<const float>(y).first(length);
        const double expected = CrossSpectra(xs, ys, 48000, n).explained();
        ExplainedShare share(ys, n);
        EXPECT_NEAR(share.share(xs), expected, 1e-12) << length;
        // Split anywhere, each part summed from its own slice of x.
        for (std::size_t split = 0; split <= share.frames(); split += std::max<std::size_t>(1, share.frames() / 5)) {
            ExplainedShare::Part parts[2] = {share.part(), share.part()};
            share.sum(parts[0], xs, 0, split);
            // The slice starts at the first sample of frame split, while the frame numbers stay
            // those of the whole signal, since they also select the frames of y. At split 15, x
            // begins at sample 15 * hop(). Passing the full x here would pair frames of x and y
            // from different times.
            share.sum(parts[1], xs.subspan(split * share.hop()), split, share.frames());
            const ExplainedShare::Part* both[] = {&parts[0], &parts[1]};
            EXPECT_NEAR(share.share(both), expected, 1e-12) << length << " split at " << split;
        }
    }
}

} // namespace
