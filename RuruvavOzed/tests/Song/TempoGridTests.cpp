/*
 * Pins how a tempo grid turns sample positions into bars and beats and back. barIndex counts from
 * zero while barBeat counts from one, and positions before zero fold into the first beat. Looking
 * up a bar's start must give that bar again, even where a beat is not a whole number of samples.
 */
#include "RuruvavOzed/Song/TempoGrid.h"

#include <gtest/gtest.h>

using RuruvavOzed::TempoGrid;

TEST(TempoGrid, WorkedValuesAt120In44) {
    const TempoGrid grid{120, 4, 4, 48000};
    // A beat is 48000 * 60 / 120 = 24000 samples and a bar 96000, so 100000 below lies 4000
    // samples into the second bar.
    EXPECT_EQ(grid.barStart(2), 192000);
    EXPECT_EQ(grid.barBeat(100000), (TempoGrid::BarBeat{2, 1}));
    EXPECT_EQ(grid.barBeat(95999), (TempoGrid::BarBeat{1, 4}));
    EXPECT_EQ(grid.barBeat(96000), (TempoGrid::BarBeat{2, 1}));
    EXPECT_EQ(grid.barIndex(95999), 0);
    EXPECT_EQ(grid.barIndex(96000), 1);
    EXPECT_EQ(grid.snapToBar(48000), 0);        // exactly half-way: the earlier bar
    EXPECT_EQ(grid.snapToBar(48001), 96000);
    EXPECT_EQ(grid.floorToBar(191999), 96000);
    EXPECT_EQ(grid.beatStart(3), 72000);
}

TEST(TempoGrid, SixEightCountsEighthNotes) {
    const TempoGrid grid{120, 6, 8, 48000};
    // The tempo counts quarter notes: an eighth is half of 24000 samples, and six of them make a
    // bar.
    EXPECT_EQ(grid.beatStart(1), 12000);
    EXPECT_EQ(grid.barStart(1), 72000);
    EXPECT_EQ(grid.barBeat(71999), (TempoGrid::BarBeat{1, 6}));
}

TEST(TempoGrid, PositionsAtOrBeforeZeroAreTheFirstBeat) {
    const TempoGrid grid{130, 4, 4, 44100};
    for (int64_t position : {int64_t(0), int64_t(-1), int64_t(-1000000)}) {
        EXPECT_EQ(grid.barIndex(position), 0);
        EXPECT_EQ(grid.beatIndex(position), 0);
        EXPECT_EQ(grid.barBeat(position), (TempoGrid::BarBeat{1, 1}));
        EXPECT_EQ(grid.floorToBar(position), 0);
        EXPECT_EQ(grid.snapToBar(position), 0);
    }
}

TEST(TempoGrid, FractionalBeatsStayOnTheEngineGrid) {
    const TempoGrid grid{130, 4, 4, 44100};
    EXPECT_EQ(grid.beatStart(1), 20354);
    EXPECT_EQ(grid.beatStart(2), 40708);
    // A beat lasts about 20353.85 samples here; adding up beats rounded to 20354 would put bar 499
    // about 307 samples late.
    for (int64_t bar = 0; bar < 500; ++bar) {
        const int64_t start = grid.barStart(bar);
        ASSERT_EQ(start, grid.beatStart(bar * 4));
        ASSERT_EQ(grid.barIndex(start), bar);
        ASSERT_EQ(grid.floorToBar(start), start);
        ASSERT_EQ(grid.snapToBar(start), start);
        if (bar > 0) {
            // The zero-based index of this bar is the one-based number of the bar before it.
            ASSERT_EQ(grid.barBeat(start - 1), (TempoGrid::BarBeat{bar, 4}));
            const int64_t next = grid.barStart(bar + 1);
            const int64_t half = start + (next - start) / 2;
            // With an odd bar length the exact middle is not a sample; test around it.
            ASSERT_EQ(grid.snapToBar(half), (next - half < half - start) ? next : start);
            // In a bar of 81415 samples, half is 40707 after start and 40708 before next; one
            // sample on, next is nearer.
            ASSERT_EQ(grid.snapToBar(half + 1), next);
        }
    }
}

TEST(TempoGrid, EqualityIsMemberwise) {
    EXPECT_EQ((TempoGrid{120, 4, 4, 48000}), (TempoGrid{120, 4, 4, 48000}));
    EXPECT_NE((TempoGrid{120, 4, 4, 48000}), (TempoGrid{120, 4, 4, 44100}));
}

TEST(TempoGrid, InvalidGridsDoNotCrash) {
    const TempoGrid zero{120, 0, 0, 48000};
    EXPECT_GE(zero.barIndex(100000), 0);
    EXPECT_GE(zero.snapToBar(100000), 0);
}
