/*
 * Checks the gain and harmonics measured from a sweep and its recording, using recordings whose
 * answer is known beforehand: scaled copies, a clipped copy and silence. Gain is a ratio of
 * recorded to played, so a copy at half level must read 0.5 across the grid. A harmonic beyond the
 * band limit has an empty entry, which must be checked before it is read.
 */
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Capture/SweepResponse.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

namespace {

// The generated sweeps and measure() share this length, since the analysis is told how long the
// sweep lasted.
constexpr double sweepSeconds = 4;

SweepResponse measure(const std::vector<float>& played, const std::vector<float>& recorded, int rate,
                      const std::vector<double>& grid)
{
    return CaptureAnalyzer::sweepResponse(played, recorded, rate, sweepSeconds, 20, 20000, grid);
}

} // namespace

TEST(SweepResponse, GainOfScaledCopies)
{
    const int rate = 48000;
    const auto played = CaptureSignals::sweep(20, 20000, -20, sweepSeconds, rate);
    const auto grid = PedalDSP::logGrid(40, 12000, 6);
    for (float scale : {1.0f, 0.5f}) {
        std::vector<float> recorded(played);
        for (float& x : recorded)
            x *= scale;
        const auto r = measure(played, recorded, rate, grid);
        ASSERT_EQ(r.gain.size(), grid.size());
        // Index 0 holds the second harmonic, so six entries reach up to the seventh.
        ASSERT_EQ(r.harmonics.size(), 6u);
        EXPECT_EQ(r.frequencies, grid);
        for (std::size_t i = 0; i < grid.size(); ++i) {
            // The tolerance scales with the level: at 0.5 the gain may be off by 0.01.
            EXPECT_NEAR(r.gain[i], scale, 0.02 * scale) << grid[i];
            for (const auto& order : r.harmonics) {
                if (order[i]) {
                    EXPECT_LT(*order[i], 0.01 * scale) << grid[i];
                }
            }
        }
    }
}

TEST(SweepResponse, HarmonicsOfAClipperAndTheBandLimit)
{
    const int rate = 48000;
    const auto played = CaptureSignals::sweep(20, 20000, -6, sweepSeconds, rate);
    std::vector<float> recorded(played);
    // tanh is an odd function, bending both halves of the wave alike, so it adds odd harmonics and
    // no even ones.
    for (float& x : recorded)
        x = std::tanh(4 * x);
    const std::vector<double> grid{200, 1000, 10000};
    const auto r = measure(played, recorded, rate, grid);
    // A symmetric clipper: the third harmonic is strong, the second is not.
    EXPECT_GT(*r.harmonics[1][0], 0.05 * r.gain[0]);
    EXPECT_LT(*r.harmonics[0][0], 0.2 * *r.harmonics[1][0]);
    // 10 kHz: every harmonic lies above 0.9 × 20 kHz.
    for (const auto& order : r.harmonics)
        EXPECT_FALSE(order[2]);
}

TEST(SweepResponse, TopFrequencyFollowsTheRate)
{
    // At 44100 Hz the sweep ends at 19845 Hz: 8930 Hz × 2 lies beyond 0.9 × 19845 = 17860.5 Hz.
    const int rate = 44100;
    const auto played = CaptureSignals::sweep(20, 20000, -20, sweepSeconds, rate);
    const auto r = measure(played, played, rate, {8900, 8940});
    // Twice 8900 is 17800 Hz, just inside the limit, while twice 8940 is 17880 Hz, just past it.
    EXPECT_TRUE(r.harmonics[0][0]);
    EXPECT_FALSE(r.harmonics[0][1]);
    EXPECT_NEAR(r.gain[0], 1, 0.02);
}

TEST(SweepResponse, SilentSweepMeasuresZeroNotNaN)
{
    // With nothing played, a plain ratio of recorded to played would be 0 / 0, which is NaN.
    const std::vector<float> silence(48000, 0.0f);
    const auto r = measure(silence, silence, 48000, {100, 1000});
    EXPECT_EQ(r.gain, (std::vector<double>{0, 0}));
    for (const auto& order : r.harmonics) {
        for (const auto& h : order) {
            if (h) {
                // NaN equals nothing, not even itself, so this comparison would catch it as well.
                EXPECT_EQ(*h, 0);
            }
        }
    }
}
