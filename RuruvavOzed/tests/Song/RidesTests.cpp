/*
 * Follows a list of ride points from storing to gain curves, text and JSON. Storing tidies it into
 * finite points in rising order, one per position, which the binary search for a value relies on.
 * Values are interpolated between points, and curves turn them into one float per sample, worked
 * out in blocks of 128. Malformed points in JSON are refused, not tidied away.
 */
#include "RuruvavOzed/Song/Rides.h"

#include "RuruvavOzed/Song/SongFileError.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "RuruvavOzed/tests/Song/NotANumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RuruvavOzed;

namespace {
const double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(Rides, TidyDropsBadPointsClampsPositionsAndKeepsTheLatestDuplicate)
{
    // -50 moves to 0, the NaN and infinite points go, the later point at 200 wins, and 50 is
    // sorted ahead of it.
    const RidePoints tidy = Rides::tidy({{-50, 1}, {100, NaN}, {200, 2}, {200, 3}, {50, 4}, {300, Inf}});
    EXPECT_EQ(tidy, (RidePoints{{0, 1}, {50, 4}, {200, 3}}));
    EXPECT_TRUE(Rides::tidy({}).empty());
}

TEST(Rides, EveryWayOfStoringAListTidiesIt)
{
    // The NaN point comes after a good one at the same position. It must be dropped before
    // duplicates are settled, or it would win and position 10 would be lost.
    const RidePoints messy{{10, 1}, {-5, 2}, {10, NaN}};
    const RidePoints tidy{{0, 2}, {10, 1}};
    EXPECT_EQ(Rides(messy, messy, messy, messy), Rides(tidy, tidy, tidy, tidy));
    Rides rides;
    rides.set(RideParam::plate, messy);
    EXPECT_EQ(rides.plate, tidy);
    Track track(1, "Gtr");
    track.setRide(RideParam::pan, messy);
    EXPECT_EQ(track.ride(RideParam::pan), tidy);
    const Rides read = Rides::fromJSON(nlohmann::json::parse(R"({"level":[{"sample":10,"db":1},{"sample":-5,"db":2}]})"), "rides");
    EXPECT_EQ(read.level, tidy);
}

TEST(Rides, ValueInterpolatesAndHoldsTheEnds)
{
    const RidePoints points{{0, 0}, {1000, -12}};
    // A quarter of the way from 0 to -12 is -3; beyond the points the nearest end's value holds.
    EXPECT_DOUBLE_EQ(*Rides::value(250, points), -3);
    EXPECT_DOUBLE_EQ(*Rides::value(-10, points), 0);
    EXPECT_DOUBLE_EQ(*Rides::value(5000, points), -12);
    EXPECT_DOUBLE_EQ(*Rides::value(77, RidePoints{{500, 0.25}}), 0.25);
    EXPECT_DOUBLE_EQ(*Rides::value(999999, RidePoints{{500, 0.25}}), 0.25);
    // Without points there is no value, unless a param is named: then its resting value comes
    // back, 0 for pan.
    EXPECT_FALSE(Rides::value(0, {}));
    EXPECT_EQ(Rides::value(0, {}, RideParam::pan), 0);
    // Many points: the binary search lands in the right span.
    RidePoints many;
    for (int i = 0; i < 100; ++i)
        many.push_back({i * 10, static_cast<double>(i)});
    // 555 lies halfway between the points at 550 (55) and 560 (56).
    EXPECT_DOUBLE_EQ(*Rides::value(555, many), 55.5);
}

TEST(Rides, GainCurveIsLinearWithinBlocksAndMeetsPointsAtBoundaries)
{
    const RidePoints level{{0, 0}, {1280, -20}};
    const auto gain = Rides::curve(level, 0, 1280, [](double v) { return Rides::gain(v); });
    ASSERT_EQ(gain.size(), 1280u);
    // Decibels become gain at block boundaries: at 128 the ride is at -20 * 128 / 1280 = -2 dB,
    // about 0.794. Sample 64 is the straight midpoint, about 0.897, not the 0.891 of a true -1 dB.
    const float atNextBlock = Rides::gain(*Rides::value(128, level));
    EXPECT_FLOAT_EQ(atNextBlock, static_cast<float>(std::pow(10.0, -2.0 / 20.0)));
    EXPECT_EQ(gain[0], 1.0f);
    EXPECT_EQ(gain[64], 1.0f + (atNextBlock - 1.0f) * 64.0f / 128.0f);
    EXPECT_EQ(gain[128], atNextBlock);
    // A range that starts inside a block starts at that block's offset.
    const auto tail = Rides::curve(level, 100, 50, [](double v) { return Rides::gain(v); });
    // Sample 28 of the tail crosses into the next block. Exact equality lets curves made in pieces
    // join without a step.
    ASSERT_EQ(tail.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(tail[i], gain[100 + i]) << i;
    EXPECT_TRUE(Rides::curve(level, 0, 0, [](double v) { return static_cast<float>(v); }).empty());
    EXPECT_TRUE(Rides::curve({}, 0, 10, [](double v) { return static_cast<float>(v); }).empty());
}

TEST(Rides, CurvesOfATrack)
{
    Track track(1, "Gtr");
    // Room 1.5 and plate -0.2 come out as 1 and 0. Pan at -1 gives the left side the square root
    // of 2 and the right side nothing.
    track.rides = Rides({{0, 0}}, {{0, -1}}, {{0, 1.5}}, {{0, -0.2}});
    const auto curves = Rides::curves(track, true, 300);
    ASSERT_TRUE(curves.gain && curves.panLeft && curves.panRight && curves.room && curves.plate);
    EXPECT_EQ(curves.gain->size(), 300u);
    EXPECT_EQ((*curves.room)[299], 1.0f);
    EXPECT_EQ((*curves.plate)[0], 0.0f);
    EXPECT_FLOAT_EQ((*curves.panLeft)[10], 1.4142135f);
    EXPECT_EQ((*curves.panRight)[10], 0.0f);

    EXPECT_TRUE(Rides::curves(track, false, 300).isEmpty());
    EXPECT_TRUE(Rides::curves(track, true, 0).isEmpty());
    Track onlyLevel(2, "Bass");
    // A ride without points yields no curve at all, not one filled with its resting value.
    onlyLevel.setRide(RideParam::level, {{0, -6}});
    const auto partial = Rides::curves(onlyLevel, true, 10);
    EXPECT_TRUE(partial.gain);
    EXPECT_FALSE(partial.panLeft || partial.room || partial.plate);
}

TEST(Rides, Describe)
{
    // A beat is 48000 * 60 / 120 = 24000 samples and a bar 96000. Both count from 1, so sample
    // 120000 is bar 2, beat 2, written 2.2.
    const TempoGrid grid{120, 4, 4, 48000};
    EXPECT_EQ(Rides::describe({{96000, -3.5}, {120000, -3.5}}, RideParam::level, grid),
              "\u22123.5 dB at bar 2, \u22123.5 dB at bar 2.2");
    EXPECT_EQ(Rides::describe({{0, -0.3}, {24000, 0.004}}, RideParam::pan, grid), "L 30 at bar 1, centre at bar 1.2");
    EXPECT_EQ(Rides::describe({{0, 0}, {48000, 0.25}}, RideParam::room, grid), "none at bar 1, 25% at bar 1.3");
    EXPECT_EQ(Rides::describe({}, RideParam::plate, grid), "");
}

TEST(Rides, ParamsAndTexts)
{
    EXPECT_EQ(rideParamFromRaw("plate"), RideParam::plate);
    EXPECT_FALSE(rideParamFromRaw("Plate"));
    EXPECT_EQ(title(RideParam::level), "Level");
    EXPECT_EQ(range(RideParam::level), std::make_pair(-24.0, 12.0));
    EXPECT_EQ(engineIndex(RideParam::room), 2);
    EXPECT_EQ(text(RideParam::level, 2.04), "+2 dB");
    EXPECT_EQ(text(RideParam::pan, 0.3), "R 30");
    // Rounding comes before the wording: 0.004 is 0 percent, hence none.
    EXPECT_EQ(text(RideParam::room, 0.004), "none");
}

TEST(Rides, JSONFormKeepsOnlyListsWithPoints)
{
    Rides rides;
    rides.set(RideParam::level, {{48000, -3.5}});
    rides.set(RideParam::room, {{0, 0.25}});
    const auto object = rides.toJSON();
    EXPECT_EQ(object, nlohmann::json::parse(R"({"level":[{"sample":48000,"db":-3.5}],"room":[{"sample":0,"value":0.25}]})"));
    EXPECT_EQ(Rides::fromJSON(object, "rides"), rides);
    EXPECT_THROW(Rides::fromJSON(nlohmann::json::parse(R"({"pan":[{"sample":3}]})"), "rides"), SongFileError);
    EXPECT_THROW(Rides::fromJSON(nlohmann::json::parse(R"({"pan":[{"sample":3,"value":"x"}]})"), "rides"), SongFileError);
    // A level point keeps its number under db, so one stored under value counts as missing.
    EXPECT_THROW(Rides::fromJSON(nlohmann::json::parse(R"({"level":[{"sample":3,"value":1}]})"), "rides"), SongFileError);
}
