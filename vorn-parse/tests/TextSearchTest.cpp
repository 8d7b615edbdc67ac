/*
 * Exercises text search from the query down to the choice of one hit. find_text yields hits with a
 * slot, a position and an exactness flag, resolve turns a list of hits into a policy and perhaps a
 * pick, and find_text_json writes the outcome as JSON. Positions are checked twice, against
 * figures written by hand and against a slow count from the start of the source. The last test
 * measures processor time and changes the allocator settings for that.
 */
#include "vorn-parse/src/edit/TextSearch.h"

#include "vorn-parse/src/edit/BlockList.h"
#include "vorn-parse/tests/CpuTime.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <nlohmann/json.hpp>

using namespace vorn_parse::edit;

namespace {

struct Expected {
    std::string slot;
    std::size_t line, col, len;
    bool exact;
    std::string found; // the source bytes of the hit
};

void expect_hits(const std::string& source, const std::string& query, const std::vector<Expected>& expected)
{
    const std::vector<TextHit> hits = find_text(source, query);
    // A wrong number of hits leaves this helper at once, so the loop never indexes past either
    // vector; the calling test goes on with its next query.
    ASSERT_EQ(hits.size(), expected.size()) << query;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const TextHit& h = hits[i];
        EXPECT_EQ(h.slot, expected[i].slot) << query;
        EXPECT_EQ(h.line, expected[i].line) << query;
        EXPECT_EQ(h.col, expected[i].col) << query;
        EXPECT_EQ(h.len, expected[i].len) << query;
        EXPECT_EQ(h.exact, expected[i].exact) << query;
        // Cutting the source with the hit's offsets works here because the sources passed in have
        // plain line feeds. Offsets refer to the normalised text, so a source with CRLF would have
        // to be normalised first.
        EXPECT_EQ(source.substr(h.start_offset, h.end_offset - h.start_offset), expected[i].found) << query;
    }
}

TEST(TextSearch, FoldsWhatThePageDoesNotShow)
{
    const std::string bold = "::callout[id=c]\n**Ship** it   now.\n::\n";
    // The hit covers the source, not the folded text: `**Ship**` is 8 characters, and with the run
    // of three blanks the whole comes to 18, though the query has 12. Having needed folding, it is
    // not exact.
    expect_hits(bold, "Ship it now.", {{"body(1)", 2, 1, 18, false, "**Ship** it   now."}});
    expect_hits("::callout[id=c]\nShip it now.\n::\n", "Ship it now.", {{"body(1)", 2, 1, 12, true, "Ship it now."}});
    // The query's trailing punctuation is optional; the core alone is exact too.
    expect_hits("::callout[id=c]\nShip it now\n::\n", "ship it now!", {{"body(1)", 2, 1, 11, false, "Ship it now"}});
    expect_hits("::callout[id=c]\nShip it now\n::\n", "Ship it now!", {{"body(1)", 2, 1, 11, true, "Ship it now"}});
    // Link targets vanish, typographic quotes fold, a trailing anchor group is dropped.
    expect_hits("::callout[id=c]\nRead [the “guide”](/g) first {#x}\n::\n", "the \"guide\" first",
                {{"body(1)", 2, 7, 22, false, "the “guide”](/g) first"}});
    // Columns count characters, not bytes.
    expect_hits("::callout[id=c]\nÉté à café crème\n::\n", "CRÈME", {{"body(1)", 2, 12, 5, false, "crème"}});
}

TEST(TextSearch, GapsAndOverlaps)
{
    const std::string source = "::callout[id=c]\nThe quick brown fox jumps\nThe quick cat\n::\n";
    // An ellipsis, as one character or three dots, stands for text between the parts. `quick`
    // starts at column 5 and the hit runs through `jumps`, 21 characters on; the second line has
    // no `jumps` and gives nothing.
    expect_hits(source, "quick … jumps", {{"body(1)", 2, 5, 21, false, "quick brown fox jumps"}});
    expect_hits(source, "The quick...fox", {{"body(1)", 2, 1, 19, false, "The quick brown fox"}});
    // Hits may overlap: in `aaa` the search for `aa` resumes one character after the last start,
    // not after its end.
    expect_hits("::callout[id=c]\naaa\n::\n", "aa", {{"body(1)", 2, 1, 2, true, "aa"}, {"body(1)", 2, 2, 2, true, "aa"}});
    // Once blanks and closing punctuation are dropped this query has nothing left, and an empty
    // query matches nothing.
    EXPECT_TRUE(find_text(source, " ?! ").empty());
    EXPECT_TRUE(find_text(source, "cat … jumps").empty());
}

