// Brand, showcase and commerce blocks: logos, marquees, quotes, posts, pricing, products, stores.
#include "vorn-parse/src/blocks/commerce/CommerceGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

using Texts = std::vector<std::string>;

TEST(LogoGrammars, SizeAndCloudLines)
{
    struct Case {
        const char* attrs;
        std::optional<std::uint32_t> size;
    };
    // The whole value must be an unsigned integer, with an optional plus sign. A unit, a leading
    // space, a minus sign, a fraction or an empty value leaves size unset rather than zero, so a
    // bad size looks the same as a missing one.
    for (const Case& c : {Case{"[size=+64]", 64u}, Case{"[size=64]", 64u}, Case{"[size=64px]", std::nullopt},
                          Case{"[size=\" 48\"]", std::nullopt}, Case{"[size=-1]", std::nullopt},
                          Case{"[size=48.5]", std::nullopt}, Case{"[size=\"\"]", std::nullopt}})
        EXPECT_EQ(parse_logo(attrs(c.attrs), {}).size, c.size) << c.attrs;
    EXPECT_EQ(parse_logo(attrs("[src=/logo.svg alt=Acme]"), {}), (Logo{"/logo.svg", "Acme", std::nullopt, {}}));

    const LogoCloud cloud = parse_logo_cloud(attrs("[title=Trusted]"),
                                             "* /a.svg\n\n- /b.svg | Beta\n- [Gamma](/g.svg)\n- [Delta](/d.svg\n"
                                             "- [Eps](/e.svg | Eps\n- javascript:x | Bad\n",
                                             {});
    EXPECT_EQ(cloud.title, "Trusted");
    // Both bullet signs work and the blank line adds nothing. A complete link supplies source and
    // label, but one without its closing parenthesis is taken as plain source text, brackets
    // included. A pipe still splits off the label in that case. The javascript: source becomes "#"
    // while its label stays, so the item keeps its place in the list.
    const std::vector<LogoItem> expected{
        {"/a.svg", std::nullopt}, {"/b.svg", "Beta"},  {"/g.svg", "Gamma"},
        {"[Delta](/d.svg", std::nullopt}, {"[Eps](/e.svg", "Eps"}, {"#", "Bad"},
    };
    EXPECT_EQ(cloud.items, expected);
}

TEST(MarqueeQuoteTestimonial, Fields)
{
    // Only a dash followed by a space is a bullet here, so the star stays in the text. The last
    // line trims down to a lone dash, which no longer has that space and is kept as an item.
    EXPECT_EQ(parse_marquee("- Fast\n\n* Slow\n  -  \n", {}).items, (Texts{"Fast", "* Slow", "-"}));
    // by wins over author, and the body is stored untouched, with its leading space and line feed.
    const Quote q = parse_quote(attrs("[by=Ada author=Bob source=Notes]"), " Be brief.\n", {});
    EXPECT_EQ(q, (Quote{" Be brief.\n", "Ada", "Notes", {}}));
    // An attribute that is present but empty still counts, so the search stops at attribution and
    // never reaches author.
    EXPECT_EQ(parse_quote(attrs("[attribution=\"\" author=Bob]"), "", {}).attribution, "");
    // name and title are accepted as other spellings: they fill the author and role positions. The
    // dispatch test below uses author for the same field.
    const Testimonial t = parse_testimonial(attrs("[name=Ada title=CTO org=Acme]"), "Great", {});
    EXPECT_EQ(t, (Testimonial{"Great", "Ada", "CTO", "Acme", {}}));
}

TEST(PostGridGrammar, Lines)
{
    const PostGrid g = parse_post_grid(
        attrs("[title=Blog subtitle=News]"),
        "- [Launch week](/blog/launch) {external} | Mar 3 | Five days of news | /img/launch.png\n"
        "- [Notes](/notes) Jan 2026\n"
        "- [](/x) | a\n"
        "- [A](/a) {external}\n"
        "- [B](/b) || | excerpt only | | extra\n"
        "- [No close](/x\n"
        "- plain\n"
        "[Not a dash](/y)\n",
        {});
    // After the link come date, excerpt and image, split at pipes; the first pipe may be left out,
    // as in Notes. For B the doubled pipe acts as one separator, so the next cell is an empty
    // date, then come the excerpt, an empty image and an extra cell with no field. Lines with an
    // empty title, an unclosed link, no link or no dash are dropped.
    const std::vector<PostItem> expected{
        {"Launch week", "/blog/launch", "Mar 3", "Five days of news", "/img/launch.png", true},
        {"Notes", "/notes", "Jan 2026", std::nullopt, std::nullopt, false},
        {"A", "/a", std::nullopt, std::nullopt, std::nullopt, true},
        {"B", "/b", std::nullopt, "excerpt only", std::nullopt, false},
    };
    EXPECT_EQ(g.items, expected);
}

