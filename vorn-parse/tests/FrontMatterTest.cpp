/*
 * Feeds whole documents and single words through the front matter reader and checks the record,
 * the diagnostics and the body blocks that come back. Most tests build a text between two `---`
 * lines, call `parse`, and look at `doc.front_matter`, which is empty when the record was dropped.
 * The parameterized suite runs one fixed set of checks over a table of bad YAML. The last tests
 * cover large, deeply nested and alias-heavy input, which has to end in a P002 diagnostic.
 */
#include "vorn-parse/src/parse/FrontMatterReader.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::testing;

namespace {

TEST(FrontMatter, ReadsEveryField)
{
    const std::string text =
        "---\n"
        "title: Release plan\n"
        "type: plan\n"
        "format: Chicago\n"
        "status: active\n"
        "scope: workspace-private\n"
        "tags: [audio, \"mix\"]\n"
        "created: 2026-01-02\n"
        "author: Ana\n"
        "confidence: high\n"
        "related:\n"
        "  - path: docs/a.md\n"
        "    relationship: produces\n"
        "    note: ignored\n"
        "  - path: docs/b.md\n"
        "version: 3\n"
        "contributors: [Bo]\n"
        "owner: me\n"
        "---\n"
        "Body\n";
    const auto r = parse(text);
    // The streamed message is evaluated only when the assertion fails, so `diagnostics[0]` is read
    // only when there is one.
    ASSERT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].message;
    ASSERT_TRUE(r.doc.front_matter);
    const FrontMatter& fm = *r.doc.front_matter;
    EXPECT_EQ(fm.title, "Release plan");
    EXPECT_EQ(fm.doc_type, DocType::plan);
    EXPECT_EQ(fm.format, Format::chicago);
    EXPECT_EQ(fm.status, DocStatus::active);
    EXPECT_EQ(fm.scope, Scope::workspace_private);
    EXPECT_EQ(fm.tags, (std::vector<std::string>{"audio", "mix"}));
    EXPECT_EQ(fm.created, "2026-01-02");
    EXPECT_EQ(fm.confidence, Confidence::high);
    ASSERT_TRUE(fm.related);
    ASSERT_EQ(fm.related->size(), 2u);
    EXPECT_EQ((*fm.related)[0].path, "docs/a.md");
    EXPECT_EQ((*fm.related)[0].relationship, Relationship::produces);
    // The second `related` entry gives only a path, so its relationship stays unset and the record
    // is still accepted.
    EXPECT_FALSE((*fm.related)[1].relationship);
    EXPECT_EQ(fm.version, 3u);
    EXPECT_EQ(fm.contributors, (std::vector<std::string>{"Bo"}));
    // A key the record has no field for is kept in `extra` as a YAML node and does not cause a
    // diagnostic.
    ASSERT_TRUE(fm.extra.contains("owner"));
    EXPECT_EQ(fm.extra.at("owner").Scalar(), "me");
    EXPECT_EQ(shapes(r.doc), (std::vector<BlockShape>{{"md", "Body", {20, 20, text.size() - 5, text.size() - 1}}}));
}

TEST(FrontMatter, RegionRecognition)
{
    // Spaces around the three dashes are accepted on both delimiter lines. Four dashes are not a
    // delimiter, and a blank line before the opening one means there is no front matter at all.
    EXPECT_TRUE(parse("  ---  \ntitle: x\n ---\nA").doc.front_matter);
    EXPECT_FALSE(parse("----\ntitle: x\n---\n").doc.front_matter);
    EXPECT_FALSE(parse("\n---\ntitle: x\n---\n").doc.front_matter);
    // An empty region, or one holding only comments, still gives a record with its fields unset.
    // That differs from having no front matter, where the optional itself is empty.
    const auto empty = parse("---\n---\n");
    ASSERT_TRUE(empty.doc.front_matter);
    EXPECT_FALSE(empty.doc.front_matter->title);
    EXPECT_TRUE(empty.diagnostics.empty());
    const auto comments = parse("---\n# only a comment\n---\n");
    EXPECT_TRUE(comments.doc.front_matter);
    EXPECT_TRUE(comments.diagnostics.empty());
    // A lone opening line counts as front matter that is never closed, hence one P002 instead of
    // silence.
    const auto only_dashes = parse("---");
    EXPECT_FALSE(only_dashes.doc.front_matter);
    ASSERT_EQ(only_dashes.diagnostics.size(), 1u);
    EXPECT_EQ(only_dashes.diagnostics[0].code, "P002");
}

