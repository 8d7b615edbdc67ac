/*
 * Checks the small text helpers of the Mermaid translation, the recognition of header lines and
 * the pie chart translation. The helpers are called directly, the rest through translate, which
 * returns an empty optional when the header is not accepted or when nothing can be drawn.
 */
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {
namespace {

TEST(MermaidHelpers, Keyword)
{
    // An empty rest means the word stood alone, while nullopt means it did not match. The word
    // must be followed by white space or the end, so titles and title:x fail. A no-break space
    // counts as white space, and trailing spaces are left in the rest.
    const struct {
        const char* line;
        const char* word;
        std::optional<std::string_view> rest;
    } cases[] = {
        {"title My chart", "title", "My chart"},
        {"title", "title", ""},
        {"title\t  x ", "title", "x "},
        {"titles", "title", std::nullopt},
        {"title:x", "title", std::nullopt},
        {"end", "end", ""},
        {"ending", "end", std::nullopt},
        {"Title x", "title", std::nullopt},
        {"title\u00a0x", "title", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyword(c.line, c.word), c.rest) << c.line;
}

TEST(MermaidHelpers, TakeIdSafeIdCleanLabel)
{
    using Split = std::pair<std::string_view, std::string_view>;
    // The id ends at the first character that cannot belong to it. Leading space is not skipped,
    // so " a" gives an empty id and the whole text back.
    EXPECT_EQ(take_id("A-->B"), (Split{"A", "-->B"}));
    EXPECT_EQ(take_id("-x"), (Split{"", "-x"}));
    EXPECT_EQ(take_id("node_1[Label]"), (Split{"node_1", "[Label]"}));
    EXPECT_EQ(take_id("abcé"), (Split{"abc", "é"}));
    EXPECT_EQ(take_id(" a"), (Split{"", " a"}));

    // Outer spaces are trimmed before replacement, and the result is never empty here. The two
    // UTF-8 bytes of the accented letter give one underscore, not two.
    const std::pair<const char*, const char*> safe[] = {
        {"   ", "_"}, {"two words", "two_words"}, {"a-b", "a-b"}, {"caf\u00e9", "caf_"}, {" a.b ", "a_b"}, {"", "_"},
    };
    for (const auto& [in, out] : safe) EXPECT_EQ(safe_id(in), out) << in;

    // Quotes are removed only as a pair. A single quote character must not count as both its own
    // opening and closing quote.
    const std::pair<const char*, const char*> labels[] = {
        {"\"\"", ""},
        {"\"", "\""},
        {" \"Hello<br/>big   world\" ", "Hello big world"},
        {"\"open", "\"open"},
        {"a<br />b<br>c", "a b c"},
        {"  plain  ", "plain"},
    };
    for (const auto& [in, out] : labels) EXPECT_EQ(clean_label(in), out) << in;
}

TEST(MermaidRecognition, HeaderLines)
{
    // Recognised means that the header is accepted and something was translated, so a bare pie
    // fails as well. Comments, blank lines and closed front matter may come before the header;
    // unclosed front matter hides it.
    const struct {
        const char* body;
        bool recognised;
    } cases[] = {
        {"pie\n\"A\": 1\n", true},
        {"pie showData title Pets\nA: 1\n", true},
        {"\n  \n%% comment\n%%{init: {}}%%\npie\nA: 1\n", true},
        {"---\ntitle: x\n---\npie\nA: 1\n", true},
        {"---\npie\nA: 1\n", false},
        {"---\n", false},
        {"%\npie\nA: 1\n", false},
        {"Pie\nA: 1\n", false},
        {"graph TD;\nA-->B\n", false},
        {"graph LR extra\nA-->B\n", false},
        {"gantt title\nx: 2024-01-01, 1d\n", false},
        {"flowchart\n", false},
        {"pie\n", false},
        {"", false},
        {"sequence\nA->B: hi\n", false},
    };
    // The first argument says flowchart throughout, yet the pie bodies pass: the header line
    // decides.
    for (const auto& c : cases) EXPECT_EQ(translate("flowchart", c.body).has_value(), c.recognised) << c.body;
}

TEST(MermaidPie, SlicesAndNotesWithBodyLineNumbers)
{
    const auto t = translate("pie",
                             "---\r\n"
                             "config: {}\r\n"
                             "---\r\n"
                             "pie\r\n"
                             "%% comment\r\n"
                             "    title Pets\r\n"
                             "\r\n"
                             "  \"Dogs: big\" : 386\r\n"
                             "  Cats : 8.5e1\r\n"
                             "  Rats : many\r\n"
                             "  Birds\r\n"
                             "  Fish: -inf\r\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->diagram_type, "pie");
    // The colon inside the quoted label does not end it. Values are copied as written, so 8.5e1 is
    // not turned into 85, and -inf passes as a number.
    EXPECT_EQ(t->source, "Slice | Value\nDogs: big | 386\nCats | 8.5e1\nFish | -inf\n");
    EXPECT_EQ(t->notes, (std::vector<MermaidNote>{{6, "title (use the block's title= attribute)"},
                                                  {10, "non-numeric slice value"},
                                                  {11, "unrecognized statement"}}));
    // Only notes and no slice: nothing to draw, so no translation.
    EXPECT_FALSE(translate("", "pie\ntitle x\nA: b\n"));
}

} // namespace
} // namespace vorn_parse::mermaid_compat
