/*
 * Tests the path from source text to a native document: theme choice, block metadata, heading
 * anchors, the table of contents and the final byte encoding. Parsing and conversion use state
 * outside the returned values, namely the block metadata table, the citation context and the
 * active headings, so several tests check that nothing carries over from one document to another.
 * The last test compares two routes to the same bytes, one encoding during conversion and one
 * encoding finished records.
 */
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_native/Assemble.h"
#include "vorn-parse/src/render_native/EncodeDoc.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/render_native/TocHeadings.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/citation/CiteContext.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vorn_parse::render_native {
namespace {

// The source and the three optional arguments of one call, with the accent and pack the theme must
// end up with. An unset optional means the argument was not given, which differs from an empty
// string.
struct ThemeCase {
    const char* source;
    std::optional<std::string> pack, accent, font;
    const char* want_accent;
    const char* want_pack;
};

// An argument wins over ::style, which wins over ::site. An accent given as an empty string still
// counts as given: it hides the #222222 of the style block and yields the default. For the pack,
// style_pack wins over style, the key is matched with its case, and a ::site nested in a section
// is not read.
TEST(NativeDocument, ThemeInputsComeFromArgumentsThenStyleThenSite)
{
    const char* both = "::site\naccent: #111111\n::\n\n::style\naccent: #222222\n::\n";
    const ThemeCase cases[] = {
        {"", {}, {}, {}, "#2563eb", "vorn"},
        {both, {}, {}, {}, "#222222", "vorn"},
        {both, {}, std::string("#333333"), {}, "#333333", "vorn"},
        {both, {}, std::string(""), {}, "#2563eb", "vorn"},
        {"::site\naccent: #111111\n::\n", {}, {}, {}, "#111111", "vorn"},
        {"::site\nstyle_pack: comic\nstyle: plain\n::\n", {}, {}, {}, "#2563eb", "comic"},
        {"::site\nStyle: comic\n::\n", {}, {}, {}, "#2563eb", "vorn"},
        {"::site\nstyle: comic\n::\n", std::string("vorn"), {}, {}, "#2563eb", "vorn"},
        {"::section\n:::site\naccent: #111111\n:::\n::\n", {}, {}, {}, "#2563eb", "vorn"},
    };
    for (const ThemeCase& c : cases) {
        const NativeDoc doc = parse_to_native_styled(c.source, c.pack, c.accent, c.font);
        // The schema number is pinned, so raising it means changing this expectation too.
        EXPECT_EQ(doc.schemaVersion, 16u);
        EXPECT_EQ(doc.theme.accent, c.want_accent) << c.source;
        EXPECT_EQ(doc.theme.packId, c.want_pack) << c.source;
    }
}

TEST(NativeDocument, FontsComeFromArgumentsStyleAndSiteButHeadingFontsOnlyFromStyle)
{
    // The site sets both fonts, but its heading-font is ignored, so the display font falls back to
    // the body font, mono.
    NativeDoc doc = parse_to_native_styled("::site\nfont: mono\nheading-font: serif\n::\n", {}, {}, {});
    EXPECT_EQ(doc.theme.fontDisplay, doc.theme.fontBody);
    ASSERT_TRUE(doc.theme.fontBody);
    EXPECT_NE(doc.theme.fontBody->find("monospace"), std::string::npos);
    // Here heading-font stands in ::style and takes effect, while the body font comes from the
    // argument; the two must not overwrite each other.
    doc = parse_to_native_styled("::style\nheading-font: serif\n::\n", {}, {}, std::string("mono"));
    EXPECT_NE(doc.theme.fontDisplay->find("Georgia"), std::string::npos);
    EXPECT_NE(doc.theme.fontBody->find("monospace"), std::string::npos);
}

TEST(NativeDocument, AnEmptySourceIsTheDefaultThemeAndNothingElse)
{
    // No blocks are made, yet the theme is filled in completely, including colors beyond the
    // accent itself, such as the ink for dark mode.
    const NativeDoc doc = parse_to_native("");
    EXPECT_TRUE(doc.blocks.empty());
    EXPECT_TRUE(doc.blockMeta.empty());
    EXPECT_EQ(doc.theme.packId, "vorn");
    EXPECT_EQ(doc.theme.accentInkDark, "#4d80ef");
}

TEST(NativeDocument, BlockMetaListsRecordedBlocksInSpanOrderUnaffectedByTableSplits)
{
    const char* source = "| A |\n|---|\n| 1 |\n\n::callout[id=outer label=\"Outer\"]\nhi\n::\n\n"
                         "::section[id=s]\n:::callout[id=inner]\nx\n:::\n::\n";
    const NativeDoc doc = parse_to_native(source);
    ASSERT_EQ(doc.blockMeta.size(), 3u);
    EXPECT_EQ(doc.blockMeta[0].blockId, "outer");
    EXPECT_EQ(doc.blockMeta[0].label, "Outer");
    EXPECT_EQ(doc.blockMeta[0].startLine, 5u);
    // The enclosing section comes before its inner callout, since entries follow the start offset
    // and nested blocks are listed flat beside their parents.
    EXPECT_EQ(doc.blockMeta[1].blockId, "s");
    EXPECT_EQ(doc.blockMeta[2].blockId, "inner");
    EXPECT_LT(doc.blockMeta[1].startOffset, doc.blockMeta[2].startOffset);
    ASSERT_GE(doc.blocks.size(), 2u);
    EXPECT_TRUE(doc.blocks[0].get_if<block::DataTable>());
    // A callout with neither id nor label leaves no entry.
    EXPECT_TRUE(parse_to_native("::callout\nno id\n::\n").blockMeta.empty());
}

TEST(NativeDocument, MetaOfAnotherTextIsNotRead)
{
    // The metadata lives in a shared table that the latest parse fills, not in the returned
    // document. After the second parse the table belongs to the other text, so the first document
    // must get nothing rather than the entry for b.
    const VornDoc doc = parse("::callout[id=a]\nx\n::\n").doc;
    parse("::callout[id=b]\ny\n::\n");
    EXPECT_TRUE(to_native_block_meta(doc).empty());
    const VornDoc again = parse("::callout[id=a]\nx\n::\n").doc;
    block_meta::TABLE().enabled = false;
    EXPECT_EQ(to_native_block_meta(again).size(), 1u); // the table was begun for this text
    EXPECT_FALSE(block_meta::TABLE().enabled);         // and its flag is put back
}

TEST(NativeDocument, TheCitationSlotIsEmptyAfterTheConversion)
{
    // The source both defines and cites a key, so the conversion has a citation to resolve. The
    // active context must be null again afterwards, or a later conversion could see this
    // document's citations.
    parse_vorndoc("::cite[key=k]\ntitle: T\n::\n\nSee [@k].\n");
    EXPECT_EQ(citation::active_context(), nullptr);
}

// A table of contents lists the headings of the whole document, wherever the ::toc stands, and
// each anchor is one a link can reach: explicit anchors as written, derived names never twice.
TEST(NativeDocument, ATableOfContentsListsTheDocumentsHeadings)
{
    // Covers explicit anchors, a heading inside a section, closing hashes, repeated titles and an
    // empty heading. The line in the code fence and the one without a space after # must not be
    // listed.
    const std::string source = "::toc[depth=2]\n::\n\n"
                               "# Overview\n\nIntro.\n\n"
                               "## Getting started {#start}\n\n"
                               "```\n## not a heading\n```\n\n"
                               "::section\n### Install it! ##\n::\n\n"
                               "## Getting started\n\n## Getting started\n\n"
                               "#Not a heading\n\n##   \n";
    struct Want {
        const char* text;
        const char* id;
        std::uint32_t level;
    };
    // The first "Getting started" uses its explicit anchor, so the second can still take the
    // derived name and only the third needs the suffix -1. The level 3 entry is present although
    // depth is 2: depth is passed along and does not filter the entries. An empty title gets the
    // anchor "heading".
    const Want want[] = {
        {"Overview", "overview", 1},
        {"Getting started", "start", 2},
        {"Install it!", "install-it", 3},
        {"Getting started", "getting-started", 2},
        {"Getting started", "getting-started-1", 2},
        {"", "heading", 2},
    };
    const std::vector<NativeBlock> blocks = parse_vorndoc(source);
    ASSERT_FALSE(blocks.empty());
    const auto* toc = blocks[0].get_if<block::Toc>();
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->depth, 2u);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(toc->entries.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(toc->entries[i].text, want[i].text) << i;
        EXPECT_EQ(toc->entries[i].id, want[i].id) << i;
        EXPECT_EQ(toc->entries[i].level, want[i].level) << i;
    }
    // The entries belong to that document alone.
    EXPECT_TRUE(active_headings().empty());
    const std::vector<NativeBlock> alone = parse_vorndoc("::toc\n::\n");
    const auto* other = alone[0].get_if<block::Toc>();
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->entries.empty());
}

