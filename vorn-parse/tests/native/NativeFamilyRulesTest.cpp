// The decisions of the per-family rules, on records built directly: defaults the conversion
// supplies, enumeration texts, padded rows, citation styles and orders, roles, posters and extras.
#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/types/Block.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn_parse::render_native {
namespace {

// Wraps the parsed record in a Block, converts it, and takes out the expected native case. When
// the conversion gives another case, the check records a failure that names the case number, and a
// default Native is returned, so the calling test carries on instead of reading through a null
// pointer. Native therefore has to be default-constructible. Moving out of the result is fine
// because the NativeBlock is local to this call.
template <typename Native, typename Parsed>
Native as(const Parsed& parsed)
{
    NativeBlock b = convert_block(Block(parsed), 0);
    auto* native = b.get_if<Native>();
    EXPECT_TRUE(native) << "case " << b.caseNumber();
    return native ? std::move(*native) : Native{};
}

// Short rows are filled with empty cells up to the header count, and long rows keep their surplus.
// With three headers, {"A"} becomes {"A", "", ""}, while the row of five cells stays at five, so
// code that walks a row can't take the header count as its upper bound.
TEST(NativeTextRules, AlternativeRowsArePaddedToTheHeaders)
{
    Alternatives alt;
    alt.headers = {"Option", "Cost", "Risk"};
    alt.rows = {{"A"}, {"B", "1", "low"}, {"C", "2", "high", "x", "y"}};
    const auto out = as<block::Alternatives>(alt);
    EXPECT_EQ(out.headers, alt.headers);
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(out.rows[0].cells, (std::vector<std::string>{"A", "", ""}));
    EXPECT_EQ(out.rows[1].cells.size(), 3u);
    EXPECT_EQ(out.rows[2].cells.size(), 5u);
}

// Output muted is true when either autoplay or muted was set. Controls follow the author's value
// when there is one and are otherwise the opposite of autoplay: autoplay with no controls value
// gives false, and no autoplay gives true. An explicit value wins in both directions, as the
// second and last rows show.
TEST(NativeTextRules, VideoFlags)
{
    struct Case {
        bool autoplay, muted;
        std::optional<bool> controls;
        bool want_muted, want_controls;
    };
    const Case cases[] = {
        {true, false, {}, true, false},
        {true, false, true, true, true},
        {false, false, {}, false, true},
        {false, true, {}, true, true},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        Video v;
        v.src = "/clip.mp4";
        v.autoplay = c.autoplay;
        v.muted = c.muted;
        v.controls = c.controls;
        // The word "wide" doesn't read as a ratio, so the conversion drops it and the aspect comes
        // out absent.
        v.labels->aspect = "wide";
        const auto out = as<block::Video>(v);
        EXPECT_EQ(out.muted, c.want_muted) << c.autoplay << c.muted;
        EXPECT_EQ(out.controls, c.want_controls) << c.autoplay << c.muted;
        EXPECT_TRUE(out.playsinline);
        EXPECT_FALSE(out.aspect);
    }
}

// Builds a reference whose author is the family name with a fixed given name, so "zed" with "Zorn"
// gives the author "Zorn, Ann" and the title "On zed".
citation::Reference reference(const char* key, const char* family, const char* year)
{
    citation::Reference ref;
    ref.key = key;
    ref.authors = citation::parse_authors(std::string(family) + ", Ann");
    ref.title = std::string("On ") + key;
    ref.year = year;
    return ref;
}

// A style on the block wins over the document's style and decides the heading. The order of
// entries depends on both styles, which is why the table pairs them.
TEST(NativeTextRules, BibliographyHeadingsAndOrdersFollowTheStyle)
{
    // This conversion runs before a CiteScope is opened here, and the heading comes out empty
    // instead of falling back to a style's own heading.
    EXPECT_EQ(as<block::Bibliography>(Bibliography{}).heading, "");

    citation::CiteContext context;
    // The references are stored with zed first, so a result that starts with abe shows that the
    // conversion reordered them.
    context.refs = {reference("zed", "Zorn", "2001"), reference("abe", "Abel", "1999")};
    context.numbers = {{"abe", 1}, {"zed", 2}};
    struct Case {
        Format doc;
        std::optional<Format> own;
        const char* heading;
        std::vector<std::string> keys;
    };
    // An IEEE document lists entries by citation number, giving abe (1) then zed (2). The last row
    // asks for IEEE inside an APA document, and there the entries stay in stored order, zed then
    // abe. The other styles sort abe first.
    const Case cases[] = {
        {Format::apa, Format::mla, "Works Cited", {"abe", "zed"}},
        {Format::chicago, std::nullopt, "Bibliography", {"abe", "zed"}},
        {Format::apa, std::nullopt, "References", {"abe", "zed"}},
        {Format::ieee, std::nullopt, "References", {"abe", "zed"}},
        {Format::apa, Format::ieee, "References", {"zed", "abe"}},
    };
    for (const Case& c : cases) {
        context.style = c.doc;
        // The scope lasts for one pass of the loop, and the style is assigned before it opens, so
        // the conversion below runs under this row's document style.
        citation::CiteScope scope(context);
        Bibliography b;
        b.style = c.own;
        const auto out = as<block::Bibliography>(b);
        EXPECT_EQ(out.heading, c.heading);
        std::vector<std::string> keys;
        for (const auto& e : out.entries) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.heading;
        const Format style = c.own.value_or(c.doc);
        for (const auto& e : out.entries) EXPECT_FALSE(e.formatted.empty());
        // In the MLA row abe sorts first, and abe is refs[1] in stored order, hence the differing
        // indexes.
        if (style == Format::mla) {
            EXPECT_EQ(out.entries[0].formatted, citation::format_reference(context.refs[1], Format::mla, std::nullopt));
        }
    }
    // A context without references still converts, and gives a bibliography with no entries.
    citation::CiteScope empty(citation::CiteContext{});
    EXPECT_TRUE(as<block::Bibliography>(Bibliography{}).entries.empty());
}

// The same cite is converted twice, first with no scope open and then inside an MLA scope. The
// first falls back to APA and the second takes the document style, so the formatted text depends
// on the scope that is live at conversion time and not on the Cite alone.
TEST(NativeTextRules, ACiteIsFormattedInTheDocumentStyleOrApa)
{
    Cite cite;
    *cite.reference = reference("k", "Lin", "2020");
    EXPECT_EQ(as<block::Cite>(cite).formatted, citation::format_reference(*cite.reference, Format::apa, std::nullopt));
    citation::CiteContext context;
    context.style = Format::mla;
    citation::CiteScope scope(context);
    const auto out = as<block::Cite>(cite);
    EXPECT_EQ(out.key, "k");
    EXPECT_EQ(out.formatted, citation::format_reference(*cite.reference, Format::mla, std::nullopt));
}

TEST(NativeTextRules, TurnRolesCalloutTitlesColumnsAndTabs)
{
    struct Case {
        const char* participant;
        std::optional<std::string> role;
        const char* want;
    };
    // The participant name is matched without regard to case, so "SyStem" gives "system". The
    // explicit role "assistant" is renamed to "ai", and a plain name without a role becomes
    // "human".
    const Case cases[] = {{"SyStem", {}, "system"}, {"Dana", "assistant", "ai"}, {"Dana", {}, "human"}};
    for (const Case& c : cases) {
        Turn t;
        t.participant = c.participant;
        t.role = c.role;
        EXPECT_EQ(as<block::Turn>(t).role, c.want) << c.participant;
    }
    EXPECT_FALSE(as<block::Callout>(Callout{}).title);
    EXPECT_EQ(as<block::Callout>(Callout{CalloutType::Context, {}, "x", {}}).calloutType, "context");

    // The same text goes through both blocks to show that they differ: columns strip the {#setup}
    // anchor from the heading, while tabs pass their content through unchanged.
    const std::string text = "## Setup {#setup}\nBody";
    const auto columns = as<block::Columns>(Columns{{ColumnContent{text}}, {}});
    EXPECT_EQ(columns.columns.at(0).content, "## Setup\nBody");
    const auto tabs = as<block::Tabs>(Tabs{{TabPanel{"One", text}}, {}});
    EXPECT_EQ(tabs.tabs.at(0).content, text);
}

// Enumerations with a default come out as text even on an empty record, while optional parts stay
// absent instead of being filled with zeros or empty strings.
TEST(NativeStructureRules, DefaultsAndAbsentValues)
{
    EXPECT_EQ(as<block::Slide>(Slide{}).layout, "bullets");
    Slide cover;
    cover.layout = SlideLayout::cover;
    EXPECT_EQ(as<block::Slide>(cover).layout, "cover");

    EXPECT_FALSE(as<block::AppShell>(AppShell{}).adaptive);
    AppShell adaptive;
    adaptive.layout = AppShellLayout::adaptive;
    // The three modes are given in order of rising size class. The third one, panels, is what
    // comes back as desktop.
    adaptive.adaptive = AdaptiveLayout{AdaptiveMode::tabs, AdaptiveMode::rail, AdaptiveMode::panels};
    const auto shell = as<block::AppShell>(adaptive);
    EXPECT_EQ(shell.layout, "adaptive");
    ASSERT_TRUE(shell.adaptive);
    EXPECT_EQ(shell.adaptive->desktop, "panels");

    // An action string is taken apart into verb and target. Handlers that were not given stay
    // absent, so a caller can test them directly.
    NavTree tree;
    tree.on_select = "open:/x";
    const auto nav = as<block::NavTree>(tree);
    ASSERT_TRUE(nav.onSelect);
    EXPECT_EQ(nav.onSelect->verb, "open");
    EXPECT_FALSE(nav.onRename || nav.onDelete);

    // A trailing {#id} is cut from the headline together with the space before it: "Pricing
    // {#plans}" gives "Pricing" and the anchor "plans". Without the suffix the anchor is absent,
    // not empty.
    Section section;
    section.headline = "Pricing {#plans}";
    const auto anchored = as<block::SectionContainer>(section);
    EXPECT_EQ(anchored.headline, "Pricing");
    EXPECT_EQ(anchored.anchor, "plans");
    section.headline = "Pricing";
    EXPECT_FALSE(as<block::SectionContainer>(section).anchor);

    PanelSlot slot;
    slot.role = PanelSlotRole::navigator;
    slot.gate.min_class = SizeClass::tablet;
    const auto slot_out = as<block::PanelSlot>(slot);
    EXPECT_EQ(slot_out.role, "navigator");
    EXPECT_EQ(slot_out.gate.minClass, "tablet");
    EXPECT_EQ(as<block::PanelSlot>(PanelSlot{}).role, "work");

    EXPECT_FALSE(as<block::Sidebar>(Sidebar{}).width);
    EXPECT_FALSE(as<block::Drawer>(Drawer{}).width);
    // A width is absent until it is set. The last of the three numbers is the desktop value.
    Sidebar wide;
    wide.width = blocks::PerClassU32{200, 240, 280};
    EXPECT_EQ(as<block::Sidebar>(wide).width->desktop, 280u);
}

// A video that is blank or has a javascript: address is dropped, and its poster goes with it, even
// when one was written. For a playable video the poster is the first that exists of the trimmed
// poster text, the hero image, and, for a media: source, the source with "/poster" added. The
// image passes through unchanged in each row.
TEST(NativeSiteRules, HeroKeepsAPlayableVideoWithItsPoster)
{
    struct Case {
        std::optional<std::string> video, poster, image;
        std::optional<std::string> want_video, want_poster;
    };
    const Case cases[] = {
        {"media:clip_01", {}, {}, "media:clip_01", "media:clip_01/poster"},
        {"media:clip_01", {}, "/hero.jpg", "media:clip_01", "/hero.jpg"},
        {" /v.mp4 ", "  ", "/hero.jpg", "/v.mp4", "/hero.jpg"},
        {"/v.mp4", " /p.jpg ", "/hero.jpg", "/v.mp4", "/p.jpg"},
        {"/v.mp4", {}, {}, "/v.mp4", {}},
        {"   ", "/p.jpg", {}, {}, {}},
        {"javascript:alert(1)", "/p.jpg", {}, {}, {}},
        {{}, "/p.jpg", "/hero.jpg", {}, {}},
    };
    for (const Case& c : cases) {
        Hero hero;
        hero.media->video = c.video;
        hero.media->poster = c.poster;
        hero.media->image = c.image;
        const auto out = as<block::Hero>(hero);
        EXPECT_EQ(out.video, c.want_video) << c.video.value_or("-");
        EXPECT_EQ(out.poster, c.want_poster) << c.video.value_or("-");
        EXPECT_EQ(out.image, c.image);
    }
}

TEST(NativeSiteRules, EmbedTypesGalleryColumnsAndBannerAnchors)
{
    EXPECT_EQ(as<block::Embed>(Embed{}).embedType, "generic");
    Embed map;
    map.embed_type = EmbedType::Map;
    EXPECT_EQ(as<block::Embed>(map).embedType, "map");

    // Flattens the per-class counts into a vector in the order mobile, tablet, desktop, so that a
    // single comparison covers the three.
    auto columns = [](const Gallery& g) {
        const NativePerClassU32 c = as<block::Gallery>(g).columns;
        return std::vector<std::uint32_t>{c.mobile, c.tablet, c.desktop};
    };
    EXPECT_EQ(columns(Gallery{}), (std::vector<std::uint32_t>{3, 3, 3}));
    Gallery given;
    given.columns = {2, 3, 4};
    EXPECT_EQ(columns(given), (std::vector<std::uint32_t>{2, 3, 4}));

    // Unlike a section headline, a banner headline keeps its {#go} suffix as written.
    Banner banner;
    banner.headline = "Launch {#go}";
    EXPECT_EQ(as<block::Banner>(banner).headline, "Launch {#go}");
}

// Defaults fill in missing values only. A label that was given keeps its outer spaces, so " Send "
// is not trimmed.
TEST(NativeDataRules, DefaultsActionsAndAbsentValues)
{
    EXPECT_EQ(as<block::Form>(Form{}).submitLabel, "Submit");
    Form named;
    named.submit_label = " Send ";
    EXPECT_EQ(as<block::Form>(named).submitLabel, " Send ");

    // A missing sort field is absent, whereas the sort direction is a plain false.
    const auto unsorted = as<block::List>(List{});
    EXPECT_FALSE(unsorted.sortField);
    EXPECT_FALSE(unsorted.sortDescending);
    EXPECT_EQ(unsorted.display, "card");
    List sorted;
    sorted.sort_field = "date";
    sorted.sort_descending = true;
    sorted.on_select = "open:/item";
    const auto list = as<block::List>(sorted);
    EXPECT_EQ(list.sortField, "date");
    EXPECT_TRUE(list.sortDescending);
    EXPECT_EQ(list.onSelect->target, "/item");

    EXPECT_FALSE(as<block::Metric>(Metric{}).trend);
    Metric up;
    up.trend = Trend::Up;
    EXPECT_EQ(as<block::Metric>(up).trend, "up");

    // An action with empty text is kept in the list and not dropped. It becomes an invoke with
    // empty raw text, so the number of actions matches the input.
    Row row;
    row.detail->actions = {{"Archive", ""}};
    row.state = RowState::Loading;
    const auto r = as<block::Row>(row);
    EXPECT_EQ(r.state, "loading");
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.actions[0].action.verb, "invoke");
    EXPECT_EQ(r.actions[0].action.raw, "");

