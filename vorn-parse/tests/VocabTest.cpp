/*
 * Checks how words written in a document map to fixed vocabularies, and which links the URL policy
 * lets through. The parsers return an empty optional for an unknown word, while turn_role answers
 * with a role for every input tried here. The link tables set refused schemes beside look-alikes
 * that have no scheme at all.
 */
#include "vorn-parse/src/url_policy/UrlPolicy.h"
#include "vorn-parse/src/vocab/AdaptiveMode.h"
#include "vorn-parse/src/vocab/AppShellLayout.h"
#include "vorn-parse/src/vocab/PanelSlotRole.h"
#include "vorn-parse/src/vocab/PresetSpan.h"
#include "vorn-parse/src/vocab/SizeClass.h"
#include "vorn-parse/src/vocab/SlideLayout.h"
#include "vorn-parse/src/vocab/TurnRole.h"

#include <gtest/gtest.h>

using namespace vorn_parse;

namespace {

TEST(Vocabularies, Words)
{
    // Surrounding blanks and case are ignored, but the whole word must match: tab is no short form
    // of tablet.
    EXPECT_EQ(SizeClass::parse("  Tablet "), SizeClass::tablet);
    EXPECT_EQ(SizeClass::parse("TABLET"), SizeClass::tablet);
    EXPECT_FALSE(SizeClass::parse("tab"));
    EXPECT_FALSE(SizeClass::parse(""));
    EXPECT_LT(SizeClass(SizeClass::mobile), SizeClass(SizeClass::desktop));
    EXPECT_EQ(AppShellLayout::parse("Sidebar-Main-Panel"), AppShellLayout::sidebar_main_panel);
    EXPECT_FALSE(AppShellLayout::parse("sidebar"));
    EXPECT_EQ(AdaptiveMode::parse("sidebar"), AdaptiveMode::sidebar);
    EXPECT_EQ(PanelSlotRole::parse("Navigator"), PanelSlotRole::navigator);
    EXPECT_FALSE(PanelSlotRole::parse("seat"));
    // Several spellings lead to one layout, so the test compares the CSS class they share.
    for (const char* two : {"Two-Column", "SPLIT", "twocolumn", "two-col", "two"}) {
        ASSERT_TRUE(SlideLayout::from_name(two)) << two;
        EXPECT_EQ(SlideLayout::from_name(two)->css_class(), "two");
    }
    EXPECT_EQ(SlideLayout::from_name("Default"), SlideLayout::bullets);
    EXPECT_EQ(SlideLayout::from_name("stats"), SlideLayout::stat);
    EXPECT_EQ(SlideLayout::from_name("comparison")->css_class(), "compare");
    EXPECT_FALSE(SlideLayout::from_name("grid"));
}

TEST(Vocabularies, PresetSpan)
{
    // Takes two or four numbers; with two, the last two become 1. Zero is allowed in the first
    // pair but 1,2,0,1 is refused. The upper limit is that of a 32-bit unsigned number: 4294967295
    // passes and one more fails.
    EXPECT_EQ(PresetSpan::parse("1,2"), (PresetSpan{1, 2, 1, 1}));
    EXPECT_EQ(PresetSpan::parse(" 2 , 1 , 1 , 2 "), (PresetSpan{2, 1, 1, 2}));
    EXPECT_EQ(PresetSpan::parse("0,0"), (PresetSpan{0, 0, 1, 1}));
    EXPECT_EQ(PresetSpan::parse("+1,4294967295"), (PresetSpan{1, 4294967295u, 1, 1}));
    for (const char* bad : {"1", "1,2,3", "1,2,0,1", "1,-2", "1,,2", "1.5,2", "", "1,2,3,4,5", "1,4294967296"})
        EXPECT_FALSE(PresetSpan::parse(bad)) << bad;
}

TEST(Vocabularies, TurnRole)
{
    EXPECT_EQ(turn_role("Assistant", std::nullopt), "ai");
    EXPECT_EQ(turn_role("guest", std::nullopt), "human");
    EXPECT_EQ(turn_role("System", std::nullopt), "system");
    // A recognised second argument overrides the first. An unknown one such as narrator is passed
    // over, and the first decides again.
    EXPECT_EQ(turn_role("guest", "Agent"), "ai");
    EXPECT_EQ(turn_role("claude", "user"), "human");
    EXPECT_EQ(turn_role("claude", "narrator"), "ai");
    // Names are compared whole, so Claude 3 does not match claude and falls back to human.
    EXPECT_EQ(turn_role("Claude 3", std::nullopt), "human");
    EXPECT_EQ(turn_role("gpt-4o", std::nullopt), "human");
    EXPECT_EQ(turn_role("x", " SYSTEM "), "system");
}

TEST(UrlPolicy, Gate)
{
    // Besides the listed schemes, links without a scheme pass. A colon alone does not make one:
    // 1abc:x starts with a digit, a/b:c has a slash before the colon, and :x has nothing before
    // it.
    const char* accepted[] = {"https://a.example", "HTTPS://a.example", "http://a", "mailto:a@b.example", "tel:+1",
                              "/docs/intro", "docs/intro", "#section-2", "?page=2", "", "//cdn.example/x",
                              "\\\\host\\x", "/\\x", "1abc:x", "a/b:c", ":x"};
    for (const char* link : accepted) EXPECT_EQ(url_policy::safe_url(link), std::string(link)) << link;
    // Blanks and control characters do not hide a scheme: with the tab taken out, the second word
    // of java, tab, script still completes javascript.
    const char* refused[] = {"javascript:alert(1)", "JaVaScRiPt:alert(1)", "java\tscript:x", "java\nscript:x",
                             "java script:x", "data:text/html,x", "file:///etc/passwd", "blob:x", "vbscript:x", "ftp:x",
                             " javascript:x", "\x01javascript:x"};
    for (const char* link : refused) EXPECT_FALSE(url_policy::safe_url(link)) << link;
    EXPECT_EQ(url_policy::safe_url("ht tp://a"), "ht tp://a"); // the answer keeps the blanks
}

} // namespace
