/*
 * Checks how a recording is lined up with what was played: the loop's delay measured from
 * returning impulses, the shift that cuts or pads by an offset, and the lag of a delayed copy of
 * noise. The signals are synthetic, with known delays, so the results can be compared exactly.
 * Where the evidence is too weak, the aligner has to give no value, and several cases are there to
 * hold it to that.
 */
#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

namespace {

constexpr int alignRate = 48000;

// The loop-back signal as it returns: impulse k comes back `lags[k]` samples late at `level`,
// or not at all when its lag is missing.
std::vector<float> returned(const std::vector<std::optional<int64_t>>& lags, float level = 0.5f)
{
    // Ten seconds of silence hold the impulses with their lags added. A lag may be negative, which
    // puts the return before its impulse.
    std::vector<float> x(std::size_t(10 * alignRate), 0.0f);
    const auto positions = CaptureSignals::impulsePositions(alignRate);
    for (std::size_t k = 0; k < positions.size() && k < lags.size(); ++k)
        if (lags[k])
            x[std::size_t(positions[k] + *lags[k])] = level;
    return x;
}

std::vector<std::optional<int64_t>> all(int64_t lag) { return std::vector<std::optional<int64_t>>(10, lag); }

TEST(CaptureAligner, LoopLatencyFromTheImpulses)
{
    const auto none = std::nullopt;
    struct Case {
        const char* what;
        std::vector<std::optional<int64_t>> lags;
        std::optional<int64_t> samples;
        std::size_t heard;
    };
    // The first impulse is not counted, so ten returns give nine heard, and its lag of 0 in the
    // spread cases does no harm. At least three must be heard, and they may differ by 2 samples at
    // most: 99 to 101 gives 100, but 98 to 101 gives nothing. The answer is the middle of the
    // sorted lags, so 100, 102, 101 gives 101. The lags heard are kept even when no answer is
    // given.
    const Case cases[] = {
        {"all late by 100", all(100), 100, 9},
        {"one missing", {100, 100, 100, none, 100, 100, 100, 100, 100, 100}, 100, 8},
        {"seven missing", {100, 100, 100, none, none, none, none, none, none, none}, std::nullopt, 2},
        {"spread of two", {0, 99, 100, 101, 100, none, none, none, none, none}, 100, 4},
        {"spread of three", {0, 98, 100, 101, none, none, none, none, none, none}, std::nullopt, 3},
        {"upper middle", {0, 100, 102, 101, none, none, none, none, none, none}, 101, 3},
        {"only the first three", {100, 100, 100, none, none, none, none, none, none, none}, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto latency = CaptureAligner::loopLatency(returned(c.lags), alignRate, 0, 16384);
        EXPECT_EQ(latency.samples, c.samples);
        EXPECT_EQ(latency.perImpulse.size(), c.heard);
        EXPECT_EQ(latency.peak, 0.5f);
    }
    const auto full = CaptureAligner::loopLatency(returned(all(100)), alignRate, 0, 16384);
    EXPECT_EQ(full.perImpulse, std::vector<int64_t>(9, 100));
}

TEST(CaptureAligner, LoudClicksAndQuietReturns)
{
    auto clicked = returned(all(100), 0.4f);
    // One click raises the peak to 0.9, and returns at 0.4, 44% of it, no longer count as heard.
    // The result is no latency, where a wrong one would shift the whole recording.
    clicked[1000] = 0.9f;
    const auto loud = CaptureAligner::loopLatency(clicked, alignRate, 0, 16384);
    EXPECT_EQ(loud.samples, std::nullopt);
    EXPECT_TRUE(loud.perImpulse.empty());

    const auto quiet = CaptureAligner::loopLatency(returned(all(100), 0.003f), alignRate, 0, 16384);
    // Returns at 0.003 are too quiet to use, though their peak is still reported; 0.0031 is just
    // enough.
    EXPECT_EQ(quiet, (CaptureLatency{std::nullopt, {}, 0.003f}));
    EXPECT_EQ(CaptureAligner::loopLatency(returned(all(100), 0.0031f), alignRate, 0, 16384).samples, 100);
    EXPECT_EQ(CaptureAligner::loopLatency({}, alignRate, 0, 16384), CaptureLatency{});
}

TEST(CaptureAligner, SearchRangeBoundsTheWindows)
{
    struct Case { int64_t lag, low, high; std::optional<int64_t> samples; };
    // Both ends of the range belong to the search: 16384 is found and 16385 is not. A caller that
    // expects early returns has to pass a negative low end.
    const Case cases[] = {
        {0, -64, 64, 0},          // an aligned return
        {-1, -64, 64, -1},        // one sample early
        {-1, 0, 16384, std::nullopt}, // an early return lies outside a search from 0
        {16384, 0, 16384, 16384}, // the far end of the window is included
        {16385, 0, 16384, std::nullopt},
        {65, -64, 64, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lag);
        EXPECT_EQ(CaptureAligner::loopLatency(returned(all(c.lag)), alignRate, c.low, c.high).samples, c.samples);
    }
}

TEST(CaptureAligner, ShiftCutsAndPads)
{
    const std::vector<float> x{1, 2, 3, 4, 5};
    struct Case { int64_t offset, length; std::vector<float> expected; };
    // Output i is input i + offset, or 0 where the input has no such sample: offset 2 starts at
    // the 3, and offset -2 puts two zeros in front. The result has the length asked for, and a
    // negative length counts as zero.
    const Case cases[] = {
        {2, 5, {3, 4, 5, 0, 0}},
        {-2, 5, {0, 0, 1, 2, 3}},
        {7, 5, {0, 0, 0, 0, 0}},
        {-7, 5, {0, 0, 0, 0, 0}},
        {0, 0, {}},
        {0, -1, {}},
        {1, 2, {2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureAligner::shift(x, c.offset, c.length), c.expected) << c.offset << " " << c.length;
}

TEST(CaptureAligner, LagOfADelayedCopy)
{
    const auto played = CaptureSignals::noise(false, -20, 0.2, alignRate, 3);
    // An offset of -7 delays the copy by 7 samples, and the extra 100 leave room for its end.
    const auto recorded = CaptureAligner::shift(played, -7, int64_t(played.size()) + 100);
    // The limit itself is not searched: 8 still finds a lag of 7, but 7 doesn't.
    EXPECT_EQ(CaptureAligner::lag(played, recorded, 100), 7);
    EXPECT_EQ(CaptureAligner::lag(played, recorded, 8), 7);
    // With the true delay out of reach an earlier lag is the best there is.
    const auto early = CaptureAligner::lag(played, recorded, 7);
    ASSERT_TRUE(early.has_value());
    // A value therefore means the best lag within reach, not proof that the true one was found.
    EXPECT_LT(*early, 7);

    // No input, a silent recording, an empty search range and a played part no longer than the
    // range each give no lag.
    EXPECT_EQ(CaptureAligner::lag({}, recorded, 100), std::nullopt);
    EXPECT_EQ(CaptureAligner::lag(played, std::vector<float>(100, 0.0f), 100), std::nullopt);
    EXPECT_EQ(CaptureAligner::lag(played, recorded, 0), std::nullopt);
    EXPECT_EQ(CaptureAligner::lag(std::vector<float>(10, 0.5f), recorded, 10), std::nullopt);
}

} // namespace
