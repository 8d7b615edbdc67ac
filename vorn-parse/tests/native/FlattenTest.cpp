/*
 * Checks how Markdown text is split into plain Markdown blocks and data tables, and how anchors of
 * the form {#id} are taken off headings and headlines. The block results are first turned into
 * short strings by shapes(), so that a whole sequence of blocks can be compared as one list. The
 * helpers that split cells and recognize delimiter rows are also tested directly, because the edge
 * cases of escaped bars are easier to see there.
 */
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"

#include <gtest/gtest.h>

namespace vorn_parse::render_native {
namespace {

// "md:<text>" or "table:<headers>|<row>|<row>" with cells joined by ",".
std::vector<std::string> shapes(std::string_view text)
{
    std::vector<NativeBlock> out;
    expand_markdown_tables(text, out);
    std::vector<std::string> s;
    for (const NativeBlock& b : out) {
        if (const auto* md = b.get_if<block::Markdown>()) s.push_back("md:" + md->content);
        else if (const auto* t = b.get_if<block::DataTable>()) {
            auto cells = [](const std::vector<std::string>& row) {
                std::string j;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // The separator goes before every cell but the first, so an empty last cell
                    // shows as a trailing comma.
                    if (i) j += ',';
                    j += row[i];
                }
                return j;
            };
            std::string d = "table:";
            d += cells(t->headers);
            for (const auto& row : t->rows) {
                d += '|';
                d += cells(row);
            }
            // Pipe tables have no syntax for these three, so they must keep their empty values in
            // whichever case produces a table.
            EXPECT_FALSE(t->sortable);
            EXPECT_FALSE(t->caption);
            EXPECT_TRUE(t->total.empty());
            s.push_back(d);
        }
    }
    return s;
}

struct FlattenCase {
    const char* text;
    std::vector<std::string> blocks;
};

TEST(MarkdownFlattening, PipeTablesBecomeDataTablesBetweenMarkdownRuns)
{
    // Rows are fitted to the header: "| 3 |" under two columns becomes "3," and "| 1 | 2 | 3 |"
    // under one column becomes "1". Blank lines between two tables give no block, but a text
    // without a table is kept unchanged, blank lines included, and an empty text still gives one
    // empty block.
    const FlattenCase cases[] = {
        {"Intro\n\n| A | B |\n|---|:-:|\n| 1 | 2 |\n| 3 |\n\nOutro", {"md:Intro", "table:A,B|1,2|3,", "md:Outro"}},
        {"| A |\n|---|\n| 1 | 2 | 3 |", {"table:A|1"}},
        {"a | b\n--- | ---", {"table:a,b"}},
        {"| A | B |\n|---|x|\n| 1 | 2 |", {"md:| A | B |\n|---|x|\n| 1 | 2 |"}},
        {"|A|\n|-|\n\n\n|B|\n|-|", {"table:A", "table:B"}},
        {"\n\nno table here\n\n", {"md:\n\nno table here\n\n"}},
        {"", {"md:"}},
        {"| a \\| b | c\\d | e\\\\ |\n|---|---|---|", {"table:a | b,c\\d,e\\\\"}},
        {"  x\n\n  y\n| A |\n|---|\nafter", {"md:  x\n\n  y", "table:A", "md:after"}},
        {"|A|\n|-|\nb\n\n  c \n\n|B|\n|-|", {"table:A", "md:b\n\n  c ", "table:B"}},
    };
    for (const FlattenCase& c : cases) EXPECT_EQ(shapes(c.text), c.blocks) << c.text;
}

TEST(MarkdownFlattening, CellsAndAlignmentRows)
{
    EXPECT_EQ(split_table_cells(""), std::vector<std::string>{""});
    EXPECT_EQ(split_table_cells("|"), std::vector<std::string>{""});
    EXPECT_EQ(split_table_cells("| a \\|"), std::vector<std::string>{"a |"});
    EXPECT_EQ(split_table_cells("a\\"), std::vector<std::string>{"a\\"});
    EXPECT_EQ(split_table_cells("a \\| b | c\\\\|"), (std::vector<std::string>{"a | b", "c\\\\", ""}));
    // One outer bar is dropped on each side; the two left over separate "a" from two empty cells.
    EXPECT_EQ(split_table_cells("|a|||"), (std::vector<std::string>{"a", "", ""}));
    EXPECT_EQ(split_table_cells(" \\|x\\| "), std::vector<std::string>{"|x|"});
    for (const char* row : {"|---|:--:|", "--- | ---:", "|-|"}) EXPECT_TRUE(is_delimiter_row(row)) << row;
    // The rows fail for an empty cell, a colon without a dash, a missing bar, and a character
    // other than dash and colon.
    for (const char* row : {"|---||", "|:|", "---", "|-x-|"}) EXPECT_FALSE(is_delimiter_row(row)) << row;
    EXPECT_FALSE(has_unescaped_bar("a \\| b"));
    EXPECT_TRUE(has_unescaped_bar("a \\\\| b"));
}

TEST(MarkdownFlattening, HeadingAnchorsLeaveHeadingsOutsideFences)
{
    // An anchor is removed only after one to six # signs and a space, and only if its id has no
    // space in it. A fence opened with ~~~ is not closed by ```, so the heading after the
    // backticks still counts as code.
    const std::pair<const char*, const char*> cases[] = {
        {"## Setup {#setup}", "## Setup"},
        {"  # Indented {#a-b_c}\ntext {#x}", "  # Indented\ntext {#x}"},
        {"## Setup {#bad id}", "## Setup {#bad id}"},
        {"####### Seven {#x}", "####### Seven {#x}"},
        {"#NoSpace {#x}", "#NoSpace {#x}"},
        {"```\n# In fence {#x}\n```\n# Out {#y}", "```\n# In fence {#x}\n```\n# Out"},
        {"~~~\n# In {#x}\n```\n# Still in {#x}\n~~~\n# Out {#y}", "~~~\n# In {#x}\n```\n# Still in {#x}\n~~~\n# Out"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strip_heading_anchors(in), out) << in;
}

TEST(MarkdownFlattening, HeadlineAnchors)
{
    const HeadlineAnchor plans = split_headline_anchor(std::string("Pricing {#plans}"));
    EXPECT_EQ(plans.headline, "Pricing");
    EXPECT_EQ(plans.anchor, "plans");
    // An anchor without an id is not an anchor; the headline keeps its text in full.
    const HeadlineAnchor empty = split_headline_anchor(std::string("Pricing {#}"));
    EXPECT_EQ(empty.headline, "Pricing {#}");
    EXPECT_FALSE(empty.anchor);
    EXPECT_FALSE(split_headline_anchor(std::nullopt).headline);
}

} // namespace
} // namespace vorn_parse::render_native