    Action action;
    action.method = HttpMethod::Delete;
    EXPECT_EQ(as<block::Action>(action).method, "DELETE");
}

// A scene is drawn from data held in the document. A chart that names just a source has none, and
// adding inline data gives one even though the source is still set.
TEST(NativeDataRules, ChartAndDiagramScenes)
{
    Chart live;
    live.chart_type = ChartType::Bar;
    live.source = "/api/sales";
    live.title = "Sales";
    EXPECT_FALSE(as<block::Chart>(live).scene);

    Chart inline_data = live;
    inline_data.data = ChartData{{"Jan", "Feb"}, {ChartSeries{"Sales", {87, 12}}}};
    const auto chart = as<block::Chart>(inline_data);
    ASSERT_TRUE(chart.scene);
    EXPECT_EQ(chart.scene->width, 680);
    EXPECT_EQ(chart.scene->height, 380);
    // Shapes are a variant, so the search looks at labels alone and passes over the other kinds.
    const bool titled = std::any_of(chart.scene->shapes.begin(), chart.scene->shapes.end(), [](const auto& shape) {
        const auto* label = std::get_if<diagram_scene::Label>(&shape);
        return label && label->text == "Sales";
    });
    EXPECT_TRUE(titled) << "the block's title is drawn in the scene";

    // Flowchart and mermaid text that parses gives a scene. The erd type gives none, nor does an
    // edge with no starting node, as in "-> nowhere". Type, content and title survive in all four
    // rows, so a renderer can still show the source text.
    const struct {
        const char* type;
        const char* content;
        bool scene;
    } diagrams[] = {
        {"flowchart", "a -> b\n", true},
        {"mermaid", "graph TD\nA[Start] --> B\n", true},
        {"erd", "CUSTOMER ||--o{ ORDER : places\n", false},
        {"flowchart", "-> nowhere\n", false},
    };
    for (const auto& d : diagrams) {
        Diagram parsed;
        parsed.diagram_type = d.type;
        parsed.title = "Flow";
        parsed.content = d.content;
        const auto out = as<block::Diagram>(parsed);
        EXPECT_EQ(out.diagramType, d.type);
        EXPECT_EQ(out.content, d.content);
        EXPECT_EQ(out.title, "Flow");
        EXPECT_EQ(out.scene.has_value(), d.scene) << d.type << ": " << d.content;
    }
}

