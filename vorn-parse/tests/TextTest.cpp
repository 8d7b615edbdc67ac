/*
 * Feeds literal strings through the decimal, Unicode and line helpers of vorn_parse::text and
 * compares exact results. The tests share no state, so each can be read alone. The decimal tables
 * pin both directions: which texts are read as numbers, and which shortest text is written back.
 * The remaining tests pin byte-level behaviour, such as replacement characters, changes of length
 * and line offsets.
 */
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn_parse::text;

namespace {

TEST(Decimal, Reads)
{
    // A value too large for a double is read as infinity and one too small as 0; neither counts as
    // a failure.
    const std::pair<const char*, double> numbers[] = {
        {"7", 7}, {"-2.5", -2.5}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1E-2", 0.01}, {"+3", 3}, {"007", 7},
        {"1e400", INFINITY}, {"-1e400", -INFINITY}, {"1e-400", 0}, {"INF", INFINITY}, {"-Infinity", -INFINITY},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(read_decimal(text), value) << text;
    // NaN differs from itself, so it cannot sit in the table above and needs isnan.
    EXPECT_TRUE(std::isnan(*read_decimal("NaN")));
    for (const char* text : {"0x10", "1,000", "1_000", "12px", "", ".", "e5", "+", "1e", "1e+", " 1", "1 ", "nan(1)", "infinit"})
        EXPECT_FALSE(read_decimal(text)) << text;
}

TEST(Decimal, WritesShortestWithoutExponent)
{
    const std::pair<double, const char*> cases[] = {
        {3, "3"}, {2.5, "2.5"}, {-0.5, "-0.5"}, {1e3, "1000"}, {1e21, "1000000000000000000000"}, {1e-7, "0.0000001"},
        {0.1 + 0.2, "0.30000000000000004"}, {INFINITY, "inf"}, {-INFINITY, "-inf"}, {0, "0"}, {123.456, "123.456"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(write_decimal(value), text);
    EXPECT_EQ(write_decimal(NAN), "NaN");
}

TEST(Unicode, TrimsWhiteSpaceAndClassifies)
{
    EXPECT_EQ(trim("\u00a0\u2003 x y\t\u3000"), "x y");
    EXPECT_EQ(trim("\u200bx"), "\u200bx"); // a zero-width space is not White_Space
    EXPECT_TRUE(is_alphabetic(U'\u00df'));
    EXPECT_TRUE(is_numeric(U'\u00bd'));  // other number
    EXPECT_TRUE(is_numeric(U'\u0663'));  // Arabic-Indic three
    EXPECT_FALSE(is_alphabetic(U'1'));
    EXPECT_EQ(ascii_lower("ÄBC"), "Äbc");
    EXPECT_EQ(char_count("größe"), 5u);
    // Case mapping can change the length: ß grows into SS here, and İ below becomes i plus a
    // combining dot.
    EXPECT_EQ(to_upper("größe"), "GRÖSSE");
    EXPECT_EQ(to_lower("ÄÖÜ İ"), "äöü i\u0307");
}

TEST(Unicode, RepairsIllFormedUtf8)
{
    EXPECT_EQ(make_valid_utf8("ok \u00e9"), "ok \u00e9");
    EXPECT_EQ(make_valid_utf8("\xc0\xaf"), "\uFFFD\uFFFD");       // overlong
    EXPECT_EQ(make_valid_utf8("\xed\xa0\x80"), "\uFFFD\uFFFD\uFFFD"); // surrogate
    EXPECT_EQ(make_valid_utf8("a\xe2\x82"), "a\uFFFD\uFFFD");       // truncated
    EXPECT_EQ(make_valid_utf8("\xf4\x90\x80\x80"), "\uFFFD\uFFFD\uFFFD\uFFFD"); // above U+10FFFF
}

TEST(Lines, SplitsAtLineFeeds)
{
    const auto lines = split_lines("a\nb\n");
    ASSERT_EQ(lines.size(), 3u);
    // The bytes are a, LF, b, LF, so the empty last line starts at offset 4.
    EXPECT_EQ(lines[2].start, 4u);
    EXPECT_EQ(lines[2].length, 0u);
    EXPECT_EQ(split_lines("").size(), 1u);
    EXPECT_EQ(body_lines("a\r\nb\rc\n"), (std::vector<std::string_view>{"a", "b\rc"}));
    EXPECT_TRUE(body_lines("").empty());
}

} // namespace
