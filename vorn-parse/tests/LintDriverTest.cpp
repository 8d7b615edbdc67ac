/*
 * Runs the lint over small documents and checks which codes it reports, in what order and
 * severity, and the exact edits its fixes propose. `check` uses the default settings and
 * `check_with` takes a `LintConfig`. The later tests go below that level, to the line scanner that
 * marks literal lines, the search for a block's closer, and the JSON form of the diagnostics. Many
 * expected spans are byte offsets into the test strings, so changing a string means recounting
 * them.
 */
#include "vorn-parse/src/lint/Lint.h"
#include "vorn-parse/src/lint/ScanLines.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::lint;

namespace {

// Has both a title and a type, so V001 and V002 stay out of tests about other codes.
constexpr const char* kFront = "---\ntitle: T\ntype: doc\n---\n";

// Returns the first match as a pointer into the report, so the report must outlive it. Passing a
// temporary works only when the result is used within the same expression.
const Diagnostic* find_code(const CheckReport& report, std::string_view code)
{
    for (const Diagnostic& d : report.diagnostics)
        if (d.code == code) return &d;
    return nullptr;
}

// Keeps report order and repeats, so comparing against a list checks sorting and count together.
std::vector<std::string> codes(const CheckReport& report)
{
    std::vector<std::string> out;
    for (const Diagnostic& d : report.diagnostics) out.push_back(d.code);
    return out;
}

TEST(LintDriver, EmptySourceHasNothing)
{
    const CheckReport report = check("");
    EXPECT_TRUE(report.diagnostics.empty() || codes(report) == (std::vector<std::string>{"V001", "V002"}));
    EXPECT_EQ(report.errors, 0u);
    EXPECT_EQ(report.fixable, 0u);
}

TEST(LintDriver, UnclosedFrontMatterFix)
{
    const CheckReport fixed = check("---\ntitle: A\n\nBody\n");
    const Diagnostic* p002 = find_code(fixed, "P002");
    ASSERT_NE(p002, nullptr);
    ASSERT_TRUE(p002->fix);
    EXPECT_FALSE(p002->fix->suggested);
    EXPECT_EQ(p002->fix->description, "close the front matter with '---' before the first blank line");
    ASSERT_EQ(p002->fix->edits.size(), 1u);
    EXPECT_EQ(p002->fix->edits[0].span, (Span{3, 3, 13, 13}));
    EXPECT_EQ(p002->fix->edits[0].new_text, "---\n");
    // The record was never read, yet the missing title and type are not reported on top of the
    // P002.
    EXPECT_EQ(find_code(fixed, "V001"), nullptr);
    EXPECT_EQ(find_code(fixed, "V002"), nullptr);

    // In turn: a blank line right after the opening, so there is nothing to close; no blank line
    // to close before; and text that would not read as YAML even if closed.
    for (const char* no_fix : {"---\n\ntitle: A\nBody\n", "---\ntitle: A\nBody", "---\ntitle: [a\n\nBody\n"}) {
        const auto report = check(no_fix);
        const Diagnostic* d = find_code(report, "P002");
        ASSERT_NE(d, nullptr) << no_fix;
        EXPECT_FALSE(d->fix) << no_fix;
    }
}

TEST(LintDriver, UnclosedBlockFix)
{
    struct Case {
        std::string source;
        std::optional<std::string> inserted;
    };
    const Case cases[] = {
        {std::string(kFront) + "::callout\ntext", "\n::\n"},
        {std::string(kFront) + "::callout\ntext\n", "::\n"},
        {std::string(kFront) + ":::callout\ntext\n", ":::\n"},
        // The block's last line is a closer of another depth: no fix.
        {std::string(kFront) + "::callout\ntext\n:::", std::nullopt},
    };
    for (const Case& c : cases) {
        const CheckReport report = check(c.source);
        const Diagnostic* p001 = find_code(report, "P001");
        ASSERT_NE(p001, nullptr) << c.source;
        ASSERT_EQ(p001->fix.has_value(), c.inserted.has_value()) << c.source << " " << p001->span->end_line << " " << p001->span->end_offset;
        if (!c.inserted) continue;
        const TextEdit& edit = p001->fix->edits.at(0);
        EXPECT_EQ(edit.new_text, *c.inserted);
        EXPECT_EQ(edit.span.start_offset, c.source.size());
        EXPECT_EQ(edit.span.end_offset, c.source.size());
        EXPECT_FALSE(p001->fix->suggested);
        // The quote directly before two colons means the description says '::callout' for the
        // three-colon block too.
        EXPECT_NE(p001->fix->description.find("closer for '::callout' at end of file"), std::string::npos);
    }
}

TEST(LintDriver, SettingsDisableOverrideAndAllowValues)
{
    const std::string doc = std::string(kFront) + "::callout\ntext";
    LintConfig disabled;
    disabled.disabled = {"P001"};
    EXPECT_EQ(find_code(check_with(doc, disabled), "P001"), nullptr);

    LintConfig override;
    override.severity_overrides = {{"P001", Severity::info}};
    const CheckReport overridden = check_with(doc, override);
    EXPECT_EQ(find_code(overridden, "P001")->severity, Severity::info);
    // The totals are counted after the override, so P001 adds to `infos`.
    EXPECT_EQ(overridden.infos, 1u);

    const std::string checkpoint = "---\ntitle: T\ntype: checkpoint\n---\nBody\n";
    EXPECT_NE(find_code(check(checkpoint), "P005"), nullptr);
    LintConfig extra;
    // A type that is not accepted costs the whole record, title included. Allowing the word must
    // therefore silence P005 without V001 or V002 appearing in its place.
    extra.extra_values = {{"type", {"checkpoint"}}};
    const CheckReport allowed = check_with(checkpoint, extra);
    EXPECT_EQ(find_code(allowed, "P005"), nullptr);
    EXPECT_EQ(find_code(allowed, "V001"), nullptr);
    EXPECT_EQ(find_code(allowed, "V002"), nullptr);
}

TEST(LintDriver, SortedByOffsetThenCode)
{
    // V001 and V002 have no position and come first. The metric block starts at offset 0 and the
    // cta block at 9 + 3 = 12, so their codes follow in that order, sorted by code within each
    // block.
    const CheckReport report = check("::metric\n::\n::cta\n::\n");
    EXPECT_EQ(codes(report), (std::vector<std::string>{"V001", "V002", "V010", "V011", "V090", "V091"}));
    EXPECT_EQ(report.errors, 4u);
    EXPECT_EQ(report.warnings, 2u);
}

TEST(LintDriver, DerivedUpdatedFix)
{
    const auto fix = derived_updated_fix("---\ntitle: T\ncreated: 2026-01-02\n---\n");
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->description, "insert 'updated: 2026-01-02' derived from the created field");
    EXPECT_EQ(fix->edits.at(0).new_text, "updated: 2026-01-02\n");
    EXPECT_EQ(fix->edits.at(0).span, (Span{4, 4, 33, 33}));
    // No fix is derived when `created` is empty, indented or absent, or when the opening or
    // closing line is missing.
    for (const char* none : {"---\ncreated:\n---\n", "---\n  created: x\n---\n", "---\n---\n", "title: x\ncreated: y\n",
                             "---\ncreated: y\n"})
        EXPECT_FALSE(derived_updated_fix(none)) << none;
}

