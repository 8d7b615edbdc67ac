// Lists, rows and related items.
#include "vorn-parse/src/blocks/lists/ListGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;

// Checks the list, row and related-item parsers by handing each a bracketed attribute string,
// turned into attributes by attrs(), plus a body text, and comparing fields of the struct that
// comes back. Most inputs are odd on purpose, such as repeated keys, empty values, wrong letter
// case or blank lines, so the expected values fix the fallback for each case. The tests share no
// state and can run in any order.
TEST(ListGrammar, FiltersSortAndTemplate)
{
    const List l = parse_list(attrs("[source=tasks display=card preload on-select=open:task]"),
                              "filter: status\nsort: updated_at desc\n{{title}} — {{status}}", {});
    EXPECT_EQ(l.source, "tasks");
    EXPECT_EQ(l.filters, std::vector<ListFilter>{{"status"}});
    EXPECT_EQ(l.sort_field, "updated_at");
    EXPECT_TRUE(l.sort_descending);
    EXPECT_EQ(l.item_template, "{{title}} — {{status}}");
    EXPECT_TRUE(l.preload);
    EXPECT_EQ(l.on_select, "open:task");

    // An unmatched display word, here "Table" with a capital, ends as Card instead of failing the
    // parse.
    EXPECT_EQ(parse_list(attrs("[display=Table]"), "", {}).display, ListDisplay::Card);
    EXPECT_EQ(parse_list(attrs("[display=compact]"), "", {}).display, ListDisplay::Compact);
    // Filter and sort lines are taken out of the body, so a body made up of nothing else leaves an
    // empty template.
    EXPECT_EQ(parse_list({}, "filter: a\nsort: b", {}).item_template, "");
    // Template lines are trimmed, blank ones dropped and the rest joined with one newline.
    EXPECT_EQ(parse_list({}, "  one  \n\ntwo", {}).item_template, "one\ntwo");

    // A later sort line replaces the earlier one whole: "name" carries no direction, so the
    // descending flag set by "date desc" must be gone. The empty "filter:" line still adds a
    // filter, with an empty name.
    const List sorts = parse_list({}, "sort: date desc\nsort:\nfilter:\nsort: name", {});
    EXPECT_EQ(sorts.sort_field, "name");
    EXPECT_FALSE(sorts.sort_descending);
    EXPECT_EQ(sorts.filters, std::vector<ListFilter>{{""}});
    // The direction word matches in upper case too, while an unknown word such as "down" leaves
    // the sort ascending.
    EXPECT_TRUE(parse_list({}, "sort: updated_at DESC", {}).sort_descending);
    EXPECT_FALSE(parse_list({}, "sort: updated_at down", {}).sort_descending);
    EXPECT_EQ(parse_list(attrs("[source=Tasks]"), "", {}).source, "");
    EXPECT_EQ(parse_list(attrs("[source=/api/tasks]"), "", {}).source, "/api/tasks");
}

TEST(RowGrammar, TitleDescriptionAndActions)
{
    const Row r = parse_row(attrs("[icon=folder state=active]"), "Workspace\nCloud storage\nignored", {});
    EXPECT_EQ(r.icon, "folder");
    EXPECT_EQ(r.state, RowState::Active);
    EXPECT_EQ(r.title, "Workspace");
    EXPECT_EQ(r.description, "Cloud storage");
    // The title attribute fills the title, so the first body line moves on to the description.
    EXPECT_EQ(parse_row(attrs("[title=T]"), "First line", {}).description, "First line");
    // A leading blank line still counts as the title line, so "Second" becomes the description and
    // the title stays empty. The unmatched state "Loading" falls back to Default, and a missing
    // icon becomes "doc".
    const Row plain = parse_row(attrs("[state=Loading]"), "\nSecond", {});
    EXPECT_EQ(plain.icon, "doc");
    EXPECT_EQ(plain.state, RowState::Default);
    EXPECT_EQ(plain.title, "");
    EXPECT_EQ(plain.description, "Second");

    // Action lines do not use up the title position, so "Title" is still found after four of them.
    // Without a usable pipe the whole text serves as both label and action, as in "Open" and "|
    // x"; an empty action line adds nothing.
    const Row acts = parse_row({}, "action: Archive | archive:item\naction: Open\naction:\naction: | x\nTitle", {});
    EXPECT_EQ(acts.detail->actions, (std::vector<RowAction>{{"Archive", "archive:item"}, {"Open", "Open"}, {"| x", "| x"}}));
    EXPECT_EQ(acts.title, "Title");
}

