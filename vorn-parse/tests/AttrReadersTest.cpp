/*
 * Pins down how attribute values of mixed types are read as text, flags, numbers and lists, and
 * how size classes are gathered from attributes. Most checks wrap one value in a map under the key
 * "k" and compare the reader's result, where an empty optional stands for absent or unreadable.
 * The readers differ on purpose in trimming, rounding and strictness, so a case that holds for one
 * need not hold for another.
 */
#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/ClassGate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn_parse;
using namespace vorn_parse::blocks;

namespace {

AttrMap one(AttrValue v) { return AttrMap{{"k", std::move(v)}}; }
AttrValue S(const char* s) { return std::string(s); }

TEST(AttrReaders, StringAndText)
{
    EXPECT_EQ(attr_string(one(3.0), "k"), "3");
    EXPECT_EQ(attr_string(one(0.5), "k"), "0.5");
    EXPECT_EQ(attr_string(one(-0.5), "k"), "-0.5");
    // Large whole numbers are written out in digits, without an exponent.
    EXPECT_EQ(attr_string(one(1e21), "k"), "1000000000000000000000");
    EXPECT_EQ(attr_string(one(true), "k"), "true");
    EXPECT_FALSE(attr_string(one(AttrNull{}), "k"));
    // attr_string keeps the surrounding blanks, while attr_text trims them and treats a blank
    // value as absent.
    EXPECT_EQ(attr_string(one(S(" a ")), "k"), " a ");
    EXPECT_EQ(attr_text(one(S(" a ")), "k"), "a");
    EXPECT_FALSE(attr_text(one(S("  ")), "k"));
    EXPECT_FALSE(attr_string(nullptr, "k"));
    EXPECT_FALSE(attr_string(one(S("x")), "K")); // keys are case-sensitive
}

TEST(AttrReaders, Flag)
{
    // Words are trimmed and compared without regard to case. NaN counts as true, and text outside
    // the known words gives no answer rather than false.
    const std::pair<AttrValue, std::optional<bool>> cases[] = {
        {S("Yes"), true}, {S(" on "), true}, {1.0, true}, {true, true}, {std::nan(""), true},
        {S("off"), false}, {0.0, false}, {false, false}, {S("0"), false},
        {S("maybe"), std::nullopt}, {S(""), std::nullopt}, {AttrNull{}, std::nullopt},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(attr_flag(one(value), "k"), expected);
}

TEST(AttrReaders, Numbers)
{
    // Numbers are cut to whole ones and held in range: 7.9 gives 7, -3 gives 0 and 1e12 gives the
    // maximum. Text is strict instead: a leading blank, a unit, a minus sign or 4294967296 gives
    // nothing.
    const std::pair<AttrValue, std::optional<std::uint32_t>> u32[] = {
        {7.9, 7u}, {-3.0, 0u}, {S("12"), 12u}, {S("+12"), 12u}, {S(" 12"), std::nullopt}, {S("12px"), std::nullopt},
        {S("4294967296"), std::nullopt}, {S("4294967295"), 4294967295u}, {1e12, 4294967295u}, {true, std::nullopt},
        {std::nan(""), 0u}, {S(""), std::nullopt}, {S("-1"), std::nullopt},
    };
    for (const auto& [value, expected] : u32) EXPECT_EQ(attr_u32(one(value), "k"), expected);

    // The rules are reversed here: text may have blanks around it, but a number must be finite,
    // whole and not negative, so 3.5 is refused rather than cut to 3.
    const std::pair<AttrValue, std::optional<std::size_t>> usize[] = {
        {S(" 12 "), 12u}, {3.0, 3u}, {3.5, std::nullopt}, {-1.0, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt}, {S("1.0"), std::nullopt},
    };
    for (const auto& [value, expected] : usize) EXPECT_EQ(attr_usize(one(value), "k"), expected);
}

TEST(AttrReaders, Fractions)
{
    EXPECT_EQ(attr_fractions(one(S("1 2 1")), "k"), (std::vector<double>{1, 2, 1}));
    // A token that is not a plain number is dropped without spoiling the rest of the list.
    EXPECT_EQ(attr_fractions(one(S("1fr 2")), "k"), (std::vector<double>{2}));
    // Negative and non-finite tokens are dropped too, while zero is kept.
    EXPECT_EQ(attr_fractions(one(S("-1 0 1e1 inf nan")), "k"), (std::vector<double>{0, 10}));
    EXPECT_TRUE(attr_fractions(AttrMap{}, "k").empty());
}

TEST(AttrReaders, PerClass)
{
    // The last number given fills the missing places, so "100 200" becomes 100, 200, 200. A bad
    // token among the first three spoils the whole value, but tokens after the third are ignored.
    const std::pair<AttrValue, std::optional<PerClassU32>> cases[] = {
        {S("0 72 260"), PerClassU32{0, 72, 260}}, {S("240"), PerClassU32{240, 240, 240}},
        {S("100 200"), PerClassU32{100, 200, 200}}, {S("1 2 3 x"), PerClassU32{1, 2, 3}},
        {S("1 x 3"), std::nullopt}, {12.0, PerClassU32{12, 12, 12}}, {S("   "), std::nullopt}, {true, std::nullopt},
        {S(" 5\xE2\x80\x83" "6 "), PerClassU32{5, 6, 6}}, {S("1 2 3 4 x"), PerClassU32{1, 2, 3}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(attr_per_class_u32(one(value), "k"), expected);
}

TEST(AttrReaders, BooleanOnly)
{
    // Only a real boolean counts, unlike attr_flag, which also accepts words and numbers.
    EXPECT_TRUE(attr_is_true(one(true), "k"));
    EXPECT_FALSE(attr_is_true(one(S("true")), "k"));
    EXPECT_FALSE(attr_is_true(one(1.0), "k"));
    EXPECT_FALSE(attr_is_true(AttrMap{}, "k"));
}

TEST(ClassGate, ReadsClassesAndMinClass)
{
    // The result is sorted, free of duplicates and without the unknown "tv", whatever the order in
    // the text.
    const AttrMap listed{{"classes", S("desktop, Tablet, mobile, desktop, tv")}, {"min-class", S("TABLET")}};
    const auto gate = parse_class_conditional(&listed, std::nullopt);
    EXPECT_EQ(gate.classes, (std::vector<SizeClass>{SizeClass::mobile, SizeClass::tablet, SizeClass::desktop}));
    EXPECT_EQ(gate.min_class, SizeClass::tablet);

    // No known class is left in the list, so the fallback passed in is used; an unknown min-class
    // simply gives none.
    const AttrMap tv{{"classes", S("tv")}, {"min-class", S("huge")}};
    const auto fallback = parse_class_conditional(&tv, std::vector<SizeClass>{SizeClass::desktop});
    EXPECT_EQ(fallback.classes, (std::vector<SizeClass>{SizeClass::desktop}));
    EXPECT_FALSE(fallback.min_class);
    EXPECT_FALSE(parse_class_conditional(nullptr, std::nullopt).classes);
}

} // namespace
