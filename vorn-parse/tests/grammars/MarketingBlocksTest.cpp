// Site marketing blocks: hero, banner, call to action, features, FAQ, footer, before/after,
// comparison, carousel, embed and video.
#include "vorn-parse/src/blocks/marketing/MarketingGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

// Tests the parsers for page-building blocks such as heroes, banners, feature cards, questions,
// footers, comparisons, carousels and embedded media. Each parser sorts body lines into headings,
// links, images and plain text, and the cases fix where a line goes when it comes too early, too
// late or in a broken form. Direct calls check the fields closely. The last test then sends a tiny
// document for each kind through the full parser, to show that its block name leads to the right
// type.
TEST(HeroGrammar, HeadlineSubtitleButtonsAndContent)
{
    // Text before the headline goes to the content and text after it to the subtitle, where a
    // blank line joins instead of ending it. The button does end the subtitle, so "More text"
    // lands in the content.
    const Hero h = parse_hero({}, "Intro\n# Big title\nFast and small.\n\nReally.\n[Go](/go){.primary}\nMore text", {});
    EXPECT_EQ(h.headline, "Big title");
    EXPECT_EQ(h.subtitle, "Fast and small. Really.");
    EXPECT_EQ(h.buttons, (std::vector<HeroButton>{{"Go", "/go", true, false}}));
    EXPECT_EQ(h.content, "Intro\n\nMore text");
    EXPECT_EQ(h.align, "center");

    // A blank video attribute counts as not given, hence the empty place in the media struct.
    const Hero a = parse_hero(attrs("[align=left badge=New image=/h.png image-alt=Shot layout=split transparent "
                                    "video=\"  \" poster=/p.png]"),
                              "## Small\n[Docs](/docs) {.external}\n[Go](/go) .primary\n[A](x(y))", {});
    EXPECT_EQ(a.align, "left");
    EXPECT_TRUE(a.transparent);
    EXPECT_EQ(*a.media, (HeroMedia{"New", "/h.png", "Shot", "split", std::nullopt, "/p.png"}));
    // A level two heading is no headline, so it remains in the content.
    EXPECT_EQ(a.content, "## Small");
    // Flags may follow the link after a space but need braces, so ".primary" alone has no effect.
    // The address ends at the first closing parenthesis, which turns "x(y))" into "x(y".
    EXPECT_EQ(a.buttons, (std::vector<HeroButton>{
                             {"Docs", "/docs", false, true}, {"Go", "/go", false, false}, {"A", "x(y", false, false}}));
}

TEST(ButtonFlags, Words)
{
    struct Case {
        const char* text;
        bool primary, external;
    };
    // Leading dots are dropped, even two of them, and several words may share one pair of braces.
    // Words match by exact case, and a lone brace or an empty pair sets nothing.
    for (const Case& c : {Case{"{.primary}", true, false}, Case{"{primary}", true, false},
                          Case{"{..primary external}", true, true}, Case{"{.Primary}", false, false},
                          Case{".primary", false, false}, Case{"{", false, false}, Case{"{}", false, false}})
        EXPECT_EQ(parse_button_flags(c.text), std::make_pair(c.primary, c.external)) << c.text;
}

TEST(BannerAndCtaGrammars, Fields)
{
    const Banner b = parse_banner(attrs("[id=join]"), "Before\n# Join us\n\n[Start](/start){.primary}\nAfter", {});
    EXPECT_EQ(b.anchor_id, "join");
    EXPECT_EQ(b.headline, "Join us");
    // Unlike in a hero, text before the headline joins the subtitle as well, which leaves the
    // content empty.
    EXPECT_EQ(b.subtitle, "Before After");
    EXPECT_EQ(b.buttons.size(), 1u);
    EXPECT_EQ(b.content, "");

    const Cta c = parse_cta(attrs("[label=Go href=/go primary icon=arrow]"), {});
    EXPECT_EQ(c, (Cta{"Go", "/go", true, "arrow", {}}));
    // The quoted text "true" does not count as the flag; the bare word above does.
    EXPECT_FALSE(parse_cta(attrs("[label=Go href=/go primary=\"true\"]"), {}).primary);
    EXPECT_EQ(parse_cta({}, {}).href, "");
}

