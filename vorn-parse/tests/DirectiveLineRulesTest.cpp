/*
 * Runs the lint rules for directive lines on short documents. Each row gives a source text, the
 * messages the rule must report and the text expected from its edits, all handed to the shared
 * expect_lint_rule. Where a single finding matters, a test calls check itself and must pass the
 * parsed document together with the very text it was parsed from. Messages are compared in full,
 * so rewording one in a rule means changing it here too.
 */
#include "vorn-parse/src/lint/DirectiveLineRules.h"
#include "vorn-parse/tests/LintRuleCases.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::lint;
using vorn_parse::testing::apply_edits;

namespace {

using Case = vorn_parse::testing::LintRuleCase;
using vorn_parse::testing::expect_lint_rule;

// Names neither title nor level, so every reported section row can share it.
constexpr const char* kL001 = "'::section' block used — prefer a markdown '##' heading";

TEST(LineRules, SectionBlockUsed)
{
    // The edit turns the title into a heading and drops the closer. The level comes from the
    // attribute (3 gives "###") and is otherwise 2; text after the brackets moves to a line of its
    // own. Attributes in curly braces yield no title, and a section inside a code fence is not
    // reported.
    expect_lint_rule(section_block_used(),
                {
                    {"::section[title=Intro level=3]\nBody\n::\n", {kL001}, "### Intro\nBody\n"},
                    {"::section\nBody\n::\n", {kL001}, "Body\n"},
                    {"::section   [title=Intro]\nBody\n::\n", {kL001}, "## Intro\nBody\n"},
                    {"::section Overview\nBody\n::\n", {kL001}, "## Overview\nBody\n"},
                    {"::section[headline=Hi] tail\nBody\n::", {kL001}, "## Hi\ntail\nBody\n"},
                    {"::section{title=x}\nBody\n::\n", {kL001}, "Body\n"},
                    {"```\n::section\n```\n", {}, ""},
                });
    // A numeric title is printed as a number, so 3.0 loses its decimals.
    EXPECT_EQ(section_heading("[title=3.0]"), "## 3");
    // A blank title and the bare word true are not usable titles, so no heading is made.
    EXPECT_EQ(section_heading("[title=\"  \"]"), std::nullopt);
    EXPECT_EQ(section_heading("[title=true]"), std::nullopt);
    // Level 7 is out of range and falls back to 2, while level 1 in the next check is accepted.
    // title wins over headline.
    EXPECT_EQ(section_heading("[title=A level=7]"), "## A");
    EXPECT_EQ(section_heading("[title=A headline=B level=1]"), "# A");
    // The section is never closed, yet it is still reported, and its fix describes removing the
    // wrapper because there is no title.
    const auto found = section_block_used().check(parse("::section\n").doc, "::section\n");
    EXPECT_EQ(found.at(0).fix->description, "remove '::section' wrapper without a title");
}

TEST(LineRules, TableCurlyAndOwnLine)
{
    expect_lint_rule(table_block_used(), {{"::table[x=1]\n| a |\n::\n", {"'::table' block used — prefer a markdown pipe table"},
                                      "| a |\n"}});
    const std::string curly = "Block attributes use {curly} braces — use [square] brackets: ::callout[...]";
    // The brace inside the quotes does not end the attributes; only the one after x=1 is replaced.
    // Without a closing brace the line is reported, but there is no end to rewrite.
    expect_lint_rule(curly_attr_braces(), {
                                         {"::callout{type=\"a}\" x=1}\nB\n::\n", {curly}, "::callout[type=\"a}\" x=1]\nB\n::\n"},
                                         {"::callout{type=x\nB\n::\n", {curly}, ""},
                                     });
    // A closer has no name, so own("") gives the message with a plain '::'.
    const auto own = [](std::string name) {
        return "Block directive '::" + name + "' has content on the same line — openers and closers must be on their own line";
    };
    // The edit removes blanks before the bracket and moves trailing text to the next line, for
    // closers as well. Section titles and lines with curly braces are left to the rules tested
    // above, and lines in a code block are plain text.
    expect_lint_rule(directive_not_on_own_line(),
                {
                    {"::callout[type=info] Hello\n::\n", {own("callout")}, "::callout[type=info]\nHello\n::\n"},
                    {"::callout  [type=info]\n::\n", {own("callout")}, "::callout[type=info]\n::\n"},
                    {"::callout [type=info] Hi\n::\n", {own("callout")}, "::callout[type=info]\nHi\n::\n"},
                    {"::callout\n::  12 done\n", {own("")}, "::callout\n::\n12 done\n"},
                    {"::section Title\n::{x}\n::callout{a=1} b\n::\n", {}, ""},
                    {"::code\n::callout x\n::\n", {}, ""},
                });
}

TEST(LineRules, NestingColonMismatch)
{
    // Each open block allows one more colon: inside "::a" at most 3 fit, so "::::b" is cut to
    // ":::b". A closer that matches nothing is shortened to the open block's count, or removed
    // when no block is open.
    expect_lint_rule(nesting_colon_mismatch(),
                {
                    {"::a\n::::b\n::::\n::\n",
                     {"Nesting colon count inconsistent with actual depth: block opened with 4 colons but nesting depth "
                      "here allows at most 3"},
                     "::a\n:::b\n::::\n::\n"},
                    {"::a\n:::\n::\n",
                     {"Nesting colon count inconsistent with actual depth: closing directive with 3 colons does not "
                      "match any open block"},
                     "::a\n::\n::\n"},
                    {"text\n:::\n", {"Nesting colon count inconsistent with actual depth: closing directive with 3 "
                                     "colons does not match any open block"},
                     "text\n"},
                    {"::a\n:::b\n:::\n::\n", {}, ""},
                });
}

TEST(LineRules, UnknownBlockName)
{
    // A near miss gets a suggestion, and its edit replaces only the name, so the blanks after the
    // colons stay. A name far from every known one is reported without either.
    expect_lint_rule(unknown_block_name(),
                {
                    {"::calout\n::\n", {"Unknown block '::calout' — did you mean '::callout'?"}, "::callout\n::\n"},
                    {"::   calout\n::\n", {"Unknown block '::calout' — did you mean '::callout'?"}, "::   callout\n::\n"},
                    {"::zzzzzzzzzz\n::\n", {"Unknown block '::zzzzzzzzzz'"}, ""},
                    {"::deck\n::slide\n::step\n::table\n::callout\n", {}, ""},
                });
    // A tie at the smallest distance gives no suggestion and no fix.
    const auto tied = unknown_block_name().check(parse("::paje\n").doc, "::paje\n");
    // Stops the test when nothing was found, since the next lines index the result.
    ASSERT_EQ(tied.size(), 1u);
    EXPECT_FALSE(tied[0].fix);
    EXPECT_EQ(tied[0].message, "Unknown block '::paje'");
}

TEST(LineRules, LayoutIdsAndCounts)
{
    // Layout values match in any case, so "HERO" passes. mobile=null counts as not given, which
    // leaves only the tablet value to report.
    expect_lint_rule(unknown_layout_value(),
                {
                    {"::page[layout=HERO]\n::\n", {}, ""},
                    {"::page[layout=grid]\n::\n",
                     {"Unknown layout value 'grid' on '::page' — degraded to 'default' (expected one of: default, hero, "
                      "cards, split)"},
                     ""},
                    {"::app-shell[mobile=null tablet=dock]\n::\n",
                     {"Unknown tablet value 'dock' on '::app-shell' — degraded to 'rail' (expected one of: tabs, rail, "
                      "sidebar, panels)"},
                     ""},
                });
    expect_lint_rule(duplicate_block_id(),
                {
                    {"::page[route=/]\n::a[id=x]\n::page[route=/b]\n::b[id=x]\n", {}, ""},
                    {"::a[id=x]\n::b[id=\" x \"]\n::c[id=x]\n",
                     {"Duplicate block id 'x' on '::b' — first used on line 1; ids must be unique within a page",
                      "Duplicate block id 'x' on '::c' — first used on line 1; ids must be unique within a page"},
                     ""},
                });
    // The argument lists the missing attributes, so one builder serves a single gap as well as
    // "rows= or cols=".
    const auto counts = [](std::string missing) {
        return "'::data' has source='s.csv' but no " + missing + " — add rows= and cols= so the count line can be rendered";
    };
    // A count must be a whole number that is not negative: "12" in quotes and +3 pass, while -1,
    // 1.5 and an empty value count as missing. The source is trimmed before it enters the message.
    expect_lint_rule(data_source_without_counts(),
                {
                    {"::data[source=s.csv rows=12 cols=\"12\"]\n::\n", {}, ""},
                    {"::data[source=s.csv rows=-1 cols=1.5]\n::\n", {counts("rows= or cols=")}, ""},
                    {"::data[source=\" s.csv \" rows=\"\" cols=+3]\n::\n", {counts("rows=")}, ""},
                    {"::data[source=s.csv rows=3]\n::\n", {counts("cols=")}, ""},
                });
}

TEST(LineRules, DeprecatedDesktopOnlyRewritesTheAttributeItself)
{
    const std::string message = "'desktop-only=true' is deprecated — use 'classes=desktop'";
    // Finding the flag and editing it are separate steps: the parsed value decides whether to
    // report, the written text whether a fix is possible. An explicit false is not reported.
    expect_lint_rule(deprecated_desktop_only(),
                {
                    {"::panel[desktop-only=true]\n::\n", {message}, "::panel[classes=desktop]\n::\n"},
                    // The first "desktop-only=" stands inside the title: the title keeps its bytes.
                    {"::panel[title=\"desktop-only=no\" desktop-only=true]\n::\n", {message},
                     "::panel[title=\"desktop-only=no\" classes=desktop]\n::\n"},
                    // A bare flag is true but not written as desktop-only=true: reported without a fix.
                    {"::panel[title=\"desktop-only=no\" desktop-only]\n::\n", {message}, ""},
                    {"::panel[desktop-only=false]\n::\n", {}, ""},
                });
}

} // namespace
