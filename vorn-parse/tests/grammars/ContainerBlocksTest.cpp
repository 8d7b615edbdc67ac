// Page structure and containers: the body reader, child spans, and each container's attributes.
#include "vorn-parse/src/blocks/containers/ContainerGrammars.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/blocks/text/TextGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;
using vorn_parse::grammar_tests::span;

namespace {

// "md:<text>" for Markdown children, the raw name for raw ones, "typed" otherwise.
std::vector<std::string> kinds(const std::vector<Block>& blocks)
{
    // Only the top level is listed, in document order, so one comparison checks both the split and
    // the sequence. Types without a branch here share one word and cannot be told apart by it.
    std::vector<std::string> out;
    for (const Block& b : blocks) {
        if (const auto* md = b.get_if<Markdown>()) out.push_back("md:" + md->content);
        else if (const auto* raw = b.get_if<Unknown>()) out.push_back("raw:" + raw->name);
        else if (b.is<Callout>()) out.push_back("callout");
        else if (b.is<Divider>()) out.push_back("divider");
        else out.push_back("typed");
    }
    return out;
}

} // namespace

TEST(PageChildren, DirectivesTextStrayClosersAndBodylessBlocks)
{
    const auto children = parse_page_children_at("Intro\n::callout[type=tip]\nHi\n::\n::\n::divider[label=Or]\nOutro\n:::note\nx",
                                                  std::nullopt);
    // The second "::" has nothing to close and disappears. The divider needs no closer, so Outro
    // is not swallowed into it. The ":::note" opener never closes, so it and the line after it
    // stay in the surrounding Markdown.
    EXPECT_EQ(kinds(children), (std::vector<std::string>{"md:Intro", "callout", "divider", "md:Outro\n:::note\nx"}));
    EXPECT_EQ(children[1].get_if<Callout>()->callout_type, CalloutType::Tip);
    EXPECT_EQ(children[2].get_if<Divider>()->label, "Or");
    // Without a document offset for the body there is nothing to measure from, so the spans stay
    // zero.
    for (const Block& b : children) EXPECT_EQ(b.span(), Span{});
}

TEST(PageChildren, FencedOpenersNeedNoBlankAfterTheColons)
{
    const auto children = parse_page_children_at("```\n:: note\n::note\n::\n```", std::nullopt);
    // Inside a fence, ":: note" with a space is plain text but "::note" still opens a block. That
    // block cuts the fenced text into two Markdown children, one for each fence line.
    EXPECT_EQ(kinds(children), (std::vector<std::string>{"md:```\n:: note", "raw:note", "md:```"}));
}

TEST(PageChildren, ChildSpansAreDocumentPositions)
{
    const std::string doc = ":::page[route=/]\nText\n::callout\nIn\n::\n::divider\n:::\n";
    const Page page = only<Page>(doc);
    ASSERT_EQ(page.children.size(), 3u);
    EXPECT_EQ(page.children[0].span(), Span{});                   // Markdown
    // The first line takes 17 bytes and "Text" with its line feed 5, so the callout starts at 22.
    // It covers 10 bytes for its opener line, 3 for "In" and 2 for the closer, ending at 37. End
    // offsets point just past the last character and leave out the line feed.
    EXPECT_EQ(page.children[1].span(), span(3, 5, 22, 37));       // "::callout" .. "::"
    EXPECT_EQ(doc.substr(22, 37 - 22), "::callout\nIn\n::");
    EXPECT_EQ(page.children[2].span(), span(6, 6, 38, 47));       // body-less divider line
    // When the thread's table does not hold the document, every child span is zero.
    block_meta::begin("");
    const Page loose = parse_page(attrs("[route=/]"), "::callout\nIn\n::", span(1, 5, 0, 30));
    EXPECT_EQ(loose.children.at(0).span(), Span{});
}

TEST(PageGrammar, LayoutRouteAndContent)
{
    struct Case { const char* attrs; std::optional<std::string> layout; };
    // The layout is trimmed and lowered before matching. An unknown word becomes default, but a
    // missing attribute stays unset, so callers can still see that none was given.
    for (const Case& c : {Case{"[layout=\" Hero \"]", "hero"}, Case{"[layout=grid]", "default"}, Case{"", std::nullopt}}) {
        EXPECT_EQ(parse_page(attrs(c.attrs), "", {}).layout, c.layout) << c.attrs;
    }
    const Page p = parse_page(attrs("[sidebar title=Docs]"), "Body", {});
    EXPECT_EQ(p.route, "");
    EXPECT_TRUE(p.sidebar);
    EXPECT_EQ(p.title, "Docs");
    EXPECT_EQ(p.content, "Body");
}