TEST(PricingTableGrammar, PipeTable)
{
    const PricingTable p = parse_pricing_table(attrs("[highlight=Pro current=Free]"),
                                               "| | Free | Pro |\n|---|---|---|\n| Seats | 1 | 10 |\n", {});
    // The empty corner cell is kept, so header positions line up with row cells. The dashed
    // separator line does not show up among the rows.
    EXPECT_EQ(p.headers, (Texts{"", "Free", "Pro"}));
    EXPECT_EQ(p.rows, (std::vector<Texts>{{"Seats", "1", "10"}}));
    EXPECT_EQ(p.highlight, "Pro");
    EXPECT_EQ(p.current, "Free");
}

TEST(ProductCardGrammar, StateMachine)
{
    // Lines are read in stages: text before the heading is dropped, the next line is the subtitle,
    // later text is the body, dashed lines are features and a link line is the call to action.
    // Text after that link is not added to the body, which is why Footnote appears nowhere.
    const ProductCard c = parse_product_card(
        attrs("[badge=New badge-color=green price=9 currency=EUR]"),
        "ignored\n## Pro\nFor teams\nEverything in Basic.\n- Unlimited seats\n[Buy](/buy)\nFootnote\n", {});
    EXPECT_EQ(c.title, "Pro");
    EXPECT_EQ(c.subtitle, "For teams");
    EXPECT_EQ(c.body, "Everything in Basic.");
    EXPECT_EQ(c.features, (Texts{"Unlimited seats"}));
    EXPECT_EQ(c.cta_label, "Buy");
    EXPECT_EQ(c.cta_href, "/buy");
    EXPECT_EQ(*c.labels, (ProductCardLabels{"New", "green", "9", "EUR"}));

    // A title attribute changes the reading: the heading is no longer consumed, so it opens the
    // body and no subtitle is taken. The blank line inside the body survives. The link still
    // supplies the label, but the cta-href attribute beats its target.
    const ProductCard titled = parse_product_card(attrs("[title=Basic cta-href=/start]"),
                                                  "## Heading\nLine\n\nMore\n[Go](/go)\n[Half](/x\n", {});
    EXPECT_EQ(titled.title, "Basic");
    EXPECT_FALSE(titled.subtitle);
    EXPECT_EQ(titled.body, "## Heading\nLine\n\nMore");
    EXPECT_EQ(titled.cta_label, "Go");
    EXPECT_EQ(titled.cta_href, "/start");

    // A blank line after the subtitle starts the body; one before it does not.
    const ProductCard blank = parse_product_card({}, "## T\n\nSub\n\nBody\n", {});
    EXPECT_EQ(blank.subtitle, "Sub");
    EXPECT_EQ(blank.body, "Body");
    EXPECT_EQ(parse_product_card({}, "", {}).title, "");
}

TEST(ProductGridGrammar, GroupsAndItems)
{
    const ProductGrid g = parse_product_grid(
        attrs("[tiles cols=\"1 2 3\"]"),
        "- Solo\n"
        "### Platforms {cols=2}\n"
        "- Workspace | /assets/ws.svg | /workspace | Your team's home | color:#2e8ad8 dark | [Try it](/signup)\n"
        "- Sites | /assets/sites.svg | /sites | Websites that write themselves\n"
        "- | /x.svg\n"
        "- Three | | /3 | | | [A](/a) | junk | [B](/b) | [C](/c)\n"
        "## {cols=9}\n"
        "- Nine\n"
        "## {cols=1}\n"
        "## X {cols=}\n"
        "## X {cols=2\n"
        "## A {cols=0} B\n",
        {});
    EXPECT_TRUE(g.tiles);
    // Three numbers set one column count per size class, in the order they are written.
    EXPECT_EQ(g.cols, (PerClassU32{1, 2, 3}));
    ProductItem solo{"Solo", "", {}, {}, {}, {}, {}, {}, {}};
    // Cells run name, image, link, description, then the color and theme words, then links. A
    // single link fills the second label and target pair and leaves the first pair empty.
    ProductItem ws{"Workspace", "/workspace", "/assets/ws.svg", "Your team's home", {}, {}, "Try it", "/signup",
                   "color:#2e8ad8 dark"};
    ProductItem sites{"Sites", "/sites", "/assets/sites.svg", "Websites that write themselves", {}, {}, {}, {}, {}};
    // Empty cells hold their position, so /3 is still read as the link. With two links the first
    // takes the earlier pair and the second the later one; junk is skipped because it is no link,
    // and a third link is dropped.
    ProductItem three{"Three", "/3", {}, {}, "A", "/a", "B", "/b", {}};
    // Solo comes before any heading, so it gets a group without a label. Column counts are held
    // between 1 and 3: cols=9 becomes 3 and cols=0 becomes 1. An empty {cols=} is removed without
    // setting a count, while an unclosed one stays in the label. Cutting {cols=0} out of the
    // middle leaves both spaces around it, giving "A  B". The item without a name is dropped.
    const std::vector<ProductGroup> expected{
        {std::nullopt, std::nullopt, {solo}},
        {"Platforms", 2, {ws, sites, three}},
        {std::nullopt, 3, {ProductItem{"Nine", "", {}, {}, {}, {}, {}, {}, {}}}},
        {"X", std::nullopt, {}},
        {"X {cols=2", std::nullopt, {}},
        {"A  B", 1, {}},
    };
    EXPECT_EQ(g.groups, expected);  // the unlabelled "{cols=1}" group without items is dropped
}