TEST(FeaturesGrammar, Cards)
{
    // Text before the first heading opens the first card's body. A link becomes the card's own
    // link when no text follows it; "[Not last](/x)" has "tail" after it and stays in the body.
    // Spaces inside the icon braces are kept, and the surplus brace is dropped.
    const Features f = parse_features(attrs("[cols=\"1 2 3\"]"),
                                      "Intro\n### Fast {icon=bolt}\nQuick.\n\n[More](/fast)\n\n"
                                      "## Small {icon= bolt }}\n#### Deep\n[Not last](/x)\ntail\n",
                                      {});
    EXPECT_EQ(f.cols, (PerClassU32{1, 2, 3}));
    const std::vector<FeatureCard> expected{
        {"Fast", "bolt", "Intro\nQuick.", "More", "/fast"},
        {"Small", " bolt ", "#### Deep\n[Not last](/x)\ntail", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(f.cards, expected);
    // A level four heading opens no card, so there is nothing to hold this text.
    EXPECT_TRUE(parse_features({}, "no heading\n#### Deep", {}).cards.empty());
}

TEST(FaqGrammar, Pairs)
{
    struct Case {
        const char* body;
        Pairs items;
    };
    // Lead text joins the first answer and blank lines at the edges of an answer go. A question
    // without an answer is kept with empty text, but a body without a question gives no pairs.
    const Case cases[] = {
        {"Lead\n## Why?\nBecause.\n### How?\n\nLike so.\n", {{"Why?", "Lead\nBecause."}, {"How?", "Like so."}}},
        {"no question", {}},
        {"## Only", {{"Only", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_faq(c.body, {}).items, c.items) << c.body;
}

TEST(FooterGrammar, SectionsSocialAndCopyright)
{
    // The link ahead of any heading is held for the first section, "Product". The unclosed Docs
    // link disappears, while plain "About" becomes an item without an address. Of the three notice
    // lines the last one stands, and "@x" is skipped for lack of an address.
    const Footer f = parse_footer(attrs("[brand=Acme reg]"),
                                  "- [Home](/)\n"
                                  "## Product\n"
                                  "- [Docs](/docs\n"
                                  "- About\n"
                                  "### Legal\n"
                                  "(C) 2026 Name\n"
                                  "© 2026 Name\n"
                                  "@github /code\n"
                                  "@x\n"
                                  "## Empty\n"
                                  "Copyright 2026\n",
                                  {});
    // Builds an expected entry in which just the label and address vary and the remaining fields
    // keep their empty values.
    auto item = [](std::string label, std::string href) { return NavItem{std::move(label), std::move(href), {}, {}, false}; };
    const std::vector<FooterSection> expected{
        {"Product", {item("Home", "/"), item("About", "")}},
        {"Legal", {}},
        {"Empty", {}},
    };
    EXPECT_EQ(f.sections, expected);
    EXPECT_EQ(f.social, (std::vector<SocialLink>{{"github", "/code"}}));
    EXPECT_EQ(f.copyright, "Copyright 2026");
    EXPECT_EQ(f.brand, "Acme");
    EXPECT_TRUE(f.reg);
    // Held items need a later heading; if none comes, no section is made for them.
    EXPECT_TRUE(parse_footer({}, "- [A](/a)\n- B", {}).sections.empty());
}

TEST(BeforeAfterGrammar, Sides)
{
    // Rows go to the before side until a heading switches sides. Levels two and three switch in
    // any letter case, so "### BEFORE" leads back, but "#### After" is an ordinary row. The rule
    // line adds nothing, and a row without a pipe gets an empty second half.
    const BeforeAfter b = parse_before_after(attrs("[transition=arrow]"),
                                             "- Slow | 10 s\n---\n## After\n- Fast | 1 s\n#### After\n### BEFORE\nplain",
                                             {});
    EXPECT_EQ(b.transition, "arrow");
    EXPECT_EQ(b.before_items, (Pairs{{"Slow", "10 s"}, {"plain", ""}}));
    EXPECT_EQ(b.after_items, (Pairs{{"Fast", "1 s"}, {"#### After", ""}}));
}

TEST(ComparisonGrammar, Rows)
{
    // A line must start with a pipe to count, so "Plan | A" is skipped, and neither the dashes nor
    // "||" make a row. The doubled pipe in the header adds no cell, yet the spaced gap in the row
    // stays as an empty one. A row may have more cells than there are headers.
    const Comparison c = parse_comparison(attrs("[highlight=B]"),
                                          "| Plan | A || B |\n|---|:---:|\nPlan | A\n| Seats | 1 |   | 3\n||\n", {});
    EXPECT_EQ(c.headers, (Texts{"Plan", "A", "B"}));
    EXPECT_EQ(c.rows, (std::vector<Texts>{{"Seats", "1", "", "3"}}));
    EXPECT_EQ(c.highlight, "B");
}

TEST(CarouselGrammar, HeadingMode)
{
    // With headings as slide starts, text before the first one forms an untitled slide. An image
    // address containing a space is not read as an image, so that line remains text. A blank id is
    // dropped, but the aspect keeps its leading space.
    const Carousel c = parse_carousel(attrs("[id=\" \" aspect=\" 16:9\"]"),
                                      "Lead text\n### One\n![Shot](/one.png)\nText\n## Two\n![Shot](/my file.png)\n", {});
    EXPECT_FALSE(c.id);
    EXPECT_EQ(c.aspect, " 16:9");
    const std::vector<CarouselSlide> expected{
        {std::nullopt, "Lead text", std::nullopt, std::nullopt},
        {"One", "Text", "/one.png", "Shot"},
        {"Two", "![Shot](/my file.png)", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(c.slides, expected);
    // An image without alternative text has none, not an empty one, and a refused address becomes
    // "#".
    EXPECT_EQ(carousel_slide({}, {}, {"![](javascript:x)"}), (CarouselSlide{std::nullopt, "", "#", std::nullopt}));
}

TEST(CarouselGrammar, DirectiveMode)
{
    // Once slide directives are present, text outside them is dropped. An image attribute wins and
    // leaves the body image as text, while a blank src lets the body image step in. A new opener
    // ends the slide before it, the end of the body ends the last one, and broken attributes do
    // not stop a slide from opening.
    const Carousel c = parse_carousel({}, "dropped\n:::slide[image=/a.png alt=A]\n### First\n![B](/b.png)\n:::\nalso dropped\n"
                                          ":::slide[src=\"  \"]\n![C](/c.png)\n:::slide[x=\"broken]\nlast\n",
                                      {});
    const std::vector<CarouselSlide> expected{
        {"First", "![B](/b.png)", "/a.png", "A"},
        {std::nullopt, "", "/c.png", "C"},
        {std::nullopt, "last", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(c.slides, expected);
}

TEST(EmbedGrammar, Types)
{
    struct Case {
        const char* attrs;
        std::optional<EmbedType> type;
    };
    // Without a type the kind is worked out from the host, the file ending or a media: name. A
    // stated type wins over the host: a YouTube address with type=audio is Audio. A media name
    // with a further path part is not recognised.
    const Case cases[] = {
        {"[src=https://www.google.com/maps/place/x]", EmbedType::Map},
        {"[src=https://www.youtube.com/watch?v=1]", EmbedType::Video},
        {"[src=https://YOUTU.BE/abc type=Video]", EmbedType::Video},
        {"[src=/clips/intro.mp4]", EmbedType::Video},
        {"[src=media:clip_01]", EmbedType::Video},
        {"[src=media:clip_01/poster]", std::nullopt},
        {"[src=https://open.spotify.com/track/1]", EmbedType::Audio},
        {"[src=https://example.com type=generic]", EmbedType::Generic},
        {"[src=https://youtube.com/x type=audio]", EmbedType::Audio},
        {"[src=https://example.com/page]", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_embed(attrs(c.attrs), {}).embed_type, c.type) << c.attrs;
    const Embed e = parse_embed(attrs("[src=/x title=T width=640 height=\"360\"]"), {});
    EXPECT_EQ(e.title, "T");
    // Sizes are kept as text, whether they were quoted or not.
    EXPECT_EQ(e.width, "640");
    EXPECT_EQ(e.height, "360");
    EXPECT_EQ(parse_embed({}, {}).src, "");
}

TEST(VideoGrammar, FlagsAndTexts)
{
    // These flags also take words and digits: 1 and yes are true, off and no are false. That is
    // wider than the primary flag of the call to action.
    const Video v = parse_video(attrs("[src=\" /v.mp4 \" poster=\"  \" autoplay=1 loop=yes muted=off controls=no "
                                      "caption=Cap alt=Alt width=640 aspect=16:9]"),
                                {});
    EXPECT_EQ(v.src, "/v.mp4");
    EXPECT_FALSE(v.poster);
    EXPECT_TRUE(v.autoplay);
    EXPECT_TRUE(v.loops);
    EXPECT_FALSE(v.muted);
    // The controls flag has three states, so it is compared with false: a missing or unreadable
    // value is unset, which is not the same as "no".
    EXPECT_EQ(v.controls, false);
    EXPECT_EQ(*v.labels, (VideoLabels{"Cap", "Alt", "640", "16:9"}));
    EXPECT_FALSE(parse_video({}, {}).controls);
    EXPECT_FALSE(parse_video(attrs("[controls=maybe]"), {}).controls);
    EXPECT_EQ(parse_video(attrs("[controls]"), {}).controls, true);
}

TEST(MarketingKinds, ThroughTheDispatch)
{
    // Empty attributes and the shortest useful body are enough here, since the point is the route
    // from block name to type and not the fields.
    EXPECT_EQ(only<Hero>("::hero\n# Hi\n::\n").headline, "Hi");
    EXPECT_EQ(only<HeroImage>("::hero-image[src=/h.png alt=H]\n::\n").src, "/h.png");
    EXPECT_EQ(only<Banner>("::banner\n# B\n::\n").headline, "B");
    EXPECT_EQ(only<Cta>("::cta[label=Go href=/go primary]\n::\n").primary, true);
    EXPECT_EQ(only<Features>("::features\n## A\n::\n").cards.size(), 1u);
    EXPECT_EQ(only<Faq>("::faq\n## Q\nA\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Footer>("::footer\n## S\n::\n").sections.size(), 1u);
    EXPECT_EQ(only<BeforeAfter>("::before-after\n- a\n::\n").before_items.size(), 1u);
    EXPECT_EQ(only<Comparison>("::comparison\n| a |\n::\n").headers.size(), 1u);
    EXPECT_EQ(only<Carousel>("::carousel\n## A\n::\n").slides.size(), 1u);
    EXPECT_EQ(only<Embed>("::embed[src=/x.mp4]\n::\n").embed_type, EmbedType::Video);
    EXPECT_EQ(only<Video>("::video[src=media:clip_01]\n::\n").src, "media:clip_01");
}

} // namespace
