// Where an opener's attribute text ends: its brackets balance outside quotes, and inside quotes a
// backslash makes the next character literal.
#include "vorn-parse/src/parse/OpeningDirective.h"

#include <gtest/gtest.h>

using namespace vorn_parse;

TEST(OpeningDirective, AttributeTextEndsAtTheBracketThatBalancesOutsideQuotes)
{
    const struct {
        std::string_view line;
        std::string_view attrs;
    } cases[] = {
        {"::note[id=a]", "[id=a]"},
        {"::note[id=a] trailing words", "[id=a]"},
        {"::note[a=[1,[2]] b=3] tail", "[a=[1,[2]] b=3]"},
        {R"(::note[label="a ] b" x=1] tail)", R"([label="a ] b" x=1])"},
        {R"(::note[label="say \"]\" here" x] tail)", R"([label="say \"]\" here" x])"},
        {R"(::note[path=C:\dir\] rest)", R"([path=C:\dir\])"}, // no escape outside quotes
        {R"(::note[label="é ] ü"] z)", R"([label="é ] ü"])"},
        {"::note[id=a", "[id=a"},                        // unbalanced: the rest of the line
        {R"(::note[label="open ] never closed)", R"([label="open ] never closed)"},
        {R"(::note[label="ends in \)", R"([label="ends in \)"},
        {"::note [id=a]", ""}, // a blank before the bracket: no attributes
        {"::note", ""},
    };
    for (const auto& c : cases) {
        const auto view = opener_view(c.line);
        ASSERT_TRUE(view) << c.line;
        EXPECT_EQ(view->name, "note") << c.line;
        EXPECT_EQ(view->attrs_text, c.attrs) << c.line;
        EXPECT_EQ(opener_attrs_text(c.line, *opener_view(c.line, false)), c.attrs) << c.line;
    }
}

// Lines that may be directives or fences come back trimmed like text::trim would; blank lines
// empty; any other line as its first character, which can start neither.
TEST(OpeningDirective, DirectiveTrimKeepsWhatTheReadersOfDirectiveLinesLookAt)
{
    const struct {
        std::string_view line;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {" \t\r", ""},
        {"  ::note[id=a]  \r", "::note[id=a]"},
        {"\t```js", "```js"},
        {"~~~ ", "~~~"},
        {"\xE2\x80\x83::note", "::note"},  // a Unicode blank before the colons
        {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
        {"  some text ::", "s"},
        {"- item", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(directive_trim(c.line), c.trimmed) << c.line;
}