TEST(TextSearch, Attribution)
{
    const std::string source = "::page[route=/a]\n"
                               "::hero[id=h title=\"Big Sale today\" image=/sale-today.png]\n# Sale today\n::\n"
                               "::data[id=d]\n| Name | Price |\n|---|---|\n| Tea | 3 today |\n::\n"
                               "::columns[id=cols]\nLeft today\n---\nRight\n::\n"
                               "Page prose today\n"
                               "::\n"
                               "---\n";
    // The image path also contains the word but gives no hit. In the data block the header is row
    // 1 and the dashed line is not counted, so the tea price sits in cell(2,2).
    const std::vector<TextHit> hits = find_text(source, "today");
    std::vector<std::string> places;
    for (const TextHit& h : hits)
        places.push_back((h.id ? *h.id : "-") + " " + h.kind + " " + h.slot + " " + h.route.value_or("?") + " " + h.snippet);
    EXPECT_EQ(places, (std::vector<std::string>{"h hero attr(title) /a Big Sale today", "h hero headline /a Sale today",
                                                "d data cell(2,2) /a 3 today", "cols columns body(1) /a Left today",
                                                "- markdown body(1) /a Page prose today"}));
    // A block nested in columns is no row: its words belong to the columns block.
    const std::vector<TextHit> nested = find_text("::columns[id=k]\nLeft\n---\n::callout[id=inner]\nDeep words\n::\n::\n", "deep words");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].id, std::string("k"));
    EXPECT_EQ(nested[0].kind, "columns");
    EXPECT_EQ(hits[0].label(), "h › title");
    EXPECT_EQ(hits[2].label(), "d › row 2 col 2");
    // Where a block has no id, its kind takes the place of the id in the label.
    EXPECT_EQ(candidates_words({hits[1], hits[4]}), "h › headline, markdown › body 1");
}

TEST(TextSearch, PickRule)
{
    // The variants differ from this hit in one field each, route or exactness, so each verdict
    // below can be traced to that field.
    TextHit a{std::nullopt, "markdown", std::string("/a"), "body(1)", 1, 1, 1, 0, 1, true, "x"};
    TextHit b = a;
    b.route = "/b";
    TextHit loose = a;
    loose.exact = false;
    EXPECT_EQ(resolve({}, std::nullopt).policy, Policy::none);
    EXPECT_EQ(resolve({a}, std::nullopt).policy, Policy::exact);
    EXPECT_EQ(resolve({loose}, std::nullopt).policy, Policy::normalized);
    EXPECT_EQ(resolve({a, loose}, std::nullopt).pick, a); // one exact among several
    // Both hits are exact, so exactness cannot decide and the current route does. With `/c`
    // neither hit is on the page: nothing is picked, and both stay as candidates.
    const Resolved on_b = resolve({a, b}, std::string("/b"));
    EXPECT_EQ(on_b.policy, Policy::current_route);
    EXPECT_EQ(on_b.pick, b);
    const Resolved on_c = resolve({a, b}, std::string("/c"));
    EXPECT_EQ(on_c.policy, Policy::ambiguous);
    EXPECT_FALSE(on_c.pick);
    EXPECT_EQ(on_c.candidates.size(), 2u);
    TextHit routeless = a;
    routeless.route.reset();
    // A missing route gives nothing to choose by, so the two hits stay ambiguous.
    EXPECT_EQ(resolve({routeless, routeless}, std::nullopt).policy, Policy::ambiguous);
}

TEST(TextSearch, JsonKeysInByteOrder)
{
    // ordered_json keeps the keys as they stand in the text. The plain json type would sort them
    // while parsing and hide a wrong order.
    const nlohmann::ordered_json out = nlohmann::ordered_json::parse(
        find_text_json("::page[route=/b]\nHello world\n::\n", "hello world", std::string("/b")));
    std::vector<std::string> top, hit;
    for (const auto& [k, v] : out.items()) top.push_back(k);
    for (const auto& [k, v] : out["hits"][0].items()) hit.push_back(k);
    EXPECT_EQ(top, (std::vector<std::string>{"hits", "pick", "policy"}));
    EXPECT_EQ(hit, (std::vector<std::string>{"col", "end_offset", "exact", "id", "kind", "len", "line", "route",
                                             "slot", "snippet", "start_offset"}));
    // The query is lower case and the source is not, so the single hit counts as normalized.
    EXPECT_EQ(out["policy"], "normalized");
    // The block has no id; the key is still written, with null as its value.
    EXPECT_TRUE(out["pick"]["id"].is_null());
    EXPECT_EQ(find_text_json("x", "", std::nullopt), R"({"hits":[],"pick":null,"policy":"none"})");
}