TEST(SectionGrammar, HeaderLinesAndShiftedChildSpans)
{
    const std::string doc = ":::section[bg=muted]\n## Pricing\nPlans for every team\n\n::callout\nX\n::\n:::\n";
    const Section s = only<Section>(doc);
    EXPECT_EQ(s.headline, "Pricing");
    EXPECT_EQ(s.subtitle, "Plans for every team");
    EXPECT_EQ(s.bg, "muted");
    ASSERT_EQ(s.children.size(), 1u);
    EXPECT_TRUE(s.children[0].is<Callout>());
    const Span child = s.children[0].span();
    EXPECT_EQ(child.start_line, 5u);
    EXPECT_EQ(doc.substr(child.start_offset, child.end_offset - child.start_offset), "::callout\nX\n::");
    EXPECT_EQ(s.content, "## Pricing\nPlans for every team\n\n::callout\nX\n::");

    // A heading counts as the headline only when it is the first line with text; here a paragraph
    // comes first.
    const Section intro = parse_section({}, "Intro text\n## Later", {});
    EXPECT_FALSE(intro.headline);
    EXPECT_FALSE(intro.subtitle);
    // Leading blank lines are skipped. A list item directly under the heading is not taken as a
    // subtitle, so it remains a child.
    const Section list = parse_section({}, "\n## Plans\n- item", {});
    EXPECT_EQ(list.headline, "Plans");
    EXPECT_FALSE(list.subtitle);
    EXPECT_EQ(kinds(list.children), std::vector<std::string>{"md:- item"});
}

TEST(PanelGrammars, GatesAndDefaults)
{
    // The desktop-only flag is shorthand for a class list holding just desktop.
    const Panel desk = parse_panel(attrs("[desktop-only]"), "", {});
    EXPECT_EQ(desk.gate.classes, std::vector<SizeClass>{SizeClass::desktop});
    EXPECT_EQ(desk.position, "bottom");
    // An explicit classes list replaces that shorthand in the gate, though the flag itself is
    // still recorded.
    const Panel mobile = parse_panel(attrs("[desktop-only classes=mobile height=240]"), "", {});
    EXPECT_EQ(mobile.gate.classes, std::vector<SizeClass>{SizeClass::mobile});
    EXPECT_TRUE(mobile.desktop_only);
    EXPECT_EQ(mobile.height, 240u);

    // An unknown role falls back to work, and a missing kind becomes desk.
    const PanelSlot work = parse_panel_slot(attrs("[role=seat]"), "", {});
    EXPECT_EQ(work.role, PanelSlotRole::work);
    EXPECT_EQ(work.kind, "desk");
    // Roles match in any letter case. A kind of only spaces is trimmed to empty and does not fall
    // back to desk, because the attribute is present.
    const PanelSlot nav = parse_panel_slot(attrs("[role=Navigator kind=\"  \" pinned]"), "", {});
    EXPECT_EQ(nav.role, PanelSlotRole::navigator);
    EXPECT_EQ(nav.kind, "");
    EXPECT_TRUE(nav.pinned);

    const Sidebar side = parse_sidebar(attrs("[width=\"0 72 260\" min-class=TABLET]"), "", {});
    EXPECT_EQ(side.position, "left");
    // Zero is a real width for a size class, not a sign that the value is missing.
    EXPECT_EQ(side.width, (PerClassU32{0, 72, 260}));
    EXPECT_EQ(side.gate.min_class, SizeClass::tablet);
    EXPECT_EQ(parse_drawer({}, "", {}).position, "right");
    // One number is spread over all three size classes, so 240 becomes 240, 240, 240.
    EXPECT_EQ(parse_tab_content(attrs("[tab=files width=240]"), "", {}).width, (PerClassU32{240, 240, 240}));
}

TEST(ModalGrammar, DismissibleUnlessSaidOtherwise)
{
    // The default is true, so the attribute matters mostly for turning it off. The quoted "true"
    // is text rather than a flag and therefore also gives false.
    EXPECT_TRUE(parse_modal({}, "", {}).dismissible);
    EXPECT_FALSE(parse_modal(attrs("[dismissible=false]"), "", {}).dismissible);
    EXPECT_FALSE(parse_modal(attrs("[dismissible=\"true\"]"), "", {}).dismissible);
    EXPECT_TRUE(parse_modal(attrs("[dismissible]"), "", {}).dismissible);
    EXPECT_EQ(parse_modal({}, "", {}).placement, "centered");
}

