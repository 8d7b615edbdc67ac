/*
 * Checks the loudness targets an export can be held to: how they are listed and looked up by name,
 * how their figures are written, and how a measured reading is judged against one.
 */
#include "RuruvavOzed/Export/LoudnessTarget.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

TEST(LoudnessTarget, AllNamedAndTitled) {
    ASSERT_EQ(LoudnessTarget::all().size(), 2u);
    EXPECT_EQ(LoudnessTarget::all()[0].title(), "Spotify  \u221214 LUFS \u00B7 \u22121 dBTP");
    EXPECT_EQ(LoudnessTarget::all()[1].title(), "EBU R 128  \u221223 LUFS \u00B7 \u22121 dBTP");
    ASSERT_TRUE(LoudnessTarget::named("ebu-r128"));
    EXPECT_EQ(LoudnessTarget::named("ebu-r128")->integratedLUFS, -23);
    // Lookup is by exact lower-case id, and an unknown or empty name gives no target.
    EXPECT_FALSE(LoudnessTarget::named("EBU-R128"));
    EXPECT_FALSE(LoudnessTarget::named(""));
}

TEST(LoudnessTarget, NumbersNeverSignAZero) {
    // A value that rounds to zero loses its minus sign, as -0.04 does. Exact halves go to the even
    // digit, so 2.25 gives "2.2" and 14.5 gives "14"; -0.05 is stored slightly beyond the half and
    // gives 0.1.
    const struct {
        double value;
        int digits;
        bool isSigned;
        const char* text;
    } cases[] = {
        {-14, 0, true, "\u221214"}, {-0.04, 1, true, "0.0"},  {-3.2, 1, false, "3.2"}, {-1, 1, true, "\u22121.0"},
        {0, 1, true, "0.0"},        {2.25, 1, true, "2.2"},   {-0.05, 1, true, "\u22120.1"}, {14.5, 0, true, "14"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoudnessTarget::number(c.value, c.digits, c.isSigned), c.text) << c.value;
}

TEST(LoudnessTarget, ChecksAReading) {
    const auto spotify = *LoudnessTarget::named("spotify");
    const auto loud = spotify.check({-12.3, -0.2, "Reference mix.wav", std::nullopt});
    EXPECT_FALSE(loud.pass);
    // -12.3 against -14 is 1.7 over, and -0.2 against a ceiling of -1 is 0.8 over; both reasons
    // are reported, loudness first.
    EXPECT_EQ(loud.reasons, (std::vector<std::string>{"1.7 LU over", "true peak 0.8 dB over the ceiling"}));
    // One LU under still passes, and so does a peak exactly at the ceiling.
    EXPECT_EQ(spotify.check({-15.0, -1.0, "x", std::nullopt}), (LoudnessTarget::Verdict{true, {}}));
    EXPECT_EQ(spotify.check({-16.5, std::nullopt, "x", std::nullopt}).reasons, (std::vector<std::string>{"2.5 LU under"}));
    // Without an integrated value there is nothing to compare, so the reading fails as silent.
    EXPECT_EQ(spotify.check({std::nullopt, std::nullopt, "x", std::nullopt}).reasons, (std::vector<std::string>{"silent"}));
}
