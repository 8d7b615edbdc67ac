// The look-ahead answers every opener in linear time; it must agree with the plain rule (walk the
// later lines with a depth counter) on any arrangement of openers and closers.
#include "vorn-parse/src/parse/LookAhead.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/CpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace vorn_parse;

namespace {

LookAhead::Result plain_rule(const std::vector<DirectiveLine>& lines, std::size_t index, std::size_t c)
{
    LookAhead::Result r; // stops at the match, like the scanner's rule
    std::size_t depth = 0;
    for (std::size_t k = index + 1; k < lines.size(); ++k) {
        if (lines[k].closer()) {
            if (depth == 0 && lines[k].closer() == c) {
                r.closer_found = true;
                return r;
            }
            if (depth > 0) --depth;
        } else if (lines[k].opener()) {
            if (lines[k].opener() == c) r.same_count_seen = true;
            if (lines[k].opener() >= c) ++depth;
        }
    }
    return r;
}

TEST(LookAhead, AgreesWithThePlainRuleOnRandomDirectiveLines)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 1000; ++round) {
        std::vector<DirectiveLine> lines;
        const int n = 1 + static_cast<int>(rng() % 60);
        const std::size_t counts = 1 + rng() % 5;
        for (int i = 0; i < n; ++i) {
            // Some rounds mix in counts far above the number of lines (tables sorted, not bucketed).
            const std::size_t count = (round % 5 == 4 && rng() % 2) ? 200 + rng() % counts : 2 + rng() % counts;
            if (rng() % 2) lines.push_back(DirectiveLine::opener_line(static_cast<std::size_t>(i * 2), count));
            else lines.push_back(DirectiveLine::closer_line(static_cast<std::size_t>(i * 2), count));
        }
        LookAhead look(lines);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!lines[k].opener()) continue;
            const auto expected = plain_rule(lines, k, lines[k].opener());
            const auto got = look.query(lines[k].line(), lines[k].opener());
            ASSERT_EQ(got.closer_found, expected.closer_found) << "round " << round << " line " << k;
            // The flag decides only when no closer matches (then both walks reach the end).
            if (!expected.closer_found) {
                ASSERT_EQ(got.same_count_seen, expected.same_count_seen) << "round " << round << " line " << k;
            }
        }
    }
}

double seconds_to_parse(const std::string& text)
{
    return vorn_parse::testing::cpu_seconds_of([&] { EXPECT_FALSE(parse(text).doc.blocks.empty()); });
}

// Body-less openers each needed a walk to the end of the text: doubling their number must not
// quadruple the time.
TEST(LookAhead, ManyBodylessOpenersParseInLinearTime)
{
    auto doc = [](int openers) {
        std::string s;
        for (int i = 0; i < openers; ++i) s += "::widget[id=w" + std::to_string(i) + "]\ntext\n";
        return s;
    };
    // The least of a few interleaved timings: one timing on a busy machine can take a stall (a page
    // fault, a cache flushed by a neighbour) that a quadratic walk would not need to fail.
    const std::string small_doc = doc(20'000), large_doc = doc(40'000);
    double small = 1e9, large = 1e9;
    for (int rep = 0; rep < 5; ++rep) {
        small = std::min(small, seconds_to_parse(small_doc));
        large = std::min(large, seconds_to_parse(large_doc));
    }
    EXPECT_LT(large, small * 3.5 + 0.05);
    EXPECT_LT(large, 2.0);
}

} // namespace