// Line, column and length of a hit counted the slow, obvious way: from the start of the (normalised)
// source, in characters.
struct Place {
    std::size_t line, col, len;
    friend bool operator==(const Place&, const Place&) = default;
};

Place counted_place(std::string_view normalised, std::size_t start, std::size_t end)
{
    const auto chars = [](std::string_view s) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so the two bytes
        // of É (C3 89) count once.
        return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    const std::string_view before = normalised.substr(0, start);
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return {std::size_t(std::count(before.begin(), before.end(), '\n')) + 1, chars(before.substr(line_start)) + 1,
            chars(normalised.substr(start, end - start))};
}

TEST(TextSearch, LinesAndColumnsAgreeWithCountingFromTheStart)
{
    struct Case {
        std::string source, query;
        std::size_t hits;
    };
    const std::vector<Case> cases{
        {"::callout[id=c]\r\nfirst line\r\nthe word and the word\r\n::\r\n", "word", 2},
        {"::callout[id=c]\n\tindented\tword\t\tword\n::\n", "word", 2},
        {"::callout[id=c]\nÉté — 日本語 “quoted” café word, then 🎸 word\n::\n", "word", 2},
        {"::callout[id=c]\nÉté **crème** brûlée *crème*\n::\n", "crème", 2},
        {"::callout[id=c]\nxx ab ab ab\n::\n", "ab", 3},
        {"Prose at the very end: the last word", "word", 1},
        {"::callout[id=c]\n| ünï | cöde | more cöde |\n::\n", "cöde", 2},
        {"::callout[id=c]\nfrom here … to there, from here to there\n::\n", "from…there", 2},
    };
    for (const Case& c : cases) {
        // Hit offsets index the text after normalising, so the slow count must run over the same
        // text; with the raw CRLF source they would point too far left.
        const std::string normalised = normalise(c.source);
        const std::vector<TextHit> hits = find_text(c.source, c.query);
        EXPECT_EQ(hits.size(), c.hits) << c.source;
        for (const TextHit& h : hits)
            EXPECT_EQ((Place{h.line, h.col, h.len}), counted_place(normalised, h.start_offset, h.end_offset))
                << c.source << " @" << h.start_offset;
    }
}

// One long line with a hit every 16 bytes (in prose, after link and group openers, in table
// cells): the work grows with the line, not with the line times its hits. Four times the line may
// cost at most eight times the time. Times are the processor time of this thread, the best of three
// runs after one that warms the allocator. On a virtual machine the first touch of fresh memory
// can cost more than the search itself, so the allocator is asked to keep what it was given
// instead of handing large blocks back to the system after every run.
TEST(TextSearch, ALongLineFullOfHitsCostsInProportionToItsLength)
{
    // These settings hold for the whole process, so tests that run later in the same binary
    // inherit them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    struct Case {
        std::string unit, query;
    };
    const std::vector<Case> cases{
        {"ab bbbbbbbbbbbbb", "a"}, {"{a bbbbbbbbbbbbb", "a"}, {"](a bbbbbbbbbbbb", "a"}, {"| a bbbbbbbbbbbb", "a"}};
    for (const Case& c : cases) {
        const auto line_of = [&](std::size_t bytes) {
            std::string line;
            while (line.size() < bytes) line += c.unit;
            return line;
        };
        const std::string small_line = line_of(32 * 1024), large_line = line_of(128 * 1024);
        // Also serves as the warming run before the timing. At one hit per 16-byte unit, the 128
        // KiB line must give 8192 hits and the small one would give 2048.
        EXPECT_EQ(find_text(large_line, c.query).size(), large_line.size() / c.unit.size()) << c.unit;
        const auto seconds_for = [&](const std::string& line) {
            // Starts above any real timing, so the first run replaces it. The minimum is used
            // because interruptions can only add time.
            double best = 1e9;
            for (int run = 0; run < 3; ++run)
                best = std::min(best, vorn_parse::testing::cpu_seconds_of([&] { (void)find_text(line, c.query); }));
            return best;
        };
        const double small = seconds_for(small_line);
        const double large = seconds_for(large_line);
        // Linear work would take about 4 times as long on the large line, work that grows with
        // line times hits about 16 times; a limit of 8 tells them apart with room for noise on
        // both sides.
        EXPECT_LT(large, 8 * small) << "'" << c.unit << "': " << small << " s, then " << large << " s";
    }
}

} // namespace
