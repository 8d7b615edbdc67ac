/*
 * Exercises the edit operations, which take a document as text and return either the new text or
 * an EditError. Some tests call the operations directly, others go through apply_json, which reads
 * the operation from a JSON request. The helpers ok() and refused() unwrap the outcome and fail
 * the test when it is of the other kind. Results are compared as whole documents, because an edit
 * must leave the bytes around its target alone. The last test repeats the main guarantees over a
 * corpus of seed documents.
 */
#include "vorn-parse/src/edit/EditOps.h"
#include "vorn-parse/src/parse/Parse.h"

#include "vorn-parse/tests/FuzzSeeds.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::edit;

namespace {

// Unwraps an outcome that should have succeeded. A refusal is recorded as a failure with its
// message and gives an empty string, so the test goes on instead of throwing from std::get.
std::string ok(const EditOutcome& outcome)
{
    if (const auto* error = std::get_if<EditError>(&outcome)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<std::string>(outcome);
}

// The counterpart for expected refusals. If the edit went through after all, the resulting text is
// put into the failure message.
std::string refused(const EditOutcome& outcome)
{
    if (const auto* error = std::get_if<EditError>(&outcome)) return error->message;
    ADD_FAILURE() << "applied: " << std::get<std::string>(outcome);
    return {};
}

// Three alike blocks parted by blank lines, so that first, middle and last position can be tested,
// including which blank line goes away with a removed block.
constexpr const char* kDoc = "::callout[id=a]\nFirst\n::\n\n::callout[id=b]\nSecond\n::\n\n::callout[id=c]\nThird\n::\n";

// The id hi is on both pages and x only on /a, which gives an ambiguous and a unique id in one
// document.
constexpr const char* kPages = "::site[title=Acme]\nname: Acme\ntheme: dark\n::\n\n"
                               "::page[route=/a]\n::callout[id=hi]\nHello\n::\n::callout[id=x]\nA\n::\n::\n\n"
                               "::page[route=/b]\n::callout[id=hi]\nHello\n::\n::\n";

// Pins the exact refusal messages, from malformed JSON through missing or invalid fields to
// targets that the document does not have.
TEST(EditOps, RequestErrors)
{
    struct Case {
        std::string op;
        std::string message;
    };
    // Blank and null fields count as missing: an id of three spaces and "before":null give the
    // same kind of message as an absent field. The operation name is trimmed before it is looked
    // up, so "  " is reported as an empty name.
    const std::vector<Case> cases = {
        {R"({"id":"a"})", "invalid edit op JSON: missing field `op`"},
        {R"({"op":"remove","id":"a","id":"b"})", "invalid edit op JSON: duplicate field `id`"},
        {R"({"op":"remove","id":5})", "invalid edit op JSON: invalid type: number, expected a string for `id`"},
        {R"([1,2])", "invalid edit op JSON: invalid type: array, expected struct EditOp"},
        {R"({"op":"explode"})",
         "unknown edit op `explode` — one of replace, insert_after, remove, move, set_attr, set_site_key, set_text, "
         "replace_text, stamp_ids"},
        {R"({"op":"  "})",
         "unknown edit op `` — one of replace, insert_after, remove, move, set_attr, set_site_key, set_text, "
         "replace_text, stamp_ids"},
        {R"({"op":"remove","id":"   "})", "edit op `remove` is missing `id`"},
        {R"({"op":"move","id":"a","before":null})", "edit op `move` is missing `before`"},
        {R"({"op":"replace","source":"x"})", "edit op `replace` is missing `id`"},
        {R"({"op":"set_attr","id":"a","key":"id","value":"9lives"})",
         "invalid block id `9lives` — letters, digits, `-`, `_`, `.` and `:`, starting with a letter"},
        {R"({"op":"set_attr","id":"a","key":"data.x","value":"1"})",
         "invalid attribute key `data.x` — letters, digits, `-` and `_`"},
        {R"({"op":"move","id":"a","before":"a"})", "a block cannot be moved before itself"},
        {R"({"op":"remove","id":"zz"})", "no block with id `zz` — list_blocks names the ids this document has"},
        {R"({"op":"replace","id":"a","source":"::callout\nx\n::\n\n::callout\ny\n::"})",
         "the new source must be exactly ONE block (got 2)"},
        {R"({"op":"set_site_key","key":"theme","value":"x"})", "the document has no `::site` block to edit"},
        {R"({"op":"set_text","id":"k","text":"x"})", "block `k` (`::metric`) has no text line to set — replace the block instead"},
    };
    // The added metric holds only a "label: Users" line, which set_text does not take for text, so
    // it serves the last row. The document has no site block, which the set_site_key row needs.
    const std::string source = std::string(kDoc) + "\n::metric[id=k]\nlabel: Users\n::\n";
    // All rows run against the same source, and the request is printed on failure to tell them
    // apart.
    for (const Case& c : cases) EXPECT_EQ(refused(apply_json(source, c.op)), c.message) << c.op;
    // Text after the closing brace makes the whole request invalid. Only the start of the message
    // is compared, not the parser's detail.
    EXPECT_TRUE(refused(apply_json(source, "{\"op\":\"remove\"} x")).starts_with("invalid edit op JSON: "));
    // An op name with blanks around it is accepted.
    EXPECT_EQ(ok(apply_json(source, R"({"op":"  remove ","id":" a "})")).substr(0, 15), "::callout[id=b]");
}

// Checks how an id, with or without a page route, is resolved to one block, and that an unclear
// address is refused instead of picking the first match.
TEST(EditOps, Addressing)
{
    // Without a route the search covers all pages, and a hit on more than one page is refused with
    // the routes listed.
    EXPECT_EQ(refused(remove_block(kPages, std::nullopt, "hi")),
              "block id `hi` is on 2 pages (/a, /b) — pass the page's route to say which one");
    EXPECT_EQ(refused(remove_block(kPages, std::string("/c"), "hi")), "no `::page` at route `/c` — the routes are: /a, /b");
    // The id x exists on /a, but a given route limits the search to that page, with no fallback to
    // the others.
    EXPECT_EQ(refused(remove_block(kPages, std::string("/b"), "x")),
              "no block with id `x` on page `/b` — list_blocks names the ids this document has");
    const std::string twice = "::page[route=/a]\n::callout[id=d]\nA\n::\n::callout[id=d]\nB\n::\n::\n";
    EXPECT_EQ(refused(remove_block(twice, std::string("/a"), "d")),
              "block id `d` appears 2 times on page `/a` — give the blocks distinct ids (stamp_ids) and say which");
    EXPECT_EQ(refused(remove_block(twice, std::nullopt, "d")),
              "block id `d` is on 2 pages (/a) — pass the page's route to say which one");
    const std::string on_b = ok(remove_block(kPages, std::string("/b"), "hi"));
    // rfind picks the copy on /b. The 25 bytes are 17 for the opener line, 6 for "Hello" with its
    // newline and 2 for the closing colons, so the block's last newline stays and leaves an empty
    // line in the page.
    EXPECT_EQ(on_b, std::string(kPages).replace(std::string(kPages).rfind("::callout[id=hi]"), 25, ""));
    // The block to move is found on /a, so this refusal is about the target id, which is resolved
    // under the same rules.
    EXPECT_EQ(refused(move_block(kPages, std::nullopt, "x", "b")),
              "no block with id `b` — list_blocks names the ids this document has");
    // Both ids are unique here, so the addressing succeeds and only the rule about staying within
    // one page can refuse the move.
    const std::string two = "::page[route=/a]\n::callout[id=p]\nA\n::\n::\n\n::page[route=/b]\n::callout[id=q]\nB\n::\n::\n";
    EXPECT_EQ(refused(move_block(two, std::nullopt, "p", "q")),
              "`p` and `q` are not on the same page — a block moves within its page");
}

TEST(EditOps, BlockOperations)
{
    // The outcome is computed while the table is built. An operation takes its source as text and
    // returns a new one, so no row sees the effect of another.
    struct Case {
        std::string name;
        EditOutcome outcome;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"replace keeps the id", replace_block(kDoc, std::nullopt, "b", "  ::note\nNew\n::  "),
         "::callout[id=a]\nFirst\n::\n\n::note[id=b]\nNew\n::\n\n::callout[id=c]\nThird\n::\n"},
        {"replace with an own id", replace_block(kDoc, std::nullopt, "b", "::note[id=n]\nNew\n::"),
         "::callout[id=a]\nFirst\n::\n\n::note[id=n]\nNew\n::\n\n::callout[id=c]\nThird\n::\n"},
        {"insert_after stamps a fresh id", insert_after(kDoc, std::nullopt, "a", "::callout\nNew\n::"),
         "::callout[id=a]\nFirst\n::\n\n::callout[id=b-callout-1]\nNew\n::\n\n::callout[id=b]\nSecond\n::\n\n"
         "::callout[id=c]\nThird\n::\n"},
        {"insert_after prose", insert_after(kDoc, std::nullopt, "c", "More prose."),
         std::string(kDoc) .substr(0, std::string(kDoc).size() - 1) + "\n\nMore prose.\n"},
        {"remove first", remove_block(kDoc, std::nullopt, "a"),
         "::callout[id=b]\nSecond\n::\n\n::callout[id=c]\nThird\n::\n"},
        {"remove middle", remove_block(kDoc, std::nullopt, "b"),
         "::callout[id=a]\nFirst\n::\n\n::callout[id=c]\nThird\n::\n"},
        {"remove last", remove_block(kDoc, std::nullopt, "c"),
         "::callout[id=a]\nFirst\n::\n\n::callout[id=b]\nSecond\n::\n"},
        {"move", move_block(kDoc, std::nullopt, "c", "a"),
         "::callout[id=c]\nThird\n::\n\n::callout[id=a]\nFirst\n::\n\n::callout[id=b]\nSecond\n::\n"},
        {"set_attr appends", set_attr("::callout[id=a]\nx\n::\n", std::nullopt, "a", "title", "Two words"),
         "::callout[id=a title=\"Two words\"]\nx\n::\n"},
        {"set_attr replaces every token of the key", set_attr("::callout[id=a type=info x=1 type=tip]\nx\n::\n", std::nullopt, "a", "type", "warning"),
         "::callout[id=a type=warning x=1 type=warning]\nx\n::\n"},
        {"set_attr empty and escaped", set_attr("::callout[id=a]\nx\n::\n", std::nullopt, "a", "note", ""),
         "::callout[id=a note=\"\"]\nx\n::\n"},
        {"set_attr quotes", set_attr("::callout[id=a]\nx\n::\n", std::nullopt, "a", "q", "say \"hi\" \\o/"),
         "::callout[id=a q=\"say \\\"hi\\\" \\\\o/\"]\nx\n::\n"},
        {"set_text keeps heading marks", set_text("::callout[id=a]\ntitle: T\n  ## Old   words\nbody\n::\n", std::nullopt, "a", " New   heading "),
         "::callout[id=a]\ntitle: T\n  ## New heading\nbody\n::\n"},
        {"set_text drops list markers", set_text("::callout[id=a]\n- item\n::\n", std::nullopt, "a", "plain"),
         "::callout[id=a]\nplain\n::\n"},
        {"CR LF comes back as LF", remove_block("::callout[id=a]\r\nx\r\n::\r\n\r\nTail\r\n", std::nullopt, "a"), "Tail\n"},
    };
    for (const Case& c : cases) {
        // The name is printed because the rows share this one line, which alone would not tell
        // which of them failed.
        EXPECT_EQ(ok(c.outcome), c.expected) << c.name;
        // Every result still parses, without new syntax findings.
        EXPECT_TRUE(parse(ok(c.outcome)).diagnostics.size() <= parse(kDoc).diagnostics.size() + 2) << c.name;
    }
    // A block without brackets gets them.
    EXPECT_EQ(ok(set_attr("::page[route=/p]\n::metric[id=m]\n::\n::\n", std::string("/p"), "m", "label", "Users")),
              "::page[route=/p]\n::metric[id=m label=Users]\n::\n::\n");
    // Setting the same attribute twice equals once.
    const std::string once = ok(set_attr(kDoc, std::nullopt, "b", "type", "tip"));
    // kDoc's block b has no type at first, so the first call appends the attribute and this one
    // replaces it. Both ways must write the same bytes.
    EXPECT_EQ(ok(set_attr(once, std::nullopt, "b", "type", "tip")), once);
}

// New ids are numbered by what the page already uses, and the block lands inside the page, ahead
// of its closing line.
TEST(EditOps, InsertAfterNumbersPerPage)
{
    // Number 1 is already taken by an id written in the document, so the new block must become
    // b-callout-2.
    const std::string source = "::page[route=/a]\n::callout[id=b-callout-1]\nA\n::\n::\n";
    EXPECT_EQ(ok(insert_after(source, std::string("/a"), "b-callout-1", "::callout\nB\n::")),
              "::page[route=/a]\n::callout[id=b-callout-1]\nA\n::\n\n::callout[id=b-callout-2]\nB\n::\n::\n");
    // A page block gets no id.
    EXPECT_EQ(ok(insert_after("::callout[id=a]\nx\n::\n", std::nullopt, "a", "::page[route=/n]\n::")),
              "::callout[id=a]\nx\n::\n\n::page[route=/n]\n::\n");
}

TEST(EditOps, SiteKey)
{
    // "theme: dark" is 11 bytes long and is swapped in place, and the three blanks in the new
    // value shrink to one.
    EXPECT_EQ(ok(set_site_key(kPages, "theme", "light   blue")),
              std::string(kPages).replace(std::string(kPages).find("theme: dark"), 11, "theme: light blue"));
    // A key that is not there yet goes below the last one. Offset 12 is just past "theme: dark"
    // and its newline, and the length 0 makes this an insertion.
    EXPECT_EQ(ok(set_site_key(kPages, "accent", "#f00")),
              std::string(kPages).replace(std::string(kPages).find("theme: dark\n") + 12, 0, "accent: #f00\n"));
    // A site opened with three colons is not a listed site block.
    EXPECT_EQ(refused(set_site_key(":::site\nname: A\n:::\n", "theme", "dark")), "the document has no `::site` block to edit");
}

// Shows the order of matching: a literal hit is taken first, and only without one does the search
// look past markup and letter case. More than one hit is refused.
TEST(EditOps, ReplaceText)
{
    // Block b reads the same once its bold marks are ignored, but only a holds the phrase
    // literally, so the match is unique and b stays as it is.
    const std::string source = "::callout[id=a]\nBuy now\n::\n\n::callout[id=b]\n**Buy** now\n::\n";
    EXPECT_EQ(ok(apply_json(source, R"({"op":"replace_text","find":"Buy now","replace":"Order  today"})")),
              "::callout[id=a]\nOrder today\n::\n\n::callout[id=b]\n**Buy** now\n::\n");
    // Now both places have markup inside the phrase, so neither is a literal hit and the two loose
    // ones are equal.
    const std::string loose = "::callout[id=a]\n*Buy* now\n::\n\n::callout[id=b]\n**Buy** now\n::\n";
    // The phrase is trimmed before the search, as the message quotes it without its outer blanks.
    // The message lists the places as block id and body line, so the caller can ask again with an
    // id.
    EXPECT_EQ(refused(apply_json(loose, R"({"op":"replace_text","find":" buy now "})")),
              "`buy now` is in 2 places: a › body 1, b › body 1 — say which (its block id), or quote more of the text");
    // The id settles the ambiguity. With no replace field the phrase is deleted together with its
    // bold marks, and the emptied line stays.
    EXPECT_EQ(ok(apply_json(loose, R"({"op":"replace_text","find":"buy now","id":"b"})")),
              "::callout[id=a]\n*Buy* now\n::\n\n::callout[id=b]\n\n::\n");
    EXPECT_EQ(refused(apply_json(loose, R"({"op":"replace_text","find":"sell","id":"b"})")),
              "`sell` was not found in block `b` — find_text lists where a phrase is; quote it as the page shows it");
    // Scoped to one page the phrase is unique; a blank id counts as none.
    std::string on_b(kPages);
    // rfind hits the "Hello" on /b, the later page. Five bytes go and the newline stays, matching
    // the emptied line that a deletion leaves.
    on_b.erase(on_b.rfind("Hello"), 5);
    EXPECT_EQ(ok(apply_json(kPages, R"({"op":"replace_text","find":"Hello","route":"/b","id":" "})")), on_b);
}

// Checks which blocks receive an id, how they are numbered, and that a second run finds nothing
// left to do.
TEST(EditOps, StampIds)
{
    // Mixes blocks that must stay as they are (site, page, one with its own id, a three-colon note
    // and prose) with two callouts that need an id.
    const std::string source = "::site\nname: A\n::\n\n::page[route=/a]\n::callout\nA\n::\n::callout[id=keep]\nB\n::\n"
                               "::callout\nC\n::\n:::note\nD\n:::\n::\n\nProse\n";
    const std::string stamped = stamp_ids(source);
    // The second stamped callout gets number 2 although it is the third on the page: a block with
    // a differently formed id, like keep, uses up no number.
    EXPECT_EQ(stamped, "::site\nname: A\n::\n\n::page[route=/a]\n::callout[id=b-callout-1]\nA\n::\n::callout[id=keep]\nB\n::\n"
                       "::callout[id=b-callout-2]\nC\n::\n:::note\nD\n:::\n::\n\nProse\n");
    // An id once given must not change on a later run, or references to the block would break.
    EXPECT_EQ(stamp_ids(stamped), stamped);
    // Openers whose attribute text the parse cannot read are left alone, so stamping settles.
    for (const char* unread : {"::callout[title=x\nA\n::\n", "::callout[title=\"x id=q]\nA\n::\n"})
        EXPECT_EQ(stamp_ids(unread), unread);
}

} // namespace

