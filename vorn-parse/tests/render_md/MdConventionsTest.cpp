/*
 * Fixes the low-level text helpers that the Markdown rules build on: fences, table rows, line
 * splitting and number formatting. Each test compares exact output, since one wrong backquote or
 * bar changes how a reader splits the page.
 */
#include "vorn-parse/src/render_md/MdText.h"

#include <gtest/gtest.h>

using namespace vorn_parse::render_md;

namespace {

TEST(MdConventions, FenceIsLongerThanAnyBackquoteRunStartingAContentLine)
{
    // Only runs that could close the fence count: five backquotes after three spaces force six,
    // while four spaces make the line indented code and three are enough.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "```x\nplain\n```"},
        {"a ``` inside", "```x\na ``` inside\n```"},
        {"``two", "```x\n``two\n```"},
        {"```\nnested\n```", "````x\n```\nnested\n```\n````"},
        {"   `````five", "``````x\n   `````five\n``````"},
        {"    ```indented code", "```x\n    ```indented code\n```"},
        {"", "```x\n\n```"},
    };
    for (const auto& [content, want] : cases) EXPECT_EQ(fence("x", content), want) << content;

    Lines lines;
    push_fenced(lines, "rust", {"fn f() {}", "````"});
    EXPECT_EQ(join_lines(lines), "`````rust\nfn f() {}\n````\n`````");
}

TEST(MdConventions, TableCellsEscapeBarsAndStayOnOneLine)
{
    EXPECT_EQ(table_row({"x | y", "enum(a|b)", "\\ * _"}), "| x \\| y | enum(a\\|b) | \\ * _ |");
    // A bar escaped already stays as it is; one after an escaped backslash gets its own escape.
    EXPECT_EQ(table_row({"x\\|y", "x\\\\|y", "a\\"}), "| x\\|y | x\\\\\\|y | a\\ |");
    EXPECT_EQ(table_rule(2), "| --- | --- |");
    EXPECT_EQ(table_rule(0), "|  |");
    EXPECT_EQ(table_row({}), "|  |");
    // Each line-break character becomes one space, so a carriage return with a line feed leaves
    // two.
    EXPECT_EQ(table_row({"Pro\r-- | ---", "a\nb", "c\r\nd"}), "| Pro -- \\| --- | a b | c  d |");
    Lines lines;
    // Rows are written as given, neither padded nor cut to the header's width.
    push_pipe_table(lines, {"A", "B"}, {{"1"}, {"1", "2", "3"}});
    EXPECT_EQ(join_lines(lines), "| A | B |\n| --- | --- |\n| 1 |\n| 1 | 2 | 3 |");
}

TEST(MdConventions, LinesOfAText)
{
    using V = std::vector<std::string_view>;
    EXPECT_EQ(text_lines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(text_lines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(text_lines(""), V{});
    EXPECT_EQ(number(3.0), "3");
    EXPECT_EQ(number(2.5), "2.5");
    // Large values are written out in full, without an exponent.
    EXPECT_EQ(number(1e21), "1000000000000000000000");
}

} // namespace