TEST(ScanLines, LiteralLines)
{
    struct Case {
        const char* source;
        std::string literal; // one mark per line: L literal, . examined
    };
    // A final newline yields one more, empty line, so the first source has five marks. Unclosed
    // front matter is not literal. Fence lines are literal themselves, and `~~~ later` ends a
    // backtick fence. For `::code` and `:::output` only the content is literal, not the opener or
    // closer, and the `::` inside `:::output` is content because its depth is 2, not 3.
    const Case cases[] = {
        {"---\na: b\n---\n::x\n", "LLL.."},
        {"---\na: b\n", "..."},
        {"```js\n::section\n```\n::x", "LLL."},
        {"~~~\n::section\n~~~\n::x", "LLL."},
        {"```\n::section\n~~~ later\n::x", "LLL."},
        {"::code\n::section\n::\n::x", ".L.."},
        {":::output\n::\n:::\n", ".L.."},
    };
    for (const Case& c : cases) {
        std::string marks;
        for (const ScanLine& line : scan_lines(c.source)) marks += line.literal ? 'L' : '.';
        EXPECT_EQ(marks, c.literal) << c.source;
    }
    const auto lines = scan_lines("a\n  b \n");
    ASSERT_EQ(lines.size(), 3u);
    // The offset points at the raw line's start, before its indentation, although `trimmed` begins
    // two bytes later.
    EXPECT_EQ(lines[1].offset, 2u);
    EXPECT_EQ(lines[1].trimmed, "b");
    EXPECT_EQ(lines[1].raw, "  b ");
}

TEST(ScanLines, MatchingCloser)
{
    const auto lines = scan_lines("::a\n:::b\n:::\n```\n::\n```\n::\n::\n");
    EXPECT_EQ(matching_closer_idx(lines, 0, 2), 6u);
    EXPECT_EQ(matching_closer_idx(lines, 1, 3), 2u);
    EXPECT_EQ(matching_closer_idx(scan_lines("::a\ntext\n"), 0, 2), std::nullopt);
    // A closer of the outer depth closes the inner block too.
    EXPECT_EQ(matching_closer_idx(scan_lines("::a\n:::b\n::\n"), 0, 2), 2u);
}

TEST(DiagnosticsJson, KeysLinesAndColumns)
{
    EXPECT_EQ(diagnostics_json("---\ntitle: T\ntype: report\n---\n"), "[]");
    // Diagnostics without a position keep `line` and `column` as null instead of leaving the keys
    // out.
    EXPECT_EQ(diagnostics_json("x\n"),
              "[{\"code\":\"V001\",\"column\":null,\"line\":null,\"message\":\"Missing front matter: no title "
              "specified\",\"severity\":\"warning\"},{\"code\":\"V002\",\"column\":null,\"line\":null,\"message\":"
              "\"Missing front matter: no doc_type specified\",\"severity\":\"warning\"}]");
    const std::string crlf = "---\r\ntitle: T\r\ntype: doc\r\n---\r\n::metric\r\n::\r\n";
    const std::string json = diagnostics_json(crlf);
    EXPECT_NE(json.find("{\"code\":\"V010\",\"column\":1,\"line\":5,"), std::string::npos) << json;
}

} // namespace
