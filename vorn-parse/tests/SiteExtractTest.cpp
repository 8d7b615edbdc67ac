/*
 * Checks how a parsed document is split into site settings, pages and other blocks, and the two
 * text helpers for heading anchors and logo descriptions. The helpers are tested as plain string
 * functions, while extract_site gets the blocks of one document that packs repeated, nested and
 * incomplete site and page blocks together, so its expectations depend on each other's order in
 * that text.
 */
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_html/SiteExtract.h"
#include "vorn-parse/src/render_html/SiteText.h"

#include <gtest/gtest.h>

using namespace vorn_parse;
using namespace vorn_parse::render_html;

namespace {

TEST(SiteText, SplitExplicitAnchor)
{
    using Split = std::optional<std::pair<std::string, std::string>>;
    // Only the last group is taken, so `{#a}{#b}` leaves `{#a}` in the title. Blanks around the
    // group go away, and an empty id or one with a blank or a dot yields no split at all.
    const std::pair<const char*, Split> cases[] = {
        {"Getting started {#start}", Split{{"Getting started", "start"}}},
        {"Getting started {#start}   ", Split{{"Getting started", "start"}}},
        {"{#top}", Split{{"", "top"}}},
        {"Title {#}", std::nullopt},
        {"Title {#two words}", std::nullopt},
        {"Title {#a.b}", std::nullopt},
        {"Title {#start", std::nullopt},
        {"Title {#a}{#b}", Split{{"Title {#a}", "b"}}},
        {"Title }", std::nullopt},
        {"Été {#A_b-9}", Split{{"Été", "A_b-9"}}},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(split_explicit_anchor(text), want) << text;
}

TEST(SiteText, LogoAlt)
{
    // The directory goes first, then the part from the last dot on, then each hyphen or underscore
    // becomes one blank: `a/B--C.Final.PNG` gives `B--C.Final` and then `B  C.Final`, with both
    // blanks kept.
    const std::pair<const char*, const char*> cases[] = {
        {"/img/north-star_logo.svg", "north star logo"}, {"brand", "brand"}, {"logos/dark.set/mark", "mark"},
        {".png", ""}, {"a/B--C.Final.PNG", "B  C.Final"},
    };
    for (const auto& [src, alt] : cases) EXPECT_EQ(logo_alt(src, std::nullopt), alt) << src;
    EXPECT_EQ(logo_alt("/img/north-star_logo.svg", std::string("North Star")), "North Star");
}

TEST(SiteExtract, SettingsPagesAndOtherBlocks)
{
    const auto doc = parse("::site[domain=first.org]\nname: First\ntheme: dark\n::\n\n"
                           "Intro text.\n\n"
                           "::page[route=/ layout=Hero sidebar]\n# Home\n::\n\n"
                           "::page[route=/b layout=grid title=\"B\"]\n::\n\n"
                           "::page\n::\n\n"
                           "::site\naccent: teal\nname: Second\naccent: navy\naccent:\nfont: serif\n::\n\n"
                           "::section\n:::site\nname: Nested\n:::\n:::page[route=/n]\n:::\n::\n").doc;
    const auto site = extract_site(doc.blocks);
    ASSERT_TRUE(site.site);
    // The list keeps repeated keys in source order, but the empty `accent:` adds no entry, which
    // is why navy stays the final accent.
    EXPECT_EQ(site.site->properties,
              (std::vector<std::pair<std::string, std::string>>{{"accent", "teal"}, {"name", "Second"},
                                                                {"accent", "navy"}, {"font", "serif"}}));
    EXPECT_EQ(site.site->accent, "navy");
    EXPECT_EQ(site.site->name, "Second");
    EXPECT_EQ(site.site->font, "serif");
    // The second top-level site block replaces the first as a whole; theme and domain were set in
    // the first one and are not merged in.
    EXPECT_EQ(site.site->theme, std::nullopt);
    EXPECT_EQ(site.site->domain, std::nullopt);

    ASSERT_EQ(site.pages.size(), 3u);
    EXPECT_EQ(site.pages[0].route, "/");
    EXPECT_EQ(site.pages[0].layout, "hero");
    EXPECT_TRUE(site.pages[0].sidebar);
    EXPECT_EQ(site.pages[0].children.size(), 1u);
    // An unknown layout such as grid becomes default, whereas a page without the attribute, like
    // the third, has no layout.
    EXPECT_EQ(site.pages[1].layout, "default");
    EXPECT_EQ(site.pages[1].title, "B");
    EXPECT_FALSE(site.pages[1].sidebar);
    EXPECT_EQ(site.pages[2].route, "");
    EXPECT_EQ(site.pages[2].layout, std::nullopt);

    // The prose and the section (with its nested site and page) stay among the other blocks.
    ASSERT_EQ(site.others.size(), 2u);
    EXPECT_TRUE(site.others[0].is<Markdown>());
    EXPECT_TRUE(site.others[1].is<Section>());
    EXPECT_FALSE(extract_site({}).site);
}

} // namespace