TEST(StoreGrammar, CategoriesAndItems)
{
    const Store s = parse_store(attrs("[title=Shop currency=EUR]"),
                                "category: Coffee\n"
                                "- item: Flat white | 4.50 | Double shot | new\n"
                                "item: Tea\n"
                                "item: Tea |\n"
                                "category:\n"
                                "- item: Gift | 10 | | | extra\n"
                                "item:\n"
                                "Item: Caps\n"
                                "item : Caps\n",
                                {});
    EXPECT_EQ(s.title, "Shop");
    EXPECT_EQ(s.currency, "EUR");
    // A category applies to the items after it until the next category line, and an empty one
    // clears it, so Gift has none. A missing price cell means "0", but a cell that is there and
    // empty stays empty, which is the difference between the two Tea lines. The leading dash is
    // optional. The key must be lower case with its colon attached, so both Caps lines are
    // skipped, as is the item without a name.
    const std::vector<StoreItem> expected{
        {"Flat white", "4.50", "Double shot", "new", "Coffee"},
        {"Tea", "0", std::nullopt, std::nullopt, "Coffee"},
        {"Tea", "", std::nullopt, std::nullopt, "Coffee"},
        {"Gift", "10", std::nullopt, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(s.items, expected);
}

TEST(SubscribeGrammar, Action)
{
    // A javascript: target is replaced by "#", while a missing action stays unset, so the two
    // cases can be told apart. An ordinary path is trimmed.
    EXPECT_EQ(parse_subscribe(attrs("[action=\"javascript:alert(1)\"]"), "", {}).action, "#");
    EXPECT_FALSE(parse_subscribe({}, "", {}).action);
    const Subscribe s = parse_subscribe(attrs("[action=\" /join \" placeholder=Email]"), "Join us\n", {});
    EXPECT_EQ(s.action, "/join");
    EXPECT_EQ(s.placeholder, "Email");
    EXPECT_EQ(s.content, "Join us\n");
}

TEST(CommerceKinds, ThroughTheDispatch)
{
    // Bodies that arrive through a document have lost their final line feed, so the quote reads
    // "Q", whereas the direct calls above keep whatever text they are handed.
    EXPECT_EQ(only<Logo>("::logo[src=/l.svg]\n::\n").src, "/l.svg");
    EXPECT_EQ(only<LogoCloud>("::logo-cloud\n- /a.svg\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Marquee>("::marquee\n- a\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Quote>("::quote[by=A]\nQ\n::\n").content, "Q");
    EXPECT_EQ(only<Testimonial>("::testimonial[author=A]\nT\n::\n").author, "A");
    EXPECT_EQ(only<PostGrid>("::post-grid\n- [A](/a)\n::\n").items.size(), 1u);
    EXPECT_EQ(only<PricingTable>("::pricing-table\n| a |\n::\n").headers.size(), 1u);
    EXPECT_EQ(only<ProductCard>("::product-card\n## P\n::\n").title, "P");
    EXPECT_EQ(only<ProductGrid>("::product-grid\n- A\n::\n").groups.size(), 1u);
    EXPECT_EQ(only<Store>("::store\nitem: A | 1\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Subscribe>("::subscribe[action=/s]\n::\n").action, "/s");
}

} // namespace