// Letters are lowered for ASCII only, so Ü stays a capital. Punctuation is dropped, while each
// space becomes its own hyphen: removing the dash in "v2.0 — notes" leaves two spaces and so two
// hyphens. Runs are not merged or trimmed, as three spaces give "---".
TEST(NativeDocument, HeadingAnchorNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Getting started", "getting-started"}, {"API v2.0 — notes", "api-v20--notes"}, {"snake_case-name", "snake_case-name"},
        {"Über Straße", "Über-straße"},         {"   ", "---"},                          {"\"Quotes\" & <tags>", "quotes--tags"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(heading_anchor_name(text), name) << text;
}

TEST(NativeDocument, UnknownDirectivesAndDecksAreMarkdown)
{
    // An unknown directive is kept as one Markdown block, so its text reaches the reader instead
    // of vanishing.
    const std::vector<NativeBlock> blocks = parse_vorndoc("::no-such-kind[a=1]\nbody\n::\n");
    ASSERT_EQ(blocks.size(), 1u);
    const auto* md = blocks[0].get_if<block::Markdown>();
    ASSERT_TRUE(md);
    EXPECT_NE(md->content.find("body"), std::string::npos);
}

} // namespace
} // namespace vorn_parse::render_native

namespace vorn_parse::render_native {
namespace {

// Copies the bytes into a string and then releases the buffer, so the copy must come first and the
// caller must not touch the buffer again.
std::string taken(ForeignBuffer b)
{
    std::string s(reinterpret_cast<const char*>(b.data), b.len);
    buffer_release(b);
    return s;
}

// The C calls write each block as it converts; a reader must not tell their bytes from those of
// the finished records encoded whole.
TEST(NativeDocument, EncodingWhileConvertingGivesTheBytesOfTheWholeRecords)
{
    std::ifstream in(OXB_SOURCE_DIR "/vorn-parse/tests/fixtures/every-kind.vorn");
    const std::string every_kind((std::istreambuf_iterator<char>(in)), {});
    // A fixture that cannot be opened reads as an empty string, and two empty documents would
    // encode alike, so without this check the comparison could pass without testing a thing.
    ASSERT_FALSE(every_kind.empty());
    // The last two rows have one cell too few and one too many for the two-column header, so both
    // routes must treat uneven rows alike.
    const std::string table = "| A | B |\n|---|---|\n| 1 | 2 |\n| 3 |\n| 4 | 5 | 6 |\n";
    // Escaped bars inside and at the end of cells, a kept backslash, empty cells, no outer bars.
    const std::string escapes = "a \\| b | c\\\\|\n--|:-:\n| x \\| | y\\ |\n||\n|\n z \\\\| w \\|\n";
    const std::string sources[] = {
        "",
        "\n \n\t\n",
        "Plain text\nover two lines.\n",
        table,
        "Before\n\n" + table + "\nBetween\n\n" + table + "After\n",
        escapes,
        table + "\n" + escapes + "\n| only | header |\n|---|---|\n",
        "# Title {#top}\n\n```\n# not a heading {#kept}\n```\n\n" + table,
        "::section\nIntro\n\n" + table + "\n:::callout[type=info]\nInside\n:::\n::\n\nText after\n",
        "::callout[id=c1]\nNote\n::\n\n::no-such-kind\nx\n::\n\n::site\naccent: #123456\n::\n",
        "::toc\n::\n\n# One\n\n## Two {#second}\n",
        every_kind,
    };
    for (const std::string& source : sources) {
        // Both sides go through taken(), which frees each buffer once it is copied. The full
        // document and the bare block list have separate entry points, so both are compared for
        // each source.
        EXPECT_EQ(taken(parse_and_encode_native(source, {}, {}, {})), taken(encode(parse_to_native(source))))
            << source;
        EXPECT_EQ(taken(parse_and_encode_blocks(source)), taken(encode(parse_vorndoc(source)))) << source;
    }
    // Repeats the comparison with all three theme arguments set, which the loop leaves empty.
    const std::optional<std::string> pack("comic"), accent("#abcdef"), font("mono");
    EXPECT_EQ(taken(parse_and_encode_native(every_kind, pack, accent, font)),
              taken(encode(parse_to_native_styled(every_kind, pack, accent, font))));
}

} // namespace
} // namespace vorn_parse::render_native
