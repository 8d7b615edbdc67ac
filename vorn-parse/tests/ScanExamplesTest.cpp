// The scanner's worked examples: blocks as the line walk cuts them out, and its diagnostics.
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::testing;

namespace {

// One row of the table below. Expected spans read {start_line, end_line, start_offset,
// end_offset}: lines count from 1 and include the last one, offsets count bytes from 0 and stop
// just past the last byte. In the first row the lines hold 20, 5 and 2 bytes, so with two line
// breaks between them the block ends at 29.
struct ScanCase {
    const char* label;
    std::string input;
    std::vector<BlockShape> blocks;
    std::vector<DiagnosticShape> diagnostics;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its label. It must
// share a namespace with ScanCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const ScanCase& c) { return os << c.label; }

class ScanExamples : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanExamples, CutsBlocksAndReports)
{
    const ScanCase& c = GetParam();
    const ParseResult r = scan(c.input);
    // Comparing whole vectors also fixes the number and order of the entries, so reordered
    // diagnostics fail a row just as a wrong span does.
    EXPECT_EQ(shapes(r.doc), c.blocks);
    EXPECT_EQ(shapes(r.diagnostics), c.diagnostics);
}

// A std::string and not a literal, so that + can join it with the quoted name and the line in each
// row.
const std::string kUnclosed = "Unclosed block directive ";

// The colon count pairs closers with openers. In `::details`, `::callout`, `inner`, `::` the
// single closer goes to the callout, and details becomes a body-less block on its own line without
// a diagnostic; given a second `::`, as in the note row, the outer block keeps the inner one as
// text. In `:::outer`, `::inner`, `x`, `:::` the closer ends outer and forces inner shut, so the
// P001 for inner runs from its opener at offset 9 to the end of that closer at 22.
INSTANTIATE_TEST_SUITE_P(Scanner, ScanExamples, ::testing::Values(
    ScanCase{"closed block", "::callout[type=info]\nHello\n::\n",
             {{"callout", "Hello", {1, 3, 0, 29}}}, {}},
    ScanCase{"markdown around a block", "Intro\n\n::callout[type=info]\nBe careful.\n::\n\nOutro\n",
             {{"md", "Intro", {1, 1, 0, 5}}, {"callout", "Be careful.", {3, 5, 7, 42}}, {"md", "\nOutro", {6, 7, 43, 49}}}, {}},
    ScanCase{"body-less opener before a same-count opener", "::a\ntext\n::b\ntext2\n::",
             {{"a", "", {1, 1, 0, 3}}, {"md", "text", {2, 2, 4, 8}}, {"b", "text2", {3, 5, 9, 21}}}, {}},
    ScanCase{"same-count closer belongs to the inner opener", "::details\n::callout\ninner\n::\n",
             {{"details", "", {1, 1, 0, 9}}, {"callout", "inner", {2, 4, 10, 28}}}, {}},
    ScanCase{"inner block force-closed", ":::outer\n::inner\nx\n:::\n",
             {{"outer", "::inner\nx", {1, 4, 0, 22}}},
             {{"P001", kUnclosed + "'inner' opened at line 2", {2, 4, 9, 22}}}},
    ScanCase{"nested same count", "::note\n::inner\nbody\n::\n::",
             {{"note", "::inner\nbody\n::", {1, 5, 0, 25}}}, {}},
    ScanCase{"closer of another count is body text", ":::box\n::\n:::\n",
             {{"box", "::", {1, 3, 0, 13}}}, {}},
    ScanCase{"next page closes the open page", "::page[route=/]\nA\n::page[route=/b]\nB\n",
             {{"page", "A", {1, 3, 0, 18}}, {"page", "B", {3, 5, 18, 37}}},
             {{"P001", kUnclosed + "'page' opened at line 3", {3, 5, 18, 37}}}},
    ScanCase{"page closes open section silently", "::page\n::section\nA\n::page\nB\n::\n",
             {{"page", "::section\nA", {1, 4, 0, 19}}, {"page", "B", {4, 6, 19, 30}}}, {}},
    ScanCase{"unclosed at end of text", "::callout\nx",
             {{"callout", "x", {1, 2, 0, 11}}},
             {{"P001", kUnclosed + "'callout' opened at line 1", {1, 2, 0, 11}}}},
    ScanCase{"lone unclosed opener", "::callout",
             {{"callout", "", {1, 1, 0, 9}}},
             {{"P001", kUnclosed + "'callout' opened at line 1", {1, 1, 0, 9}}}},
    ScanCase{"stray closer", "Text\n::\nMore\n",
             {{"md", "Text", {1, 1, 0, 4}}, {"md", "More", {3, 3, 8, 12}}},
             {{"P006", "Closing directive with no open block at line 2", {2, 2, 5, 7}}}},
    ScanCase{"indented stray closer", "A\n   ::\nB",
             {{"md", "A", {1, 1, 0, 1}}, {"md", "B", {3, 3, 8, 9}}},
             {{"P006", "Closing directive with no open block at line 2", {2, 2, 2, 7}}}},
    ScanCase{"opener with a blank inside a fence is text", "~~~\n:: callout\n~~~\n",
             {{"md", "~~~\n:: callout\n~~~", {1, 3, 0, 18}}}, {}},
    ScanCase{"opener without a blank acts inside a fence", "~~~\n::\n::callout\nx\n::\n~~~\n",
             {{"md", "~~~\n::", {1, 2, 0, 6}}, {"callout", "x", {3, 5, 7, 21}}, {"md", "~~~", {6, 6, 22, 25}}}, {}},
    ScanCase{"matching closer acts inside a fence", "::code\n~~~\n::\n~~~\n::\n",
             {{"code", "~~~", {1, 3, 0, 13}}, {"md", "~~~", {4, 4, 14, 17}}},
             {{"P006", "Closing directive with no open block at line 5", {5, 5, 18, 20}}}},
    // The look-ahead reads fenced lines as the walk does: the fenced example is text of `a`, so
    // `a` ends at its closer although another opener of its count follows.
    ScanCase{"an opener the fence makes text does not hide the closer", "::a\n~~~\n:: x\n~~~\n::\n::b\ny\n::\n",
             {{"a", "~~~\n:: x\n~~~", {1, 5, 0, 19}}, {"b", "y", {6, 8, 20, 28}}}, {}},
    ScanCase{"blank before the brackets drops the attributes", "::callout [type=info]\nx\n::\n",
             {{"callout", "x", {1, 3, 0, 26}}}, {}},
    ScanCase{"unclosed bracket", "::callout[type=info\nx\n::\n",
             {{"callout", "x", {1, 3, 0, 24}}},
             {{"P003", "Invalid attributes on '::callout': Invalid attribute syntax: unexpected character '[' at position 0", {1, 1, 0, 19}}}},
    ScanCase{"name starting with a digit is text", "::1x\n",
             {{"md", "::1x", {1, 1, 0, 4}}}, {}},
    ScanCase{"key missing before =", "::callout[=x]\nA\n::\n",
             {{"callout", "A", {1, 3, 0, 18}}},
             {{"P003", "Invalid attributes on '::callout': Invalid attribute syntax: unexpected character '=' at position 0", {1, 1, 0, 13}}}},
    ScanCase{"unclosed front matter", "---\ntitle: x\n",
             {{"md", "---\ntitle: x", {1, 2, 0, 12}}},
             {{"P002", "Front matter opened with `---` but never closed", {1, 1, 0, 3}}}},
    ScanCase{"bytes that are not UTF-8 inside a name keep the name whole", "::call\xFFout[type=info]\nx\n::\n",
             {{"call\uFFFDout", "x", {1, 3, 0, 28}}},
             {{"P008", "Block directive name '::call\uFFFDout' at line 1 holds bytes that are not UTF-8; the block is kept as an unknown kind",
               {1, 1, 0, 23}}}},
    ScanCase{"a name that starts with such bytes opens a block too", "::::\xC3x\n::note\n::::\n",
             {{"\uFFFDx", "::note", {1, 3, 0, 20}}},
             {{"P008", "Block directive name '::\uFFFDx' at line 1 holds bytes that are not UTF-8; the block is kept as an unknown kind",
               {1, 1, 0, 8}},
              {"P001", kUnclosed + "'note' opened at line 2", {2, 3, 9, 20}}}},
    ScanCase{"empty text", "", {}, {}},
    ScanCase{"blank lines only", "\n  \n\t\n", {}, {}},
    ScanCase{"inner blocks reported innermost first at the end", "::::a\n:::b\n::c\n",
             {{"a", ":::b\n::c", {1, 4, 0, 15}}},
             {{"P001", kUnclosed + "'c' opened at line 3", {3, 4, 11, 15}},
              {"P001", kUnclosed + "'b' opened at line 2", {2, 4, 6, 15}},
              {"P001", kUnclosed + "'a' opened at line 1", {1, 4, 0, 15}}}}
));

TEST(Scan, NormalisesLineEndings)
{
    const auto r = scan("a\r\nb\r\n");
    EXPECT_EQ(r.doc.source, "a\nb\n");
    // A carriage return without a line feed after it is kept as ordinary content.
    const auto lone = scan("a\rb");
    EXPECT_EQ(lone.doc.source, "a\rb");
    ASSERT_EQ(lone.doc.blocks.size(), 1u);
    EXPECT_EQ(lone.doc.blocks[0].get_if<Markdown>()->content, "a\rb");
}

TEST(Scan, AttributesOfTopLevelOpenersAreTyped)
{
    const auto r = scan("::callout[type=info] Read this\nx\n::\n");
    ASSERT_EQ(r.doc.blocks.size(), 1u);
    // After scan the callout is still an Unknown block, though its attributes are already parsed.
    // The words behind the bracket raise no diagnostic.
    const auto* raw = r.doc.blocks[0].get_if<Unknown>();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->attrs.at("type"), AttrValue{std::string("info")});
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(Scan, IllFormedUtf8BecomesReplacementCharacters)
{
    // Each ill-formed byte here gets its own U+FFFD, as does the lead byte cut off by the end of
    // the text. Spans count the replaced text, where one byte has become three: in the table,
    // `::call\xFFout[type=info]` is 21 bytes long, but its diagnostic ends at 23.
    const auto r = scan(std::string("a\xff\xfe b\n::x\xc3"));
    EXPECT_EQ(r.doc.source, "a\uFFFD\uFFFD b\n::x\uFFFD");
}

} // namespace
