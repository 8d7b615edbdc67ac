/*
 * Checks the conversion between beats and sample positions in both directions, and the stereo
 * gains for a pan position. A beat starts on a whole sample, rounded from its exact place, and the
 * index lookup has to follow those rounded starts.
 */
#include "TrackerEngine/engine/te_beat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A beat lasts rate·60/bpm·4/denominator samples. At 44.1 kHz and 130 bpm that is 20353.85, so
// beat 1 starts at 20354 and beat 3, at 61061.54, at 61062.
TEST(BeatStart, WorkedValues) {
    struct Case {
        int64_t beat;
        int32_t denominator;
        double rate, bpm;
        int64_t start;
    } cases[] = {
        {1, 4, 48000, 120, 24000},   {4, 4, 48000, 120, 96000},   {1, 8, 48000, 120, 12000},
        {1, 4, 44100, 130, 20354},   {2, 4, 44100, 130, 40708},   {3, 4, 44100, 130, 61062},
        {-1, 4, 48000, 120, -24000}, {0, 4, 44100, 130, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(te_beat_start(c.beat, c.denominator, c.rate, c.bpm), c.start) << c.beat << " @ " << c.bpm;
}

// Positions before zero give beat 0, not a negative beat, down to the smallest 64-bit value.
TEST(BeatIndex, WorkedValuesAndNonPositivePositions) {
    struct Case {
        int64_t position, beat;
    } cases[] = {{20353, 0}, {20354, 1}, {40707, 1}, {40708, 2}, {0, 0}, {-1, 0}, {INT64_MIN, 0}};
    for (const Case& c : cases) EXPECT_EQ(te_beat_index_at(c.position, 4, 44100, 130), c.beat) << c.position;
}

// Rounded beat starts and the index must agree exactly at every boundary, on awkward grids too.
TEST(BeatIndex, AgreesWithBeatStartAtEveryBoundary) {
    struct Grid {
        int32_t denominator;
        double rate, bpm;
    } grids[] = {{4, 44100, 130}, {8, 48000, 97.3}, {4, 96000, 299.9}, {8, 22050, 40}, {4, 44100, 133.33}};
    for (const Grid& g : grids)
        for (int64_t k = 0; k < 20000; ++k) {
            const int64_t start = te_beat_start(k, g.denominator, g.rate, g.bpm);
            // Plain division would fail where a start was rounded down: at 130 bpm beat 4 lies at
            // 81415.38 and starts at 81415, which divided by 20353.85 is just under 4 and would
            // give beat 3.
            ASSERT_EQ(te_beat_index_at(start, g.denominator, g.rate, g.bpm), k) << g.bpm << " beat " << k;
            if (k >= 1) {
                ASSERT_EQ(te_beat_index_at(start - 1, g.denominator, g.rate, g.bpm), k - 1);
            }
        }
}

TEST(BeatIndex, NonsenseGridsReturnWithoutLooping) {
    EXPECT_EQ(te_beat_index_at(1000, 4, 48000, 0), 0);
    EXPECT_EQ(te_beat_index_at(1000, 0, 48000, 120), 0);
    EXPECT_EQ(te_beat_index_at(1000, 4, 0, 120), 0);
    // So far out only the sign is checked; the two calls after it need only return.
    EXPECT_GE(te_beat_index_at(INT64_MAX, 4, 48000, 300), 0);
    (void)te_beat_start(INT64_MAX, 4, 48000, 120);
    (void)te_beat_start(5, 4, 48000, std::numeric_limits<double>::quiet_NaN());
}

// The gains are √2·cos and √2·sin of (pan + 1)·π/4, so their squares add up to 2. Pans beyond ±1
// act as ±1.
TEST(PanGains, ConstantPowerLaw) {
    struct Case {
        float pan, left, right;
    } cases[] = {
        {-1, 1.4142135f, 0},          {-0.5f, 1.3065630f, 0.5411961f}, {0, 1, 1},
        {0.25f, 0.7856950f, 1.1758755f}, {0.5f, 0.5411961f, 1.3065630f}, {1, 0, 1.4142135f},
        {-7, 1.4142135f, 0},          {3, 0, 1.4142135f},
    };
    for (const Case& c : cases) {
        // No gain can be −9, so an output left unwritten fails the check.
        float l = -9, r = -9;
        te_pan_gains(&l, &r, c.pan);
        EXPECT_NEAR(l, c.left, 1e-6) << c.pan;
        EXPECT_NEAR(r, c.right, 1e-6) << c.pan;
    }
    float l, r;
    te_pan_gains(&l, &r, 0);
    EXPECT_EQ(l, 1.0f);   // exactly unity, not a rounded product
    EXPECT_EQ(r, 1.0f);
    // A rounded cosine of π/2 is not quite zero, so the far side must be exactly silent by more
    // than the formula.
    te_pan_gains(&l, &r, 1);
    EXPECT_EQ(l, 0.0f);
    te_pan_gains(&l, &r, -1);
    EXPECT_EQ(r, 0.0f);
}