TEST(NativeLogicRules, ActionsTiersAndSubmitLabels)
{
    ChatThread thread;
    thread.on_react = "mutate:msg.react:+1";
    const auto t = as<block::ChatThread>(thread);
    ASSERT_TRUE(t.onReact);
    EXPECT_EQ(t.onReact->payload, "+1");
    EXPECT_FALSE(t.onAction || t.onDocOpen);

    // The two chat inputs treat the same text differently: ChatInput keeps the action as one
    // string, and ChatInputSimple splits it, leaving "send" as the target.
    ChatInput input;
    input.action = "invoke:send";
    EXPECT_EQ(as<block::ChatInput>(input).action, "invoke:send");
    ChatInputSimple simple;
    simple.action = "invoke:send";
    EXPECT_EQ(as<block::ChatInputSimple>(simple).action->target, "send");

    Picker picker;
    // The count is clamped to the largest 32-bit value. Plain narrowing of 2^40 would give 0
    // tiers, since its low 32 bits are all zero.
    picker.tiers = std::size_t(1) << 40;
    EXPECT_EQ(as<block::Picker>(picker).tiers, 4294967295u);
    picker.tiers = 3;
    EXPECT_EQ(as<block::Picker>(picker).tiers, 3u);

    EXPECT_EQ(as<block::Flow>(Flow{}).submitLabel, "Save");
}

