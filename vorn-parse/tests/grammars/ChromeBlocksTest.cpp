// App shell chrome controls: command palette, dropdown select, filter bar and badge.
#include "vorn-parse/src/blocks/chrome/ChromeGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

// A label is the text between the first pair of double quotes on a line that starts with a dash.
// Words before the quotes are dropped, so Go "Home" yields Home, and an empty pair still makes an
// item.
TEST(CommandPaletteGrammar, QuotedLines)
{
    const CommandPalette p = parse_command_palette(
        attrs("[trigger=mod+k]"),
        "- \"Open file\" description=\"Open a file\" action=open:file icon=doc group=File\n"
        "- Open file\n"
        "- \"Open file\n"
        "- \"\" action=x\n"
        "- Go \"Home\" action=nav\n"
        "- \"Save\" action=\"x\n"
        "\"Not a dash\" action=y\n",
        {});
    EXPECT_EQ(p.trigger, "mod+k");
    // Seven lines give four items. The unquoted label, the label whose quote never closes and the
    // line without a dash are skipped. Save survives its broken action value, but action stays
    // unset.
    const std::vector<CommandItem> expected{
        {"Open file", "Open a file", "open:file", "doc", "File"},
        {"", std::nullopt, "x", std::nullopt, std::nullopt},
        {"Home", std::nullopt, "nav", std::nullopt, std::nullopt},
        {"Save", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(p.items, expected);
}

TEST(DropdownSelectGrammar, AttributesAndOptions)
{
    // With no attributes the optional fields stay unset, while align falls back to a real default
    // that callers can read directly.
    const DropdownSelect bare = parse_dropdown_select({}, "", {});
    EXPECT_FALSE(bare.label);
    EXPECT_FALSE(bare.icon);
    EXPECT_FALSE(bare.selected);
    EXPECT_EQ(bare.align, "left");
    const DropdownSelect d = parse_dropdown_select(
        attrs("[label=Sort icon=sort selected=new align=Right]"),
        "- \"Newest\" description=\"Latest first\" icon=clock action=sort:new group=ignored\n- \"Oldest\"\n", {});
    // align keeps the spelling it was given, capital included, unlike the filter bar's size below,
    // which is matched against known words.
    EXPECT_EQ(d.align, "Right");
    EXPECT_EQ(d.selected, "new");
    // group=ignored leaves no trace because an option holds only label, description, icon and
    // action.
    EXPECT_EQ(d.options, (std::vector<DropdownOption>{{"Newest", "Latest first", "clock", "sort:new"},
                                                      {"Oldest", std::nullopt, std::nullopt, std::nullopt}}));
}

TEST(FilterBarGrammar, Fields)
{
    const FilterBar bar = parse_filter_bar(attrs("[target=#tasks inline]"),
                                           "- Status (select: Open | Closed | Draft)\n"
                                           "- Due date (select:Today|This week)\n"
                                           "- Owner\n"
                                           "- Kind (text)\n"
                                           "- Type / Kind (select:a|b\n"
                                           "- Stage (select:)\n"
                                           "- Stage (Select: a)\n"
                                           "- Stage ( select: a)\n"
                                           "- Ünïcode Straße (select:x)\n",
                                           {});
    EXPECT_EQ(bar.target_selector, "#tasks");
    EXPECT_TRUE(bar.inline_);
    // Nine lines give five fields. A line needs "(select:" in exactly that form, so Owner, (text),
    // (Select: and ( select: are skipped. A missing closing parenthesis is tolerated, and an empty
    // list keeps the field. The second value is the label in lower case with an underscore for
    // each space or slash: "Type / Kind" has three such characters in a row, hence type___kind.
    // Letters outside ASCII are lowered too, not replaced.
    const std::vector<FilterField> expected{
        {"Status", "status", {"Open", "Closed", "Draft"}},
        {"Due date", "due_date", {"Today", "This week"}},
        {"Type / Kind", "type___kind", {"a", "b"}},
        {"Stage", "stage", {}},
        {"Ünïcode Straße", "ünïcode_straße", {"x"}},
    };
    EXPECT_EQ(bar.fields, expected);

    struct Case {
        const char* attrs;
        const char* size;
    };
    // Only the exact lower-case word compact is recognised, and other values fall back to default
    // instead of being stored.
    for (const Case& c : {Case{"[size=compact]", "compact"}, Case{"[size=Compact]", "default"},
                          Case{"[size=small]", "default"}, Case{"[]", "default"}})
        EXPECT_EQ(parse_filter_bar(attrs(c.attrs), "", {}).size, c.size) << c.attrs;
    // A quoted "true" is text, not a flag, so only the bare word inline turns this on.
    EXPECT_FALSE(parse_filter_bar(attrs("[inline=\"true\"]"), "", {}).inline_);
}

TEST(BadgeGrammar, Attributes)
{
    // An unquoted number still arrives as text, since a badge value is a string.
    EXPECT_EQ(parse_badge(attrs("[value=3]"), {}).value, "3");
    const Badge bare = parse_badge({}, {});
    EXPECT_EQ(bare.value, "");
    EXPECT_FALSE(bare.color);
    // The badge has no content field, so a body between opener and closer is accepted and
    // discarded.
    const Badge b = only<Badge>("::badge[value=New color=green]\nignored body\n::\n");
    EXPECT_EQ(b.value, "New");
    EXPECT_EQ(b.color, "green");
}

TEST(ChromeKinds, ThroughTheDispatch)
{
    // The calls above go straight to the grammars. These run whole documents, so they fail if a
    // directive name is not wired to its block type.
    EXPECT_EQ(only<CommandPalette>("::command-palette\n- \"A\"\n::\n").items.size(), 1u);
    EXPECT_EQ(only<DropdownSelect>("::dropdown-select[align=right]\n::\n").align, "right");
    EXPECT_EQ(only<FilterBar>("::filter-bar\n- A (select:x)\n::\n").fields.size(), 1u);
}

} // namespace