TEST(FrontMatter, TextFieldsTakeAnyScalarAndNullsAreAbsent)
{
    // Text fields keep the scalar as written, so 2024 and true come back as strings. Quoting
    // matters for null: "null" in quotes is text, while `~` and an empty value leave the field
    // unset.
    const auto r = parse("---\ntitle: 2024\nauthor: true\ndescription: \"null\"\nworkspace: ~\nupdated:\n---\n");
    ASSERT_TRUE(r.doc.front_matter);
    EXPECT_EQ(r.doc.front_matter->title, "2024");
    EXPECT_EQ(r.doc.front_matter->author, "true");
    EXPECT_EQ(r.doc.front_matter->description, "null");
    EXPECT_FALSE(r.doc.front_matter->workspace);
    EXPECT_FALSE(r.doc.front_matter->updated);
}

struct BadFrontMatterCase {
    std::string yaml;
    std::string code;
    std::string message; // for P002, the start of the message
};

class BadFrontMatter : public ::testing::TestWithParam<BadFrontMatterCase> {};

// Runs once per table row. One bad field costs the whole record, but it must give exactly one
// diagnostic and leave the body block intact.
TEST_P(BadFrontMatter, ReportsAndDropsTheRecordButKeepsTheBody)
{
    const auto& c = GetParam();
    const std::string text = "---\n" + c.yaml + "\n---\nBody\n";
    const auto r = parse(text);
    EXPECT_FALSE(r.doc.front_matter);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    const Diagnostic& d = r.diagnostics[0];
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.severity, c.code == "P002" ? Severity::error : Severity::warning);
    // P002 messages are compared by prefix, because what follows can be the YAML library's own
    // wording. P005 text is built by this project, so it is then compared in full.
    EXPECT_EQ(d.message.substr(0, c.message.size()), c.message);
    if (c.code == "P005") {
        EXPECT_EQ(d.message, c.message);
    }
    // The diagnostic spans the opening to the closing line; the body starts after the region.
    const std::size_t closing_end = text.find("\nBody");
    EXPECT_EQ(d.span->start_line, 1u);
    EXPECT_EQ(d.span->start_offset, 0u);
    EXPECT_EQ(d.span->end_offset, closing_end);
    ASSERT_EQ(r.doc.blocks.size(), 1u);
    EXPECT_EQ(r.doc.blocks[0].get_if<Markdown>()->content, "Body");
}

// Values are matched exactly, including case, and type counts too: a quoted "3" is refused as a
// version although the message prints it as 3. Sequences and mappings appear in the message as
// block YAML folded onto one line. With two bad fields only one is reported, here `status`. A
// repeated known field is a P002 error, unlike a repeated unknown key.
INSTANTIATE_TEST_SUITE_P(FrontMatter, BadFrontMatter, ::testing::Values(
    BadFrontMatterCase{"- a\n- b", "P002", "Failed to parse front matter YAML: "},
    BadFrontMatterCase{"title: [unclosed", "P002", "Failed to parse front matter YAML: "},
    BadFrontMatterCase{"status: Draft", "P005", "Front matter field 'status' has unrecognized value 'Draft'"},
    BadFrontMatterCase{"type: checkpoint", "P005", "Front matter field 'type' has unrecognized value 'checkpoint'"},
    BadFrontMatterCase{"format: chicagO", "P005", "Front matter field 'format' has unrecognized value 'chicagO'"},
    BadFrontMatterCase{"format: cHICAGO", "P005", "Front matter field 'format' has unrecognized value 'cHICAGO'"},
    BadFrontMatterCase{"tags: solo", "P005", "Front matter field 'tags' has unrecognized value 'solo'"},
    BadFrontMatterCase{"version: 2.5", "P005", "Front matter field 'version' has unrecognized value '2.5'"},
    BadFrontMatterCase{"version: \"3\"", "P005", "Front matter field 'version' has unrecognized value '3'"},
    BadFrontMatterCase{"version: -1", "P005", "Front matter field 'version' has unrecognized value '-1'"},
    BadFrontMatterCase{"title: [a, b]", "P005", "Front matter field 'title' has unrecognized value '- a - b'"},
    BadFrontMatterCase{"related:\n  - relationship: produces", "P005",
                       "Front matter field 'related' has unrecognized value '- relationship: produces'"},
    BadFrontMatterCase{"status: Draft\ntype: checkpoint", "P005", "Front matter field 'status' has unrecognized value 'Draft'"},
    BadFrontMatterCase{"title: a\ntitle: b", "P002", "Failed to parse front matter YAML: duplicate field `title`"}
));