// Known property keys fill the named fields and the rest go to extras as key=value, in written
// order. A repeated key takes its last value, so name is "Second". Keys match by exact case, which
// is why "Name" lands in extras. An empty description is kept as a present empty string, while the
// font that was not written stays absent.
TEST(NativeInfraRules, SiteFieldsAndExtras)
{
    Site site;
    site.domain = "example.com";
    site.properties = {{"name", "First"}, {"accent", "#f00"}, {"name", "Second"}, {"Name", "Caps"},
                       {"description", ""}, {"nav", "top"}};
    const auto out = as<block::Site>(site);
    EXPECT_EQ(out.name, "Second");
    EXPECT_EQ(out.accent, "#f00");
    EXPECT_EQ(out.description, "");
    EXPECT_FALSE(out.font);
    EXPECT_EQ(out.domain, "example.com");
    EXPECT_EQ(out.extras, (std::vector<std::string>{"Name=Caps", "nav=top"}));

    // Settings that were not written stay absent here; the conversion makes up no deployment or
    // health defaults.
    const auto deploy = as<block::Deploy>(Deploy{});
    EXPECT_FALSE(deploy.machines || deploy.memory || deploy.minMachines);
    const auto health = as<block::Health>(Health{});
    EXPECT_FALSE(health.path || health.method || health.grace || health.interval || health.timeout);

    Route route;
    route.method = HttpMethod::Patch;
    route.extras->handler = "return 1";
    const auto r = as<block::Route>(route);
    EXPECT_EQ(r.method, "PATCH");
    EXPECT_EQ(r.handler, "return 1");

    Auth auth;
    auth.provider = AuthProvider::ApiKey;
    EXPECT_EQ(as<block::Auth>(auth).provider, "api-key");
}

} // namespace
} // namespace vorn_parse::render_native
