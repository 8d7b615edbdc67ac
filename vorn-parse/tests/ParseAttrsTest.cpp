#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/types/Diagnostic.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace vorn_parse;

namespace {

AttrValue str_value(const char* s) { return std::string(s); }
constexpr double kInf = std::numeric_limits<double>::infinity();

struct AttrsCase {
    std::string input;
    AttrMap expected;
};

class AttrsReads : public ::testing::TestWithParam<AttrsCase> {};

TEST_P(AttrsReads, TypedMap)
{
    const auto result = parse_attrs(GetParam().input);
    ASSERT_TRUE(std::holds_alternative<AttrMap>(result)) << std::get<ParseError>(result).display();
    EXPECT_EQ(std::get<AttrMap>(result), GetParam().expected);
    // The check that builds no map agrees.
    EXPECT_FALSE(attrs_error(GetParam().input).has_value());
}

INSTANTIATE_TEST_SUITE_P(Attrs, AttrsReads, ::testing::Values(
    AttrsCase{"", {}},
    AttrsCase{"[]", {}},
    AttrsCase{"[   ]", {}},
    AttrsCase{"[type=warning title=\"Read this\"]", {{"type", str_value("warning")}, {"title", str_value("Read this")}}},
    AttrsCase{"[open]", {{"open", true}}},
    AttrsCase{"[open=true]", {{"open", true}}},
    AttrsCase{"[open=\"true\"]", {{"open", str_value("true")}}},
    AttrsCase{"[open=True]", {{"open", str_value("True")}}},
    AttrsCase{"[count=3 ratio=0.5 neg=-2 exp=1e3]", {{"count", 3.0}, {"ratio", 0.5}, {"neg", -2.0}, {"exp", 1000.0}}},
    AttrsCase{"[v=null]", {{"v", AttrNull{}}}},
    AttrsCase{"[v=\"null\"]", {{"v", str_value("null")}}},
    AttrsCase{"[a=1 a=2]", {{"a", 2.0}}},
    AttrsCase{"[a=\"x\"b=1]", {{"a", str_value("x")}, {"b", 1.0}}},
    AttrsCase{"[t=\"say \\\"hi\\\"\"]", {{"t", str_value("say \"hi\"")}}},
    AttrsCase{"[p=C:\\dir]", {{"p", str_value("C:\\dir")}}},
    AttrsCase{"[a=1, b=2]", {{"a", str_value("1,")}, {"b", 2.0}}},
    AttrsCase{"[a='x']", {{"a", str_value("'x'")}}},
    AttrsCase{"[a= ]", {{"a", str_value("")}}},
    AttrsCase{"[a= b]", {{"a", str_value("")}, {"b", true}}},
    AttrsCase{"[größe=1]", {{"größe", 1.0}}},
    AttrsCase{"a=1 b", {{"a", 1.0}, {"b", true}}},
    AttrsCase{"[n=007 x=.5 y=5. z=+1]", {{"n", 7.0}, {"x", 0.5}, {"y", 5.0}, {"z", 1.0}}},
    // The infinity words in any case, with a sign; a longer word is text.
    AttrsCase{"[a=inf b=-INF c=Infinity d=infinite e=+iNf]",
              {{"a", kInf}, {"b", -kInf}, {"c", kInf}, {"d", str_value("infinite")}, {"e", kInf}}},
    AttrsCase{"[h=0x10 c=1_000 px=12px]", {{"h", str_value("0x10")}, {"c", str_value("1_000")}, {"px", str_value("12px")}}},
    AttrsCase{"[q=\"a\\\\b\\n\"]", {{"q", str_value("a\\b\\n")}}},
    // Quoted text is taken as written between escapes, whatever its characters or bytes.
    AttrsCase{"[t=\"é \\\"ü\\\" \xff x\" u=1]", {{"t", str_value("é \"ü\" \xff x")}, {"u", 1.0}}}
));

// Maps read after others were given back are made of their nodes: whatever keys and values
// those held (longer, out of order, replaced), the new maps read exactly as fresh ones.
TEST(AttrsReuse, MapsFromGivenBackNodesReadAsFreshOnes)
{
    const std::string inputs[] = {
        "[a-key-well-beyond-the-small-buffer=\"a value well beyond the small buffer\" z=1 b]",
        "[type=warning title=\"Read this\"]",
        "[a=1 a=2 a]",
        "[m=1 c=\"x\" x d=null a=-2]",
        "[]",
    };
    std::vector<AttrMap> fresh;
    for (const std::string& input : inputs) fresh.push_back(std::get<AttrMap>(parse_attrs(input)));
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(inputs); ++i) {
            auto read = std::get<AttrMap>(parse_attrs(inputs[i]));
            EXPECT_EQ(read, fresh[i]) << inputs[i] << " in round " << round;
            recycle_attrs(read);
            EXPECT_TRUE(read.empty());
        }
    }
}

struct AttrsErrorCase {
    std::string input;
    std::string message;
    std::size_t from, to;
};

class AttrsFails : public ::testing::TestWithParam<AttrsErrorCase> {};

TEST_P(AttrsFails, WithMessageAndCharacterSpan)
{
    const auto result = parse_attrs(GetParam().input);
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    const auto& error = std::get<InvalidAttributes>(std::get<ParseError>(result).value);
    EXPECT_EQ(error.message, GetParam().message);
    EXPECT_EQ(error.span.start_line, 0u);
    EXPECT_EQ(error.span.start_offset, GetParam().from);
    EXPECT_EQ(error.span.end_offset, GetParam().to);
    // The check that builds no map finds the same error.
    const auto checked = attrs_error(GetParam().input);
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(checked->display(), std::get<ParseError>(result).display());
}

INSTANTIATE_TEST_SUITE_P(Attrs, AttrsFails, ::testing::Values(
    AttrsErrorCase{"[x y=1 ,]", "unexpected character ',' at position 6", 6, 7},
    AttrsErrorCase{"[a=]", "missing value after '=' for key 'a'", 2, 2},
    AttrsErrorCase{"[a=\"open]", "unterminated quoted value for key 'a'", 0, 7},
    AttrsErrorCase{"[[a]]", "unexpected character '[' at position 0", 0, 1},
    AttrsErrorCase{"[a", "unexpected character '[' at position 0", 0, 1},
    AttrsErrorCase{"[a=[x]]", "unexpected character ']' at position 4", 4, 5},
    AttrsErrorCase{"[ä=1 ;]", "unexpected character ';' at position 4", 4, 5},
    AttrsErrorCase{"[a =1]", "unexpected character '=' at position 2", 2, 3},
    // Positions count characters, also inside a quoted value and across an escape.
    AttrsErrorCase{"[t=\"éü\\\"\" ;]", "unexpected character ';' at position 9", 9, 10}
));

TEST(ParseError, DisplayTexts)
{
    EXPECT_EQ((ParseError{UnclosedBlock{"callout", 3}}.display()), "Unclosed block directive 'callout' opened at line 3");
    EXPECT_EQ((ParseError{InvalidAttributes{{}, "missing value after '=' for key 'type'"}}.display()),
              "Invalid attribute syntax: missing value after '=' for key 'type'");
    EXPECT_EQ((ParseError{InvalidFrontMatter{{}, "x"}}.display()), "Invalid front matter: x");
}

} // namespace

namespace {

TEST(Severity, WordsReadBackExactly)
{
    for (auto s : {Severity::error, Severity::warning, Severity::info}) EXPECT_EQ(severity_from_word(severity_word(s)), s);
    EXPECT_FALSE(severity_from_word("Error"));
    EXPECT_FALSE(severity_from_word("warn"));
}

} // namespace