TEST(SplitPaneGrammar, PanesGoBySideOrOrder)
{
    // Without side words the first pane goes left and the second right. Text outside the panes
    // joins the left side, ahead of the first pane's children here.
    const SplitPane byOrder = only<SplitPane>("::::split-pane\nLoose\n:::pane\nA\n:::\n:::pane\nB\n:::\n::::\n");
    EXPECT_EQ(kinds(byOrder.left), (std::vector<std::string>{"md:Loose", "md:A"}));
    EXPECT_EQ(kinds(byOrder.right), std::vector<std::string>{"md:B"});
    EXPECT_EQ(byOrder.ratio, "50:50");

    // A side word beats the order, so the pane written first ends up on the right.
    const SplitPane bySide = only<SplitPane>("::::split-pane\n:::pane[side=right]\nR\n:::\n:::pane[side=left]\nL\n:::\n::::\n");
    EXPECT_EQ(kinds(bySide.left), std::vector<std::string>{"md:L"});
    EXPECT_EQ(kinds(bySide.right), std::vector<std::string>{"md:R"});

    // "Left" is no side word: the second pane goes right by order.
    const SplitPane capital = only<SplitPane>("::::split-pane\n:::pane\nA\n:::\n:::pane[side=Left]\nB\n:::\n::::\n");
    EXPECT_EQ(kinds(capital.right), std::vector<std::string>{"md:B"});

    // Children of panes keep document spans.
    const std::string doc = "::::split-pane\n:::pane\n::callout\nC\n::\n:::\n::::\n";
    const SplitPane spans = only<SplitPane>(doc);
    ASSERT_EQ(spans.left.size(), 1u);
    const Span s = spans.left[0].span();
    // The callout sits two containers deep, so its offset has to add up the start of both bodies
    // to match the document again.
    EXPECT_EQ(doc.substr(s.start_offset, s.end_offset - s.start_offset), "::callout\nC\n::");
    EXPECT_EQ(s.start_line, 3u);
    EXPECT_TRUE(parse_split_pane({}, "  \n", {}).left.empty());
}

TEST(PresetGrammar, CellsAndFractions)
{
    const Preset p = parse_preset(attrs("[name=\" two \" columns=\"1 2\" rows=1]"), {});
    EXPECT_EQ(p.name, "two");
    EXPECT_EQ(p.columns, (std::vector<double>{1, 2}));
    // With no spans given, each column gets one cell of size 1 by 1: two columns and one row yield
    // cells starting at column 0 and column 1.
    EXPECT_EQ(p.spans, (std::vector<PresetSpan>{{0, 0, 1, 1}, {1, 0, 1, 1}}));
    // A column list with no usable number falls back to one column of weight 1.
    EXPECT_EQ(parse_preset(attrs("[columns=x]"), {}).columns, std::vector<double>{1.0});
    const Preset q = parse_preset(attrs("[spans=\"0,0,2,1 bad 1,1\" slots=\"nav main\" default]"), {});
    // A span needs at least its first two numbers; missing sizes count as 1, so "1,1" becomes
    // 1,1,1,1. The unreadable word is skipped without losing its neighbours.
    EXPECT_EQ(q.spans, (std::vector<PresetSpan>{{0, 0, 2, 1}, {1, 1, 1, 1}}));
    EXPECT_EQ(q.slots, (std::vector<std::string>{"nav", "main"}));
    EXPECT_TRUE(q.is_default);
}

TEST(ColumnsGrammar, MarkerLines)
{
    auto texts = [](const Columns& c) {
        std::vector<std::string> out;
        for (const auto& col : c.columns) out.push_back(col.content);
        return out;
    };
    // Only the first "---" divides, so there are at most two columns in this form and a later one
    // stays in the second column's text.
    EXPECT_EQ(texts(parse_columns("A\n---\nB\n---\nC", {})), (std::vector<std::string>{"A", "B\n---\nC"}));
    // The blank line between two column blocks counts as a column of its own with empty content,
    // so R is the third entry.
    EXPECT_EQ(texts(parse_columns(":::column\nL\n:::\n\n:::column\nR\n:::", {})), (std::vector<std::string>{"L", "", "R"}));
    EXPECT_EQ(texts(parse_columns("  just text  ", {})), std::vector<std::string>{"just text"});
}

TEST(AppShellGrammar, LayoutsAndAdaptiveModes)
{
    const AppShell adaptive = parse_app_shell(attrs("[layout=adaptive mobile=rail]"), "", {});
    ASSERT_TRUE(adaptive.adaptive);
    // Only mobile is given; the modes that are not named take their defaults.
    EXPECT_EQ(*adaptive.adaptive, (AdaptiveLayout{AdaptiveMode::rail, AdaptiveMode::rail, AdaptiveMode::sidebar}));
    const AppShell panels = parse_app_shell(attrs("[layout=panels mobile=rail height=600]"), "", {});
    EXPECT_EQ(panels.layout, AppShellLayout::panels);
    // The mobile mode is read only for the adaptive layout, so under panels the same attribute
    // leaves adaptive unset.
    EXPECT_FALSE(panels.adaptive);
    EXPECT_EQ(panels.height, 600u);
    // An unknown layout word is not an error but selects the sidebar, main and panel arrangement.
    EXPECT_EQ(parse_app_shell(attrs("[layout=weird]"), "", {}).layout, AppShellLayout::sidebar_main_panel);
}
