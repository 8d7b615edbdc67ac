/*
 * Checks the block listing used for editing: which blocks get a row, how each body line is
 * assigned to a slot, and how source text is reduced to visible text. Rows come from list_blocks,
 * and line_slots needs the same source and rows again to split one block into lines. Offsets in
 * the results are checked by cutting the source with them, so they must stay byte positions in
 * that string.
 */
#include "vorn-parse/src/edit/BlockList.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace vorn_parse::edit;

namespace {

// Joins name and depth, so a nested callout reads "callout@1" and one comparison covers order and
// nesting.
std::vector<std::string> names(const std::vector<BlockRef>& rows)
{
    std::vector<std::string> out;
    for (const BlockRef& r : rows) out.push_back(r.name + "@" + std::to_string(r.depth));
    return out;
}

// Writes each line as slot=text. at() throws for a missing row, so a wrong listing fails the test
// instead of reading past the vector.
std::vector<std::string> slot_names(const std::string& source, std::size_t row)
{
    const std::vector<BlockRef> rows = list_blocks(source);
    std::vector<std::string> out;
    for (const LineSlot& s : line_slots(source, rows, rows.at(row))) out.push_back(s.slot + "=" + s.line_text);
    return out;
}

// Holds a site block, a page with two direct children, a page without a route and loose prose at
// the end. The callout with the id inner sits one level deeper, inside columns.
constexpr const char* kSite = "::site[title=\"Acme\"]\ntheme: dark\n::\n\n"
                              "::page[route=/ title=Home]\n::callout[id=hello]\nHello **there**\n::\n::columns\n"
                              "Left\n---\n::callout[id=inner]\nx\n::\n::\n::\n\n"
                              "::page\n::callout\nNo route\n::\n::\n\n"
                              "Closing prose\n";

TEST(BlockList, RowsRoutesAndDepths)
{
    const std::vector<BlockRef> rows = list_blocks(kSite);
    // The inner callout gets no row because the listing stops at the children of a page, and the
    // loose prose appears as a markdown row.
    EXPECT_EQ(names(rows), (std::vector<std::string>{"site@0", "page@0", "callout@1", "columns@1", "page@0",
                                                      "callout@1", "markdown@0"}));
    EXPECT_EQ(rows[1].route, std::nullopt);         // a top-level page sits outside any page
    EXPECT_EQ(rows[2].route, std::string("/"));     // its children carry its route
    EXPECT_EQ(rows[2].id, std::string("hello"));
    EXPECT_EQ(rows[5].route, std::string(""));      // a page without route passes the empty one
    EXPECT_EQ(rows[0].text, std::string("Acme"));
    EXPECT_EQ(rows[1].text, std::string("Home"));
    EXPECT_EQ(rows[2].text, std::string("Hello there"));
    EXPECT_EQ(rows[6].text, std::string("Closing prose"));
    EXPECT_EQ(rows[1].count, 2u); // the listed children
    EXPECT_EQ(rows[2].count, std::nullopt);
    // The page without a route adds nothing here, although its child carries the empty route.
    EXPECT_EQ(routes(kSite), (std::vector<std::string>{"/"}));

    // CR LF gives the same rows and offsets.
    std::string crlf;
    // This source is one byte longer per line, so equal rows mean the offsets count in the text
    // with plain line feeds, not in the bytes passed in.
    for (char c : std::string(kSite)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(list_blocks(crlf), rows);
}

TEST(BlockList, TripleColonNestedBlockIsListedAsBlock)
{
    // The name becomes "block" instead of "callout", yet the id and label are still read from the
    // attributes.
    const std::vector<BlockRef> rows = list_blocks("::::page[route=/a]\n:::callout[id=c1 label=Tip]\nHi\n:::\n::::\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "block");
    EXPECT_EQ(rows[1].id, std::string("c1"));
    EXPECT_EQ(rows[1].label, std::string("Tip"));
}

TEST(BlockList, Counts)
{
    struct Case {
        std::string source;
        std::optional<std::size_t> count;
    };
    // What is counted depends on the kind: table rows without the header and delimiter, questions,
    // or steps. A plain callout has no count, which differs from a count of 0.
    const std::vector<Case> cases = {
        {"::data\n| A | B |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n| 5 | 6 |\n::\n", 3},
        {"::faq\n## One?\nYes.\n## Two?\nYes.\n## Three?\nNo.\n::\n", 3},
        {"::steps\n1. First\n2. Second\n::\n", 2},
        {"::callout\nJust text.\n::\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rows = list_blocks(c.source);
        // Asserted rather than expected, since the next line indexes the first row.
        ASSERT_EQ(rows.size(), 1u) << c.source;
        EXPECT_EQ(rows[0].count, c.count) << c.source;
    }
}

TEST(BlockList, Slots)
{
    // Hero: heading, paragraph, second paragraph.
    EXPECT_EQ(slot_names("::hero\n# Build\nLess code.\nMore.\n::\n", 0),
              (std::vector<std::string>{"=", "headline=Build", "subtitle=Less code.", "body(1)=More."}));
    // A note label at the start of a body line is a key line.
    EXPECT_EQ(slot_names("::callout[type=info]\nNote: read this\nPlain *text* [link](/x)\n::\n", 0),
              (std::vector<std::string>{"=", "attr(Note)=read this", "body(1)=Plain text link"}));
    // Item kinds number their sub-headings; list lines continue the item.
    EXPECT_EQ(slot_names("::faq\n# FAQ\n## Why?\nBecause.\n- also\n::\n", 0),
              (std::vector<std::string>{"=", "headline=FAQ", "item(1)=Why?", "item(1)=Because.", "item(1)=also"}));
    // The first entry, "=", is the directive line with an empty slot and text. List items and body
    // paragraphs are numbered separately, so "after" is body(1) although two items precede it. The
    // delimiter row yields no slot, which makes the second table row cell(2,0).
    EXPECT_EQ(slot_names("::callout\n- a\n- b\nafter\n| H | I |\n|--|--|\n| 1 | 2 |\n::\n", 0),
              (std::vector<std::string>{"=", "item(1)=a", "item(2)=b", "body(1)=after", "cell(1,0)=H · I",
                                        "cell(2,0)=1 · 2"}));

    // The doubled backslash puts a single one into the source, escaping the bar so that b and c
    // stay in one cell.
    const std::string source = "::callout[title=\"A b\" id=x]\n| a | b\\|c | d\n::\n";
    const auto rows = list_blocks(source);
    const auto slots = line_slots(source, rows, rows[0]);
    // One slot for the directive and one for the table line; the closing colons yield none.
    ASSERT_EQ(slots.size(), 2u);
    ASSERT_EQ(slots[0].attr_spans.size(), 2u);
    EXPECT_EQ(source.substr(slots[0].attr_spans[0].value_start,
                            slots[0].attr_spans[0].value_end - slots[0].attr_spans[0].value_start),
              "A b");
    // Cells between unescaped bars, and the rest after the last one when it is not blank.
    std::vector<std::string> cells;
    // Each pair is a start and an exclusive end in the source, so the blanks and the backslash are
    // kept.
    for (const auto& [a, b] : slots[1].cell_ranges) cells.push_back(source.substr(a, b - a));
    EXPECT_EQ(cells, (std::vector<std::string>{" a ", " b\\|c ", " d"}));
}

TEST(BlockList, VisibleTextAndClip)
{
    // Markup is removed only when it is complete: "#hashtag" lacks the blank after the sign, and
    // the unclosed bracket is left as it stands. Empty table cells are dropped, while a delimiter
    // row passes through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"## Title {#anchor}", "Title"},
        {"#hashtag", "#hashtag"},
        {"- item   with   gaps", "item with gaps"},
        {"12. twelfth", "twelfth"},
        {"> quoted `code`", "quoted code"},
        {"See ![logo](/l.png) and [docs](/d) [not a link", "See logo and docs [not a link"},
        {"| a | **b** |  |", "a · b"},
        {"|---|:--:|", "|---|:--:|"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(visible_text(in), out) << in;

    EXPECT_EQ(clip(std::string(120, 'a')), std::string(120, 'a'));
    // 129 characters in all; the first 119 are kept and the ellipsis makes 120, the longest text
    // that passes unclipped.
    const std::string long_text = std::string(117, 'a') + " é" + std::string(10, 'b');
    EXPECT_EQ(clip(long_text), std::string(117, 'a') + " é…");
    // The cut falls in the gap, and blanks before the ellipsis are removed, leaving 118 letters.
    const std::string spaced = std::string(118, 'a') + "  b";
    EXPECT_EQ(clip(spaced), std::string(118, 'a') + "…");
}

TEST(BlockList, JsonKeepsFieldOrder)
{
    EXPECT_EQ(list_blocks_json(""), "[]");
    // The ordered variant is needed because the default nlohmann object sorts its keys and would
    // hide the order being tested.
    const nlohmann::ordered_json rows = nlohmann::ordered_json::parse(list_blocks_json(kSite));
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows[2].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "label", "route", "depth", "start_line", "end_line",
                                              "start_offset", "end_offset", "text", "count"}));
    // An absent route is written as null, so the key is present in every case.
    EXPECT_TRUE(rows[1]["route"].is_null());
    EXPECT_EQ(rows[2]["route"], "/");
}

} // namespace
