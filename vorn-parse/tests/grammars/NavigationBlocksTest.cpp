// Navigation and command chrome: navigation bars, trees, search, tab strips, tabs, toc, toolbars.
#include "vorn-parse/src/blocks/navigation/NavigationGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

// Leaves icon and image unset and external false, so a test only has to assign the fields its line
// sets.
NavItem link(std::string label, std::string href) { return NavItem{std::move(label), std::move(href), {}, {}, false}; }

TEST(NavGrammar, TopLinksGroupsAndTokens)
{
    // Links before the first heading go to items; after that each link joins the group of the
    // nearest heading above it. "##" and "###" both open a group on the same level, so Help is a
    // sibling of Product and not nested in it.
    const Nav nav = parse_nav({}, "- [Home](/)\n"
                                  "- [Blog](/blog) {icon=book external}\n"
                                  "## Product\n"
                                  "- [Pricing](/pricing)\n"
                                  "### Help\n"
                                  "- [Docs](/docs) {image=/i/docs.png}\n",
                              {});
    NavItem blog = link("Blog", "/blog");
    blog.icon = "book";
    blog.external = true;
    EXPECT_EQ(nav.items, (std::vector<NavItem>{link("Home", "/"), blog}));
    NavItem docs = link("Docs", "/docs");
    docs.image = "/i/docs.png";
    EXPECT_EQ(nav.groups, (std::vector<NavGroup>{{"Product", {link("Pricing", "/pricing")}}, {"Help", {docs}}}));
}

