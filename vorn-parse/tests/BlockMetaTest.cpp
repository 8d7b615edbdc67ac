/*
 * Checks the side table that a parse fills with block ids and labels, keyed by source span, and
 * the hash that ties the table to its text. The table belongs to the calling thread and describes
 * the last text parsed there, so each test parses first and then reads a snapshot. Code holding an
 * older document must compare hashes before using the table.
 */
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/block_meta/SourceHash.h"
#include "vorn-parse/src/parse/Parse.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vorn_parse;

namespace {

// The parsed document is dropped; the result is read from the table the parse leaves behind.
std::vector<std::pair<Span, BlockMeta>> meta_of(const std::string& text)
{
    parse(text);
    return block_meta::snapshot();
}

TEST(BlockMeta, RecordsIdsAndMetadataLabels)
{
    // A block with neither an id nor a label to record leaves no entry at all.
    EXPECT_TRUE(meta_of("::callout\nx\n::\n").empty());
    const auto metric = meta_of("::metric[label=Revenue id=m1]\n::\n");
    ASSERT_EQ(metric.size(), 1u);
    // The label of a metric is not recorded, whereas those of the callout and the unknown kind
    // below are.
    EXPECT_EQ(metric[0].second, (BlockMeta{"m1", std::nullopt}));
    EXPECT_EQ(metric[0].first, (Span{1, 2, 0, 32}));
    const auto callout = meta_of("::callout[label=Note]\nx\n::\n");
    ASSERT_EQ(callout.size(), 1u);
    EXPECT_EQ(callout[0].second, (BlockMeta{std::nullopt, "Note"}));
    const auto unknown = meta_of("::no-such-kind[label=Mine]\n::\n");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].second, (BlockMeta{std::nullopt, "Mine"}));
}

TEST(BlockMeta, IdsAreReadAsText)
{
    struct Case {
        std::string attrs;
        std::optional<std::string> id;
    };
    // Unquoted values are typed before they become text, so 007 turns into "7" and 1e3 into
    // "1000", while quotes keep "007". A blank id counts as absent, but blanks around a real id
    // are kept.
    const Case cases[] = {
        {"[id=42]", "42"}, {"[id=007]", "7"}, {"[id=true]", "true"}, {"[id=\"007\"]", "007"},
        {"[id=\"\"]", std::nullopt}, {"[id=\"  \"]", std::nullopt}, {"[id=\" a \"]", " a "}, {"[id=null]", std::nullopt},
        {"[id=2.5]", "2.5"}, {"[id=1e3]", "1000"},
    };
    for (const auto& c : cases) {
        const auto entries = meta_of("::callout" + c.attrs + "\nx\n::\n");
        if (!c.id) {
            EXPECT_TRUE(entries.empty()) << c.attrs;
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.attrs;
        EXPECT_EQ(entries[0].second.id, c.id) << c.attrs;
    }
}

TEST(BlockMeta, AttributeLineFallbackFeedsTheRecord)
{
    // The attributes stand on the first body line here instead of after the block name.
    const auto entries = meta_of("::callout\n[id=from-body]\ntext\n::\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second.id, "from-body");
}

TEST(BlockMeta, SameOffsetsReplaceAndTableFollowsTheLastParse)
{
    // Parsing plain text first leaves the table without entries, so the single row below comes
    // from the two records.
    parse("x");
    block_meta::record({1, 1, 0, 5}, "callout", {{"id", std::string("first")}});
    block_meta::record({1, 1, 0, 5}, "callout", {{"id", std::string("second")}});
    auto entries = block_meta::snapshot();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].second.id, "second");

    const std::string first = "::callout[id=a]\nx\n::\n";
    const auto doc = parse(first);
    // This parse replaces the table, so its hash no longer matches the first document.
    parse("::callout[id=b]\ny\n::\n");
    // The renderer's conversion enables the table only when its hash matches the document.
    {
        // The hashes differ, so the scope disables the table and the snapshot is empty until the
        // block ends, when the earlier state returns.
        block_meta::MetaScope scope(block_meta::TABLE().source_hash == source_hash(doc.doc.source));
        EXPECT_TRUE(block_meta::snapshot().empty());
    }
    EXPECT_TRUE(block_meta::TABLE().enabled);
    // Parsing the same text twice must still leave one entry, not two.
    parse(first);
    const auto again = parse(first);
    block_meta::MetaScope scope(block_meta::TABLE().source_hash == source_hash(again.doc.source));
    EXPECT_EQ(block_meta::snapshot().size(), 1u);
}

TEST(BlockMeta, TablesArePerThread)
{
    parse("::callout[id=main]\nx\n::\n");
    // Starts at a value the thread cannot leave by accident, so the 0 below must have been written
    // by it; join makes sure of that before the read.
    std::size_t other_entries = 99;
    std::thread([&] { other_entries = block_meta::snapshot().size(); }).join();
    EXPECT_EQ(other_entries, 0u);
    EXPECT_EQ(block_meta::snapshot().size(), 1u);
}

TEST(BlockMeta, ContentStart)
{
    parse("Intro\n::callout\nbody\n::\n");
    EXPECT_EQ(block_meta::content_start({2, 4, 6, 23}), (std::pair<std::size_t, std::size_t>{16, 3}));
    EXPECT_FALSE(block_meta::content_start({1, 1, 0, 5}));      // not a directive
    EXPECT_FALSE(block_meta::content_start({2, 2, 6, 15}));     // no line feed inside
    EXPECT_FALSE(block_meta::content_start({2, 4, 6, 99}));     // past the text
    EXPECT_FALSE(block_meta::content_start({2, 4, 23, 6}));     // reversed
    // The accented letter takes bytes 4 and 5 in UTF-8, so an end offset of 5 splits it.
    parse("::x\n\u00e9\n::\n");
    EXPECT_FALSE(block_meta::content_start({1, 2, 0, 5}));      // ends inside a character
}

TEST(SourceHash, MatchesSipHash13WithZeroKeysAndTheStringTerminator)
{
    EXPECT_EQ(source_hash(""), 3476900567878811119ULL);
    EXPECT_EQ(source_hash("a\nb\n"), 3238666918684596351ULL);
    EXPECT_EQ(source_hash("::callout[type=info]\nHello\n::\n"), 9420020319594319975ULL);
    EXPECT_EQ(source_hash("größe"), 17208246870197353898ULL);
}

TEST(SourceHash, SipHash24ReferenceVector)
{
    // The reference vector of the SipHash paper: key 00..0f, message 00..0e.
    std::string message;
    // Built byte by byte because the message starts with a zero, which would end a C string at
    // once.
    for (int i = 0; i < 15; ++i) message.push_back(static_cast<char>(i));
    // The sixteen key bytes are passed as two little-endian 64-bit words, followed by 2 rounds per
    // message word and 4 at the end.
    EXPECT_EQ(siphash(message, 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, 2, 4), 0xa129ca6149be45e5ULL);
}

} // namespace