TEST(FrontMatter, EveryDocumentTypeWordAndFormatSpelling)
{
    // The loop casts integers to `DocType`, so it relies on the values running from 0 without gaps
    // and on `note` being the last. A type added after `note` would not be reached.
    for (int i = 0; i <= static_cast<int>(DocType::note); ++i) {
        const auto type = static_cast<DocType>(i);
        const auto r = parse("---\ntype: " + std::string(word_of(type)) + "\n---\n");
        ASSERT_TRUE(r.doc.front_matter) << word_of(type);
        EXPECT_EQ(r.doc.front_matter->doc_type, type);
    }
    EXPECT_EQ(doc_type_from_word("speci" "fication"), DocType::spec_document);
    // A format word is accepted in all capitals, all lower case or with a leading capital. Other
    // mixtures fail, and `format_from_word` does not trim, so a trailing space fails as well.
    for (const char* word : {"IEEE", "Ieee", "ieee", "MLA", "Mla", "mla", "CHICAGO", "Chicago", "chicago"})
        EXPECT_TRUE(format_from_word(word)) << word;
    for (const char* word : {"iEEE", "IEee", "Chicago ", "harvard"}) EXPECT_FALSE(format_from_word(word)) << word;
    // 4294967295 is the largest 32-bit unsigned value. One more must drop the record, not wrap
    // around to 0.
    EXPECT_EQ(parse("---\nversion: 4294967295\n---\n").doc.front_matter->version, 4294967295u);
    EXPECT_FALSE(parse("---\nversion: 4294967296\n---\n").doc.front_matter);
}

// Repeating a key that lands in `extra` is not an error: the later value replaces the earlier one,
// and the record survives.
TEST(FrontMatter, UnknownKeyGivenTwiceKeepsTheLaterValue)
{
    const auto r = parse("---\nowner: a\nowner: b\n---\n");
    ASSERT_TRUE(r.doc.front_matter);
    EXPECT_EQ(r.doc.front_matter->extra.at("owner").Scalar(), "b");
}

TEST(FrontMatter, AliasExpansionIsCapped)
{
    // Each level refers to the previous one ten times: 10^8 values once every alias is followed.
    std::string yaml = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    for (int level = 1; level <= 8; ++level) {
        const std::string prev = std::to_string(level - 1);
        const std::string name = std::to_string(level);
        // Level 1 produces `a1: &a1 [*a0, *a0, ...]` with ten aliases. The source grows by one
        // short line per level while the expanded value grows tenfold, so a limit on text size
        // alone would not catch it.
        yaml.append("a").append(name).append(": &a").append(name).append(" [");
        for (int k = 0; k < 10; ++k) yaml.append(k ? ", *a" : "*a").append(prev);
        yaml += "]\n";
    }
    const auto r = parse("---\n" + yaml + "---\nBody\n");
    EXPECT_FALSE(r.doc.front_matter);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, "P002");
    // Checking this phrase ties the P002 to the expansion limit, since plain YAML syntax errors
    // carry the same code.
    EXPECT_NE(r.diagnostics[0].message.find("expands to more than"), std::string::npos);
}

TEST(FrontMatter, SizeIsCapped)
{
    // The value alone is as long as the limit, so the key and quotes push the region over it. The
    // YAML is otherwise well formed, and the body must still come out as one block.
    std::string yaml = "description: \"" + std::string(kMaxFrontMatterBytes, 'x') + "\"\n";
    const auto r = parse("---\n" + yaml + "---\nBody\n");
    EXPECT_FALSE(r.doc.front_matter);
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, "P002");
    ASSERT_EQ(r.doc.blocks.size(), 1u);
}

TEST(FrontMatter, DeepNestingIsAnErrorNotACrash)
{
    // The brackets balance, so the text is not refused for an unclosed sequence. The reader has to
    // come back with a diagnostic instead of exhausting the stack.
    const std::string deep = "x: " + std::string(5000, '[') + std::string(5000, ']');
    const auto r = parse("---\n" + deep + "\n---\n");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, "P002");
}

TEST(FrontMatter, P005MessageText)
{
    EXPECT_EQ(p005_message("status", "Draft"), "Front matter field 'status' has unrecognized value 'Draft'");
}

} // namespace
