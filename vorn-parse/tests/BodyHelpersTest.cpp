/*
 * Feeds literal strings to the small helpers that block bodies are read with and compares whole
 * results, so the expected values fix trimming, joining and refusal exactly. The directive helpers
 * find a nested opener and its closing line, while loose lines collect in a PendingLines until a
 * flush turns them into one Markdown block. Link, path and text helpers are called on single
 * strings. Table cases run as a parameterised suite, one test per text.
 */
#include "vorn-parse/src/blocks/LinkChecks.h"
#include "vorn-parse/src/blocks/NestedDirectives.h"
#include "vorn-parse/src/blocks/PipeTable.h"
#include "vorn-parse/src/blocks/TextSplitters.h"
#include "vorn-parse/src/text/Lines.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::blocks;

namespace {

using Pair = std::pair<std::string, std::string>;

TEST(NestedDirectives, NestedDirective)
{
    // What follows the name comes back as written: brackets are not parsed and the blank in "
    // rest" stays, though a blank between the colons and the name is dropped. Two colons, or no
    // name, give no result.
    EXPECT_EQ(nested_directive(":::field[name=email]"), (Pair{"field", "[name=email]"}));
    EXPECT_EQ(nested_directive("::: step"), (Pair{"step", ""}));
    EXPECT_EQ(nested_directive(":::1-x rest"), (Pair{"1-x", " rest"}));
    EXPECT_FALSE(nested_directive("::field"));
    EXPECT_FALSE(nested_directive(":::[x]"));
}

TEST(NestedDirectives, ScanContainerClose)
{
    const std::vector<std::string_view> lines{"a", "::::inner", "x", "::::", ":::"};
    // The result pairs the joined body with the index of its closing line. "::::" at index 3 ends
    // "::::inner" and so stays in the body; ":::" at index 4 closes.
    EXPECT_EQ(scan_container_close(lines, 0, 3), (std::pair<std::string, std::size_t>{"a\n::::inner\nx\n::::", 4}));
    const std::vector<std::string_view> inner{"::", "b", ":::"};
    EXPECT_EQ(scan_container_close(inner, 0, 3), (std::pair<std::string, std::size_t>{"::\nb", 2}));
    // Fence lines give no shelter: the ":::" between the "~~~" lines closes at index 2, and ":::
    // step" does not use it up.
    const std::vector<std::string_view> fenced{"~~~", "::: step", ":::", "~~~", ":::"};
    EXPECT_EQ(scan_container_close(fenced, 0, 3), (std::pair<std::string, std::size_t>{"~~~\n::: step", 2}));
    // ":::inner" takes the only ":::", so nothing is left to close the outer container.
    const std::vector<std::string_view> open{"a", ":::inner", ":::"};
    EXPECT_FALSE(scan_container_close(open, 0, 3));
}

TEST(NestedDirectives, FlushMarkdownLines)
{
    std::vector<Block> out;
    // Separate strings, so these lines do not follow one another in one buffer as the lines of a
    // shared body can.
    const std::vector<std::string> apart{"", "  text", "more  ", ""};
    PendingLines pending;
    for (const std::string& line : apart) pending.add(line);
    flush_md_lines(pending, out);
    EXPECT_TRUE(pending.empty());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].get_if<Markdown>()->content, "text\nmore");
    EXPECT_EQ(out[0].span(), Span{});
    const std::string blank = " ";
    // Blank lines alone add no block, so the count stays at 1.
    pending.add(blank);
    pending.add(std::string_view());
    flush_md_lines(pending, out);
    EXPECT_EQ(out.size(), 1u);
}

// Lines of one body are joined by line feeds whether they follow one another in it or not: a line
// left out between them, or a carriage return dropped before a line feed, never shows.
TEST(NestedDirectives, FlushMarkdownLinesOfOneBody)
{
    const struct {
        std::string_view body;
        std::vector<std::size_t> taken; // indexes of the body's lines that are pending
        std::string_view expected;
    } cases[] = {
        {"a\nb\n\nc", {0, 1, 2, 3}, "a\nb\n\nc"},
        {"a\n::\nb", {0, 2}, "a\nb"},
        {"a\r\nb\r\n", {0, 1}, "a\nb"},
        {"  a\n\n", {0, 1}, "a"},
        {"a\n::\nb\nc\n::\nd", {0, 2, 3, 5}, "a\nb\nc\nd"},
        {"\n::\n\nb\r\nc", {0, 2, 3, 4}, "b\nc"},
    };
    for (const auto& c : cases) {
        const auto lines = text::body_lines(c.body);
        PendingLines pending;
        for (const std::size_t i : c.taken) pending.add(lines[i]);
        std::vector<Block> out;
        flush_md_lines(pending, out);
        ASSERT_EQ(out.size(), 1u) << c.body;
        EXPECT_EQ(out[0].get_if<Markdown>()->content, c.expected) << c.body;
    }
}