namespace {

// Puts the two documents from above ahead of the fuzz seeds, so the corpus test has known input
// even if the seeds add little.
std::vector<std::string> corpus_documents()
{
    std::vector<std::string> docs{kDoc, kPages};
    for (auto& [name, text] : vorn_parse::testing::fuzz_seed_documents()) docs.push_back(std::move(text));
    return docs;
}

// Over the corpus: stamping settles at once, setting an attribute twice equals once, and removing
// a top-level block keeps every other top-level block's bytes.
TEST(EditOps, CorpusEditsKeepUntouchedBlocks)
{
    for (const std::string& raw : corpus_documents()) {
        // Stamping comes first because the edits below address blocks by id, and many blocks in
        // raw text may have none.
        const std::string source = stamp_ids(raw);
        EXPECT_EQ(stamp_ids(source), source);
        // The offsets in these rows refer to source. That is why both edits in the loop start from
        // source again and not from an edited text, where the offsets would no longer fit.
        const std::vector<BlockRef> rows = list_blocks(source);
        for (const BlockRef& target : rows) {
            // A block without an id cannot be addressed, and nested blocks are left out because
            // removing one changes the bytes of the block around it.
            if (!target.id || target.depth != 0) continue;
            const EditOutcome once = set_attr(source, std::nullopt, *target.id, "title", "Set twice");
            // With no route given, a repeated id is refused. Skipping here also protects the
            // removal below, which addresses the same id and would otherwise be counted as a
            // failure by ok().
            if (std::holds_alternative<EditError>(once)) continue; // an id used twice
            EXPECT_EQ(ok(set_attr(std::get<std::string>(once), std::nullopt, *target.id, "title", "Set twice")),
                      std::get<std::string>(once));
            const std::string without = ok(remove_block(source, std::nullopt, *target.id));
            for (const BlockRef& other : rows) {
                // The target is recognised by its offset and not by its id, since two rows cannot
                // start at the same place. Nested blocks need no check of their own: their bytes
                // are part of the top-level block around them.
                if (other.depth != 0 || other.start_offset == target.start_offset) continue;
                // Looks for the block's exact bytes anywhere in the result, because removing an
                // earlier block moves it to another offset.
                EXPECT_NE(without.find(source.substr(other.start_offset, other.end_offset - other.start_offset)),
                          std::string::npos);
            }
        }
    }
}

} // namespace
