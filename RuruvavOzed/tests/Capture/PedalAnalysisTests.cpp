/*
 * Checks the figures derived from a pedal's sweeps and the JSON form of the analysis. Synthetic
 * sweeps with constant curves on a fixed frequency grid make each expected figure simple
 * arithmetic. Lookups without enough sweeps answer an empty optional.
 */
#include "RuruvavOzed/Capture/PedalAnalysis.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;

namespace {

// The gain is added to the played level: flat(-30, 50, 6) has a fundamental of -24 dBFS at each of
// its 50 points.
PedalAnalysis::Sweep flat(double level, std::size_t n, double gainDB = 0)
{
    PedalAnalysis::Sweep s;
    s.levelDBFS = level;
    s.fundamentalDBFS.assign(n, level + gainDB);
    s.thdPercent.assign(n, 3);
    s.secondDB.assign(n, -40);
    s.thirdDB.assign(n, -30);
    return s;
}

PedalAnalysis analysisGrid()
{
    PedalAnalysis a;
    a.pedalID = "my-fuzz";
    a.name = "My Fuzz";
    a.frequencies = PedalDSP::logGrid(40, 12000, 6);
    return a;
}

} // namespace

TEST(PedalAnalysis, Lookups)
{
    PedalAnalysis a = analysisGrid();
    ASSERT_EQ(a.frequencies.size(), 50u);
    // The grid steps by a sixth of an octave from 40 Hz, so the neighbours of 1000 Hz are 905.1
    // and 1015.9 Hz, and the nearer one is chosen.
    EXPECT_NEAR(a.frequencies[a.index(1000)], 1015.9, 0.05);
    EXPECT_EQ(a.index(0), 0u);
    EXPECT_FALSE(a.sweep(-20));
    EXPECT_FALSE(a.voice());
    EXPECT_FALSE(a.quietGainDB());

    a.sweeps = {flat(-30, 50, 6), flat(-12, 50, 2)};
    EXPECT_EQ(a.sweep(-20)->levelDBFS, -12);   // nearer than -30
    EXPECT_EQ(a.sweep(-21)->levelDBFS, -30);   // a tie keeps the earlier
    EXPECT_DOUBLE_EQ(a.squashDB()->input, 18);
    // The output rises from -24 to -10 dBFS, 14 dB for 18 dB more input.
    EXPECT_DOUBLE_EQ(a.squashDB()->output, (-12 + 2) - (-30 + 6));
    // Taken from the quieter sweep; the louder one would give 2.
    EXPECT_DOUBLE_EQ(*a.quietGainDB(), 6);
    EXPECT_DOUBLE_EQ(a.grit()->thirdDB, -30);

    PedalAnalysis one = analysisGrid();
    one.sweeps = {flat(-20, 50)};
    EXPECT_FALSE(one.squashDB());
    // Never 6 dB below the peak: the edges are the grid's ends.
    EXPECT_DOUBLE_EQ(one.voice()->lowHz, 40);
    // The last grid point is about 11494 Hz, as another step would pass 12000, so the test asks
    // the grid for it.
    EXPECT_DOUBLE_EQ(one.voice()->highHz, one.frequencies.back());
    // A peak at the first frequency falling 1 dB a step: 6 dB down after 7 steps.
    for (std::size_t i = 0; i < 50; ++i)
        one.sweeps[0].fundamentalDBFS[i] = -20 - double(i);
    EXPECT_DOUBLE_EQ(one.voice()->peakHz, 40);
    EXPECT_DOUBLE_EQ(one.voice()->lowHz, 40);
    // Index 6 reads -26, exactly 6 dB below the peak of -20, and still belongs to the band; index
    // 7 reads -27 and does not.
    EXPECT_DOUBLE_EQ(one.voice()->highHz, one.frequencies[6]);
}

TEST(PedalAnalysis, JSONKeepsOptionalPartsOut)
{
    PedalAnalysis a = analysisGrid();
    a.sweeps = {flat(-20, 50)};
    a.noise = PedalAnalysis::Noise{-80, {-100, -110, -120}, 0.001, std::nullopt};
    a.findings = {"one"};
    nlohmann::json j = a;
    for (const char* key : {"levelCurve", "truth", "chain", "low"})
        EXPECT_FALSE(j.contains(key)) << key;
    EXPECT_FALSE(j["noise"].contains("signalToNoiseDB"));
    EXPECT_EQ(j.get<PedalAnalysis>(), a);

    a.levelCurve = PedalAnalysis::LevelCurve{{-30, -27, -24}, {-10, -9, -8.5}, 1.5};
    a.low = PedalAnalysis::LowEnd{0.5, 12.5};
    a.chain = PedalAnalysis::Chain{0.1, 0.9999, 0.3, -0.02};
    a.truth = PedalAnalysis::Truth{{63, 80}, {0.5, -0.5}, 0.5, 1.25};
    // The JSON is a copy, so the parts added since need a new encoding.
    j = a;
    EXPECT_EQ(j.get<PedalAnalysis>(), a);

    // Unlike the optional parts, findings must be present.
    j.erase("findings");
    EXPECT_ANY_THROW(j.get<PedalAnalysis>());
}