TEST(NavGrammar, LineShapes)
{
    struct Case {
        const char* line;
        std::vector<NavItem> items;
    };
    NavItem no_icon = link("Home", "/");
    // An icon that is present but empty differs from no icon, so this expected item needs an
    // engaged optional holding "".
    NavItem empty_icon = link("A", "/a");
    empty_icon.icon = "";
    // Label and target are kept exactly as written, spaces included. The target ends at the first
    // closing parenthesis, so "(x(y))" gives "x(y". An unclosed target loses the whole link, but
    // an unclosed brace loses only the icon.
    const Case cases[] = {
        {"- [ Home ]( / )", {link(" Home ", " / ")}},
        {"- [Home](/", {}},
        {"- Home", {}},
        {"- [Home](/) {icon=house", {no_icon}},
        {"- [A](/a) {icon= icon=}", {empty_icon}},
        {"# Title", {}},
        {"- [A](x(y))", {link("A", "x(y")}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_nav({}, c.line, {}).items, c.items) << c.line;
    // "#### x" and "##x" are not headings: the link after them stays at the top level.
    EXPECT_TRUE(parse_nav({}, "#### x\n##x\n- [A](/a)", {}).groups.empty());
    // After the first heading every later link belongs to a group.
    EXPECT_TRUE(parse_nav({}, "## G\n\n- [A](/a)", {}).items.empty());
}

TEST(NavGrammar, AttributesAndCallToAction)
{
    // A label without cta-href is not enough to create the call to action.
    const Nav bare = parse_nav(attrs("[cta-label=Start]"), "", {});
    EXPECT_FALSE(bare.cta);
    const Nav nav = parse_nav(
        attrs("[logo=/l.svg brand=Acme drawer reg=\"true\" cta-label=Start cta-href=/signup cta-icon=arrow]"), "", {});
    ASSERT_TRUE(nav.cta);
    // Two dereferences are needed to reach the NavItem, which is why the assertion above must stop
    // the test when cta is empty.
    EXPECT_EQ(**nav.cta, (NavItem{"Start", "/signup", "arrow", std::nullopt, false}));
    EXPECT_EQ(nav.logo, "/l.svg");
    EXPECT_EQ(nav.brand, "Acme");
    EXPECT_TRUE(nav.drawer);
    // The quoted "true" is text and not a boolean, so the flag stays off, while the bare word
    // drawer switches its flag on.
    EXPECT_FALSE(nav.reg);
    EXPECT_FALSE(nav.minimal);
}

TEST(NavTreeAndSearch, Attributes)
{
    // Both bare and quoted values are accepted for the actions, and one that is not given, such as
    // on-rename, stays unset.
    const NavTree tree = parse_nav_tree(attrs("[source=files on-select=open:file on-delete=\"delete:file\"]"), {});
    EXPECT_EQ(tree.source, "files");
    EXPECT_EQ(tree.on_select, "open:file");
    EXPECT_FALSE(tree.on_rename);
    EXPECT_EQ(tree.on_delete, "delete:file");

    struct Case {
        const char* attrs;
        const char* source;
    };
    // Dotted lower-case names and paths with one leading slash are accepted. A capital letter or a
    // double slash makes the source empty, the same result as leaving it out, so callers cannot
    // tell the two apart.
    for (const Case& c : {Case{"[source=docs.pages placeholder=Find]", "docs.pages"}, Case{"[source=/api/docs]", "/api/docs"},
                          Case{"[source=Docs]", ""}, Case{"[source=\"//evil\"]", ""}, Case{"[]", ""}})
        EXPECT_EQ(parse_search(attrs(c.attrs), {}).source, c.source) << c.attrs;
    EXPECT_EQ(parse_search(attrs("[placeholder=Find]"), {}).placeholder, "Find");
}

TEST(TabBarGrammar, Lines)
{
    // The first word is the id and the rest is the label; with no label the id is used again, as
    // for home and mail. The dash needs a space after it, so "-nodash" is skipped like the plain
    // line.
    const TabBar bar = parse_tab_bar(attrs("[active=mail]"),
                                     "- inbox Inbox {icon=tray unread}\n"
                                     "- home\n"
                                     "- docs Read me {beta}\n"
                                     "- mail {role=primary}\n"
                                     "- quoted \"Saved items\" {icon=\"star\" role=\"\" unread=false}\n"
                                     "-nodash\n"
                                     "plain\n",
                                     {});
    EXPECT_EQ(bar.active, "mail");
    // "{beta}" remains part of the label instead of being read as settings. In the last row the
    // quotes come off the label, the empty role counts as unset, and unread=false leaves the flag
    // off.
    const std::vector<TabBarItem> expected{
        {"inbox", "Inbox", "tray", true, std::nullopt},
        {"home", "home", std::nullopt, false, std::nullopt},
        {"docs", "Read me {beta}", std::nullopt, false, std::nullopt},
        {"mail", "mail", std::nullopt, false, "primary"},
        {"quoted", "Saved items", "star", false, std::nullopt},
    };
    EXPECT_EQ(bar.items, expected);
}

TEST(TabsGrammar, PanelsAtHeadings)
{
    struct Case {
        const char* body;
        std::vector<TabPanel> tabs;
    };
    // Text ahead of the first heading is joined to the first panel, so "Intro" and "a" share panel
    // One. A body without headings becomes one panel titled "Tab 1", but a blank body gives none.
    // "####" is too deep to start a panel, and the indent of the next line is kept.
    const Case cases[] = {
        {"Intro\n## One\na\n## Two\nb", {{"One", "Intro\na"}, {"Two", "b"}}},
        {"just text", {{"Tab 1", "just text"}}},
        {"", {}},
        {"\n  \n", {}},
        {"### Only\n", {{"Only", ""}}},
        {"#### Deep\n  keep indent", {{"Tab 1", "#### Deep\n  keep indent"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_tabs(c.body, {}).tabs, c.tabs) << c.body;
}

TEST(TocGrammar, Depth)
{
    struct Case {
        const char* attrs;
        std::uint32_t depth;
    };
    // Anything that is not a whole unsigned number falls back to 3, including a leading space, a
    // fraction and 99999999999, which exceeds the 32-bit limit of 4294967295. Zero is a valid
    // depth and does not mean unset, and a plus sign is allowed.
    for (const Case& c : {Case{"[depth=4]", 4}, Case{"[depth=-1]", 3}, Case{"[depth=\" 2\"]", 3}, Case{"[depth=abc]", 3},
                          Case{"[]", 3}, Case{"[depth=0]", 0}, Case{"[depth=2.5]", 3}, Case{"[depth=\"+5\"]", 5},
                          Case{"[depth=99999999999]", 3}}) {
        const Toc toc = parse_toc(attrs(c.attrs), {});
        EXPECT_EQ(toc.depth, c.depth) << c.attrs;
        // The parser is given no body to collect headings from, so it leaves the entries empty.
        EXPECT_TRUE(toc.entries.empty());
    }
}

TEST(ToolbarGrammar, ItemKinds)
{
    // Each dash line names a kind, with its attributes in brackets. A line that names no kind,
    // such as "- Help", becomes a button with that label, and a line without a dash is ignored.
    const Toolbar bar = parse_toolbar(attrs("[title=Doc title-source=doc.title]"),
                                      "- button[label=Save action=save:doc icon=disk disabled]\n"
                                      "- separator\n"
                                      "- spacer\n"
                                      "- badge[value=3 color=red]\n"
                                      "- dropdown[label=View options=Grid|List action=set:view]\n"
                                      "- text[value=Ready size=12 editable]\n"
                                      "- Help\n"
                                      "not an item\n",
                                      {});
    EXPECT_EQ(bar.title, "Doc");
    EXPECT_EQ(bar.title_source, "doc.title");
    toolbar::Button save;
    save.label = "Save";
    save.action = "save:doc";
    save.icon = "disk";
    save.disabled = true;
    toolbar::Button help;
    help.label = "Help";
    // Order follows the source lines. The dropdown options stay one string with the pipe in it,
    // and the text size is converted to a number.
    const std::vector<ToolbarItem> expected{
        save,
        toolbar::Separator{},
        toolbar::Spacer{},
        toolbar::Badge{"3", "red"},
        toolbar::Dropdown{"View", "Grid|List", "set:view"},
        toolbar::Text{"Ready", true, std::nullopt, 12u},
        help,
    };
    EXPECT_EQ(bar.items, expected);
}

TEST(ToolbarGrammar, OddItems)
{
    // EXPECT is used here because ASSERT can only appear in a function returning void. The empty
    // check then avoids reading items[0] when nothing was parsed.
    auto item = [](const char* line) {
        const auto items = parse_toolbar({}, line, {}).items;
        EXPECT_EQ(items.size(), 1u) << line;
        return items.empty() ? ToolbarItem{} : items[0];
    };
    toolbar::Button save;
    save.label = "Save";
    // Surplus closing brackets are discarded and do not leak into the label.
    EXPECT_EQ(item("- button[label=Save]]]"), ToolbarItem{save});
    EXPECT_EQ(item("- badge["), ToolbarItem{toolbar::Badge{}});
    // The open quote swallows the closing bracket, so all attributes are lost, even the
    // well-formed label, and a blank button remains.
    EXPECT_EQ(item("- button[label=Save action=\"x]"), ToolbarItem{toolbar::Button{}});
    toolbar::Button toggled;
    toggled.toggled = true;
    EXPECT_EQ(item("- button[toggled]"), ToolbarItem{toggled});
    EXPECT_EQ(item("- button[toggled=\"true\"]"), ToolbarItem{toolbar::Button{}});
    // Kind words are case-sensitive, and button needs its brackets to count as a kind. Both lines
    // therefore become buttons labelled with their own text; plain + 2 skips the dash and space.
    for (const char* plain : {"- Separator", "- button"}) {
        toolbar::Button b;
        b.label = std::string(plain + 2);
        EXPECT_EQ(item(plain), ToolbarItem{b}) << plain;
    }
}

TEST(NavigationKinds, ThroughTheDispatch)
{
    // These cases go from source text through block dispatch, so they also check that each block
    // name reaches the right parser.
    EXPECT_EQ(only<Nav>("::nav[brand=Acme]\n- [Home](/)\n::\n").items.size(), 1u);
    EXPECT_EQ(only<NavTree>("::nav-tree[source=files]\n::\n").source, "files");
    EXPECT_EQ(only<Search>("::search[source=docs]\n::\n").source, "docs");
    EXPECT_EQ(only<TabBar>("::tab-bar\n- a\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Tabs>("::tabs\n## A\nx\n::\n").tabs.size(), 1u);
    EXPECT_EQ(only<Toc>("::toc[depth=2]\n::\n").depth, 2u);
    const Toolbar bar = only<Toolbar>("::toolbar\n- spacer\n::\n");
    EXPECT_EQ(bar.items.size(), 1u);
    EXPECT_EQ(bar.span, (Span{1, 3, 0, 21}));
}

} // namespace
