#include "vorn-parse/src/text/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn_parse::text {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> at; // the first fault's offset; none for valid text
    std::size_t length = 0;
};

// Faults before, on and after the eight-byte boundaries of long ASCII runs, where the checker
// takes whole words at a time.
TEST(Utf8Check, FirstFaultIsFoundWhereverItFalls)
{
    const std::string a7(7, 'a'), a8(8, 'a'), a16(16, 'a');
    const Utf8Case cases[] = {
        {"ASCII only", a16 + "tail", std::nullopt},
        {"two-byte letter across a word boundary", a7 + "\xC3\xA9" + a8, std::nullopt},
        {"four-byte sign at the end", a8 + "\xF0\x9F\x8E\xB8", std::nullopt},
        {"stray continuation after a whole word", a8 + "\x80" + a8, 8, 1},
        {"stray continuation ending a word", a7 + "\x80", 7, 1},
        {"bad lead after two words", a16 + "\xFF", 16, 1},
        {"overlong after a word", a8 + "\xC0\xAF", 8, 1},
        {"surrogate after a word", a8 + "\xED\xA0\x80" + a8, 8, 1},
        {"sequence cut by the end", a16 + "\xE2\x82", 16, 0},
        {"bad second byte inside a word", "ab\xE2(cdefgh" + a8, 2, 1},
    };
    for (const Utf8Case& c : cases) {
        const auto fault = check_utf8(c.bytes);
        ASSERT_EQ(fault.has_value(), c.at.has_value()) << c.name;
        if (!fault) continue;
        EXPECT_EQ(fault->valid_up_to, *c.at) << c.name;
        EXPECT_EQ(fault->length, c.length) << c.name;
    }
}

// The checker skips ASCII in blocks of 64, 16 and 8 bytes: a fault or a valid letter at any
// offset of a long run, followed by more ASCII, is seen exactly where it stands.
TEST(Utf8Check, EveryOffsetOfLongAsciiRunsIsChecked)
{
    for (std::size_t at = 0; at < 200; ++at) {
        const std::string before(at, 'a'), after(150, 'b');
        EXPECT_FALSE(check_utf8(before + "\xC3\xA9" + after)) << "letter at " << at;
        const auto stray = check_utf8(before + "\x80" + after);
        ASSERT_TRUE(stray) << "stray byte at " << at;
        EXPECT_EQ(stray->valid_up_to, at);
        EXPECT_EQ(stray->length, 1u);
        const auto cut = check_utf8(before + "\xE2\x82");
        ASSERT_TRUE(cut) << "cut sequence at " << at;
        EXPECT_EQ(cut->valid_up_to, at);
        EXPECT_EQ(cut->length, 0u);
    }
}

} // namespace
} // namespace vorn_parse::text