TEST(RowGrammar, AvatarProgressAndLink)
{
    // The word "auto" asks for initials, taken from the first two of the three title words: "field
    // notes archive" gives "FN".
    EXPECT_EQ(parse_row(attrs("[avatar=auto title=\"field notes archive\"]"), "", {}).detail->avatar, "FN");
    // The match is by exact case, so "AUTO" is kept as literal avatar text.
    EXPECT_EQ(parse_row(attrs("[avatar=AUTO]"), "", {}).detail->avatar, "AUTO");
    // Initials also work from a title that came from the body. One letter can grow in upper case:
    // "ß" becomes "SS".
    EXPECT_EQ(parse_row(attrs("[avatar=auto]"), "ßeta", {}).detail->avatar, "SS");
    EXPECT_EQ(derive_initials(""), "");

    struct Case { const char* value; std::optional<float> progress; };
    // Numbers are clamped to the range 0 to 1, so 1.7 gives 1 and -3 gives 0. Text that is no
    // finite float gives no progress at all: 1e39 is above the float maximum of about 3.4e38, and
    // the quoted value fails on its leading space.
    for (const Case& c : {Case{"0.25", 0.25f}, Case{"1.7", 1.0f}, Case{"-3", 0.0f}, Case{"half", std::nullopt},
                          Case{"\" 0.5\"", std::nullopt}, Case{"inf", std::nullopt}, Case{"1e39", std::nullopt}}) {
        EXPECT_EQ(parse_row(attrs(std::string("[progress=") + c.value + "]"), "", {}).progress, c.progress) << c.value;
    }
    const Row r = parse_row(attrs("[unread unread-count=3 rtime=2h trailing-label=New action=open:x href=/docs/a]"), "", {});
    EXPECT_TRUE(r.unread);
    EXPECT_EQ(r.unread_count, 3u);
    EXPECT_EQ(r.detail->rtime, "2h");
    EXPECT_EQ(r.detail->trailing_label, "New");
    EXPECT_EQ(r.detail->action, "open:x");
    EXPECT_EQ(r.href, "/docs/a");
    // A row's link passes the one URL gate: a refused link becomes "#".
    EXPECT_EQ(parse_row(attrs("[href=\"javascript:alert(1)\"]"), "", {}).href, "#");
}

TEST(RelatedGrammar, FourLineForms)
{
    // The adjacent literals join into one body of ten entries and one blank line, and the blank
    // line yields no item.
    const RelatedBlock r = parse_related("- [Architecture Plan](plans/product/plan.md) — produces\n"
                                         "- consumes: research/findings.md\n\n- plans/ideas/wiki.md\n"
                                         "* docs/guide.md — the how-to\n- See also: x\n- [](x.md)\n- [Plan](x.md)\n"
                                         "- [Plan](plan.md) supersedes\n- [Bad](javascript:void) - no\n"
                                         "- https://example.com/a",
                                         {});
    // A single word before a colon becomes the relation, as with "consumes", but the colon in
    // "https:" does not split the address. An empty link text gives no title, and a relation may
    // follow a link with a long dash, a hyphen or just a space.
    const std::vector<RelatedItem> expected = {
        {"Architecture Plan", "plans/product/plan.md", "produces"},
        {std::nullopt, "research/findings.md", "consumes"},
        {std::nullopt, "plans/ideas/wiki.md", std::nullopt},
        {std::nullopt, "docs/guide.md", "the how-to"},
        {std::nullopt, "#", std::nullopt},  // "See also: x" read whole; "seealso" is no allowed scheme
        {std::nullopt, "x.md", std::nullopt},
        {"Plan", "x.md", std::nullopt},
        {"Plan", "plan.md", "supersedes"},
        {"Bad", "#", "no"},
        {std::nullopt, "https://example.com/a", std::nullopt},
    };
    EXPECT_EQ(r.items, expected);
    // A bullet needs a space after its mark, so "-x" stays whole; outer spaces go together with
    // the bullet.
    EXPECT_EQ(strip_bullet("  * x "), "x");
    EXPECT_EQ(strip_bullet("-x"), "-x");
}
