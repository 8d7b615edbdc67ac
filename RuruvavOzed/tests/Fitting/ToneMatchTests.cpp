// Profiles shaped by targets: the minimum-phase tone filter and the levels of matched and voiced
// profiles.
#include "RuruvavOzed/Fitting/PedalFitter.h"

#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "SyntheticGuitar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace RuruvavOzed;

namespace {

constexpr int toneRate = 48000;

// The filter's gain in dB at a frequency.
double response(const std::vector<float>& taps, double hz)
{
    // Sums the taps' Fourier series at this one frequency, so a reading need not fall on an FFT
    // bin; a lone tap of 1 reads 0 dB.
    std::complex<double> sum;
    for (size_t k = 0; k < taps.size(); ++k)
        sum += double(taps[k]) * std::polar(1.0, -2 * std::numbers::pi * hz * double(k) / toneRate);
    return 20 * std::log10(std::abs(sum));
}

// The 95th percentile of levels taken with 960 and 480 samples, 20 and 10 ms, so the loud passages
// set the figure and pauses hardly move it.
double loud(std::span<const float> x)
{
    return PedalDSP::percentile(PedalDSP::levels(x, toneRate / 50, toneRate / 100), 0.95);
}

} // namespace

TEST(MinimumPhase, AFlatCurveIsAnImpulse)
{
    const double f[] = {1}, g[] = {0};
    const auto taps = PedalFitter::minimumPhase(f, g, toneRate, 1024);
    ASSERT_EQ(taps.size(), 1024u);
    double energy = 0;
    for (float t : taps)
        energy += double(t) * t;
    // A flat 0 dB curve needs no filtering, and minimum phase puts the energy as early as it can
    // go: nearly all of it in the first tap.
    EXPECT_GT(double(taps[0]) * taps[0] / energy, 0.99);
    EXPECT_TRUE(PedalFitter::minimumPhase(f, g, toneRate, 0).empty());
}

TEST(MinimumPhase, FollowsTheCurveAndFallsBelowItsFirstPoint)
{
    const double f[] = {1000, 4000}, g[] = {0, -12};
    const auto taps = PedalFitter::minimumPhase(f, g, toneRate, 8192);
    // Gains run straight in dB over octaves: 2000 Hz is midway between 1000 and 4000, hence -6.
    // Above the last point the gain holds; below the first it falls 12 dB an octave, so 500 Hz
    // reads -12 and 250 Hz -24.
    const struct {
        double hz, db;
    } cases[] = {{1000, 0}, {2000, -6}, {4000, -12}, {8000, -12}, {500, -12}, {250, -24}};
    for (const auto& c : cases)
        EXPECT_NEAR(response(taps, c.hz), c.db, 0.5) << c.hz;
    // Far below the first point the fall stops at -80 dB.
    EXPECT_NEAR(response(taps, 3), -80, 3);

    // Gains for fewer points than frequencies are ignored: flat above the first frequency.
    const double few[] = {-20};
    const auto flat = PedalFitter::minimumPhase(f, few, toneRate, 8192);
    EXPECT_NEAR(response(flat, 3000), 0, 0.3);

    // The last quarter fades out.
    const auto short1024 = PedalFitter::minimumPhase(f, g, toneRate, 1024);
    EXPECT_NEAR(short1024[1023], 0.0f, 1e-6);
}

TEST(ToneMatch, MatchedAndVoicedProfilesPlayAtTheAskedLoudness)
{
    auto dry = OxbaneTestSupport::syntheticGuitar(CapturePassage::shortPassage(), toneRate);
    dry.resize(size_t(20 * toneRate));
    PedalFitter::Voicing v;
    v.id = "voiced";
    v.name = "Voiced";
    v.highPass = 80;
    v.lowPass = 6000;
    v.driveDB = 20;
    v.tone = {{100, -6}, {800, 2}, {5000, -10}};
    const auto p = PedalFitter::voiced(v, dry, -14);
    EXPECT_EQ(p.post.size(), 1024u);
    EXPECT_EQ(p.wetLevelDBFS, -14);
    PedalModel model(toneRate);
    model.set(p, {}, true);
    EXPECT_NEAR(loud(model.render(dry)), -14, 0.1);

    const double bands[] = {100, 400, 1600, 6400};
    const double target[] = {-30, -20, -25, -40};
    const auto matched = PedalFitter::toneMatch(p, dry, toneRate, bands, target, -18);
    EXPECT_FALSE(matched.fit);
    EXPECT_EQ(matched.postDelay, 0);
    EXPECT_EQ(matched.driveDB, p.driveDB);
    // The same model is loaded again, so the reading would be off if the earlier profile's -14
    // level stayed in force.
    model.set(matched, {}, true);
    EXPECT_NEAR(loud(model.render(dry)), -18, 0.1);
}

TEST(ToneMatch, TheFilterShapesOnlyDifferencesBetweenBandsWithinItsLimits)
{
    // Steady noise: every block is loud, so the current levels are those of the whole curve output.
    std::vector<float> dry(size_t(2 * toneRate));
    uint32_t seed = 7;
    for (auto& x : dry) {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed scale to 0 up to 1, which gives samples from -0.1 to 0.1;
        // the fixed seed repeats them on every run.
        x = 0.2f * (float(seed >> 8) / float(1 << 24) - 0.5f);
    }
    const auto base = PedalFitter::profile({0, 0, 2, 0, 1, 0.3}, "base", "Base", toneRate);
    PedalModel model(toneRate);
    model.set(base, {}, false);
    auto y = model.curve(dry);
    // Keeps whole blocks of 4096 and drops one more when the length already divides evenly, so
    // some of the tail is cut either way: 96000 samples would become 23 blocks, 94208.
    y.resize(y.size() / 4096 * 4096 - (y.size() % 4096 == 0 ? 4096 : 0));
    const std::vector<double> bands = {125, 500, 2000, 8000};
    const CrossSpectra power(y, y, toneRate, 4096);
    auto current = PedalDSP::smooth(power.xx, power.binHz(), bands, 1.0 / 3.0);
    for (auto& c : current)
        c = PedalDSP::dbPower(c);

    // The gain expected is the offset less the median offset, limited to +30 and -40 dB. In the
    // first case the median is 7 and nothing remains; in the second it is 0, so 50 becomes 30 and
    // -60 becomes -40.
    const struct {
        const char* name;
        std::vector<double> offset, gain;
    } cases[] = {
        {"the same offset in every band", {7, 7, 7, 7}, {0, 0, 0, 0}},
        {"differences beyond +30 and -40 dB from the median", {0, 50, 0, -60}, {0, 30, 0, -40}},
    };
    for (const auto& c : cases) {
        std::vector<double> target(bands.size());
        for (size_t i = 0; i < bands.size(); ++i)
            target[i] = current[i] + c.offset[i];
        const auto matched = PedalFitter::toneMatch(base, dry, toneRate, bands, target, -18);
        for (size_t i = 0; i < bands.size(); ++i)
            EXPECT_NEAR(response(matched.post, bands[i]), c.gain[i], 1.0) << c.name << " at " << bands[i] << " Hz";
    }
}