TEST(LinkChecks, SafeUrlAndSanitizeHref)
{
    // A refused address becomes "#", a value that can still be used as an href, where the path
    // checks below give an empty result.
    EXPECT_EQ(blocks::safe_url("java script:alert(1)"), "#");
    EXPECT_EQ(blocks::safe_url("java\tscript:alert(1)"), "#");
    EXPECT_EQ(blocks::safe_url("DATA:text/html,x"), "#");
    EXPECT_EQ(blocks::safe_url("https://vorn.example/a"), "https://vorn.example/a");
    EXPECT_EQ(blocks::safe_url("/docs"), "/docs");
    EXPECT_EQ(blocks::safe_url("ftp:x"), "#");
    EXPECT_EQ(sanitize_href("  https://x.example  "), "https://x.example");
    EXPECT_EQ(sanitize_href("vbscript:x"), "#");
}

TEST(LinkChecks, SourcePaths)
{
    EXPECT_EQ(validate_source_path("/api/tasks"), "/api/tasks");
    EXPECT_EQ(validate_source_path(" /api/tasks "), "/api/tasks");
    // A path needs exactly one leading slash, since "//cdn/x" would name another host, and may not
    // climb with "..".
    for (const char* bad : {"//cdn/x", "/a/../b", "api/tasks", "https://x.example/a", "", "JavaScript:x"})
        EXPECT_FALSE(validate_source_path(bad)) << bad;
    EXPECT_EQ(validate_registry_source("tasks.open"), "tasks.open");
    EXPECT_EQ(validate_registry_source(" team_members "), "team_members");
    EXPECT_EQ(validate_registry_source("/api/x"), "/api/x");
    // Besides paths, dotted lower-case names pass; an empty part, a hyphen, a capital or a part
    // starting with a digit does not.
    for (const char* bad : {"Tasks", "tasks..open", "tasks-open", ".x", "", "//x", "a.9b"})
        EXPECT_FALSE(validate_registry_source(bad)) << bad;
}

TEST(TextSplitters, SplitDashUnboldExtract)
{
    // The first dash with blanks around it splits, whichever of the three kinds it is; later ones
    // stay in the second half.
    EXPECT_EQ(split_dash("Launch \u2014 ship the beta - soon"), (Pair{"Launch", "ship the beta - soon"}));
    EXPECT_EQ(split_dash("a - b \u2013 c"), (Pair{"a", "b \u2013 c"}));
    EXPECT_FALSE(split_dash("a-b"));
    EXPECT_EQ(unbold("**Total**"), "Total");
    EXPECT_EQ(unbold(" __ x __ "), "x");
    EXPECT_EQ(unbold("****"), "");
    EXPECT_EQ(unbold("*x*"), "*x*");
    EXPECT_EQ(extract_quoted_attr("value=12 label=x", "value"), "12");
    EXPECT_EQ(extract_quoted_attr("value=\"12 ms\" x", "value"), "12 ms");
    EXPECT_FALSE(extract_quoted_attr("label=x", "value"));
    // An unclosed quote yields no value, whereas "value=" yields an empty one.
    EXPECT_FALSE(extract_quoted_attr("value=\"12", "value"));
    EXPECT_EQ(extract_quoted_attr("value=", "value"), "");
}

struct TableCase {
    std::string text;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

class PipeTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(PipeTables, Read)
{
    const auto t = parse_table_content(GetParam().text);
    EXPECT_EQ(t.headers, GetParam().headers);
    EXPECT_EQ(t.rows, GetParam().rows);
}

// Separator and blank lines are skipped wherever they stand, and the first line left gives the
// headers. Rows keep their own length, so two and four cells may stand under three headers. One
// outer pipe is removed at each end, hence the empty cells of "|| a ||", and a pipe between
// guillemets does not split.
INSTANTIATE_TEST_SUITE_P(PipeTable, PipeTables, ::testing::Values(
    TableCase{"| Region | Score |\n|---|:---:|\n| North | 3 |", {"Region", "Score"}, {{"North", "3"}}},
    TableCase{"Region | Score\n---|:---:\nNorth | 3\r\n", {"Region", "Score"}, {{"North", "3"}}},
    TableCase{"a | b\nc | d\n\ne | f\n---\ng | h", {"a", "b"}, {{"c", "d"}, {"e", "f"}, {"g", "h"}}},
    TableCase{"| a | \u00abx | y\u00bb |", {"a", "\u00abx | y\u00bb"}, {}},
    TableCase{"|| a ||", {"", "a", ""}, {}},
    TableCase{"h1|h2|h3\n1|2\n1|2|3|4", {"h1", "h2", "h3"}, {{"1", "2"}, {"1", "2", "3", "4"}}},
    TableCase{"", {}, {}},
    TableCase{"\n  \n|---|---|\n:--:", {}, {}},
    TableCase{"| |\n|", {""}, {{""}}},
    TableCase{"| - - |", {"- -"}, {}}
));

} // namespace
