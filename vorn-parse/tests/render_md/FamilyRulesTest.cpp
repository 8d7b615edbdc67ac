// The Markdown of the site and commerce kinds, the app chrome and logic kinds and the
// infrastructure cards, with the field texts of models and schemas.
#include "vorn-parse/src/render_md/FieldText.h"
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/types/Block.h"

#include "RuleCases.h"

#include <gtest/gtest.h>

// The cases name only the fields a rule reads.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace vorn_parse;
using render_md::render_block;
using vorn_parse::testing::expect_all;

namespace {

// Hero and Banner get the same headline and subtitle here but differ in their ends: the hero keeps
// a closing line feed and the banner has none. Store also ends in a line feed. Trimming every
// result in one shared place would break those cases. Blank content counts as absent, so Subscribe
// with a space and a line feed falls back to the fixed word, which becomes a link once an action
// is set.
TEST(MdSiteRules, MarketingAndCommerce)
{
    Footer footer{.sections = {{"Docs", {NavItem{.label = "Guide", .href = "/g"}, NavItem{.label = "Soon"}}}},
                  .social = {{"mastodon", "https://m.example/@x"}},
                  .copyright = "© 2026"};
    // With every part filled, this card fixes the order title, subtitle, body, features, button,
    // each parted from the next by a blank line.
    ProductCard card{.title = "Pro", .subtitle = "Best", .body = "All of it", .features = {"a"}, .cta_label = "Buy",
                     .cta_href = "/buy"};
    // The badge is reached through labels with an arrow, so it is set after the initializer and
    // the card needs a name. Nothing assigns labels first, so the test relies on a default card
    // giving labels that can be written to. The badge then lands in the heading, as "### Pro
    // [New]".
    card.labels->badge = "New";
    // Several cases come in pairs that differ in one input. A logo without a name takes it from
    // its path: "/img/north-star_logo.svg" loses folder and extension, and its dash and underscore
    // become spaces, giving "north star logo". Without headers a pricing table gives nothing, yet
    // a comparison still writes an empty header and rule above its rows. Booking counts only days
    // that have open times, so Monday with an empty list gives 0. A step's body is indented by
    // three spaces, which keeps it inside its numbered item.
    expect_all({
        {"hero ends in a line break", Hero{.headline = "H", .subtitle = "S"}, "# H\n\nS\n"},
        {"banner is trimmed", Banner{.headline = "H", .subtitle = "S"}, "# H\n\nS"},
        {"hero buttons", Hero{.buttons = {{"Go", "/go"}}}, "[Go](/go)"},
        {"hero image default alt", HeroImage{.src = "h.jpg"}, "![Hero image](h.jpg)"},
        {"embed default title", Embed{.src = "https://e"}, "[Embedded content](https://e)"},
        {"subscribe blank", Subscribe{.content = " \n"}, "Subscribe"},
        {"subscribe blank with action", Subscribe{.action = "/s", .content = ""}, "[Subscribe](/s)"},
        {"logo cloud", LogoCloud{.title = "Us", .items = {{"/img/north-star_logo.svg", std::nullopt}, {"x", "Named"}}},
         "**Us**\n\n- north star logo\n- Named"},
        {"marquee", Marquee{.items = {"a", "b"}}, "a, b"},
        {"feature card with a label and no link",
         Features{.cards = {FeatureCard{.title = "T", .body = "", .link_label = "More"}}}, "### T"},
        {"faq", Faq{.items = {{"Q1", "A1"}, {"Q2", "A2"}}}, "### Q1\n\nA1\n\n### Q2\n\nA2"},
        {"carousel", Carousel{.slides = {CarouselSlide{.title = "S", .body = "b", .image = "i.png"}}},
         "### S\n\n![](i.png)\n\nb"},
        {"gallery", Gallery{.items = {GalleryItem{.src = "a.png", .caption = "C", .alt = "A"}}}, "![A](a.png) — C"},
        {"testimonial without role", Testimonial{.content = "Great", .author = "Ann", .company = "Co"},
         "> Great\n>\n> — Ann, Co"},
        {"before after", BeforeAfter{.before_items = {{"a", "1"}}, .after_items = {{"b", "2"}}, .transition = "t"},
         "**Before**\n- a — 1\n\n↓ *t* ↓\n\n**After**\n- b — 2"},
        {"stats", Stats{.items = {StatItem{.value = "10", .label = "x"}}}, "- **10** x"},
        {"steps", Steps{.steps = {StepItem{.title = "One", .body = "b"}, StepItem{.title = "Two"}}},
         "1. **One**\n   b\n2. **Two**"},
        {"pipeline of one step", Pipeline{.steps = {{"Build", std::nullopt}}}, "Build"},
        {"pipeline", Pipeline{.steps = {{"Build", "fast"}, {"Ship", std::nullopt}}}, "Build (fast) → Ship"},
        {"pricing without headers", PricingTable{.rows = {{"a"}}}, ""},
        {"comparison without headers", Comparison{.rows = {{"a"}}}, "|  |\n|  |\n| a |"},
        {"post grid", PostGrid{.title = "Blog", .items = {PostItem{.title = "P", .href = "/p", .excerpt = "e"}}},
         "### Blog\n\n- [P](/p) — e"},
        {"product card", card, "### Pro [New]\n\n*Best*\n\nAll of it\n\n- a\n\n[Buy](/buy)"},
        {"product grid",
         ProductGrid{.groups = {ProductGroup{.label = "G", .items = {ProductItem{.name = "N", .href = "/n"}}}}},
         "### G\n\n- [N](/n)"},
        {"store defaults", Store{.items = {StoreItem{.name = "Mug", .price = "5"}, StoreItem{.name = "Cap", .price = "7", .blurb = "red"}}},
         "**Store**\n- Mug — $5\n- Cap — $7 (red)\n"},
        {"booking without open days",
         Booking{.services = {BookingService{.name = "Cut", .duration = "30m"}, BookingService{.name = "Dye"}},
                 .days = {BookingDay{"Mon", {}}}},
         "**Booking**\n- Cut (30m)\n- Dye\n\n_0 day(s) with availability._"},
        {"form", Form{.fields = std::vector<FormField>{FormField{.label = "Email", .required = true}}, .submit_label = "Send"},
         "**Form**\n- Email *\n\n[Send]"},
        {"gate", Gate{.title = "Members"}, "### Members"},
        {"countdown neither", Countdown{}, ""},
        {"countdown date only", Countdown{.date = "2027-01-01"}, "2027-01-01"},
        {"countdown both", Countdown{.date = "d", .label = "L"}, "**L** — d"},
        {"hours", Hours{.rows = {HoursRow{.label = "Mon", .text = "9-5 | by appointment"}}},
         "**Hours**\n\n| Day | Hours |\n| --- | --- |\n| Mon | 9-5 \\| by appointment |"},
        {"site", Site{.domain = "x.org", .properties = {{"name", "X"}}}, "**Site Configuration**\n- domain: x.org\n- name: X"},
        {"nav", Nav{.items = {NavItem{.label = "Home", .href = "/"}}, .groups = {NavGroup{"More", {NavItem{.label = "A", .href = "/a"}}}}},
         "- [Home](/)\n## More\n- [A](/a)"},
        {"footer", footer, "---\n**Docs**\n- [Guide](/g)\n- Soon\n\n@mastodon https://m.example/@x\n© 2026"},
    });
}

// Many of these rules compare strings by exact case, and the near misses are here to hold that.
// Selecting "A" marks option "A" and leaves "a" unmarked, mode "Multi" still reads as
// single-select, "Scan" gives the code and not the scanner, and a step state of "Done" gets the
// open circle. A segmented control whose active value matches no segment marks none of them.
TEST(MdAppRules, ChromeConversationAndLogic)
{
    // The row is built by name because its actions sit behind detail and are filled in on the next
    // line.
    Row row{.title = "Doc", .description = "d"};
    // Each action is a label and a target. The fallback shows just the labels, joined by a bar in
    // one pair of brackets, so "open:x" and "invoke:d" must not appear in the expected "[Open |
    // Del]".
    row.detail->actions = {{"Open", "open:x"}, {"Del", "invoke:d"}};
    // The Style child renders to an empty string. It stands after the paragraph to check that a
    // flow step skips such a child, since a naive join would leave extra blank lines between
    // "Intro" and the field list.
    std::vector<Block> children{Block(Markdown{"Intro", {}}), Block(Style{})};
    // In the grouped timeline a heading is written when an entry's group differs from that of the
    // entry before it, while the numbers run on. Entries a and b share one "### A", c has no group
    // and so ends it, and d opens a second "### A" but is still number 4. In toolbars, separators,
    // spacers and a default dropdown write nothing, so a toolbar holding just a separator and no
    // title is empty. A command without a description keeps its dash and the space after it.
    expect_all({
        {"toolbar of separators", Toolbar{.title = "T", .items = {toolbar::Separator{}, toolbar::Spacer{}}}, "**T**"},
        {"toolbar without title", Toolbar{.items = {toolbar::Separator{}}}, ""},
        {"toolbar items",
         Toolbar{.items = {toolbar::Button{}, toolbar::Badge{.value = "3"}, toolbar::Text{.value = "t"}, toolbar::Dropdown{}}},
         "- Button\n- [3]\n- t"},
        {"command without description", CommandPalette{.items = {CommandItem{.label = "Open"}}}, "- **Open** — "},
        {"dropdown defaults", DropdownSelect{.options = {DropdownOption{.label = "A"}}}, "Select:\n\n- **A**"},
        {"dropdown selected exact case",
         DropdownSelect{.selected = "A", .options = {DropdownOption{.label = "A", .description = "first"}, DropdownOption{.label = "a"}}},
         "A:\n\n- **A** (selected) — first\n- **a**"},
        {"segmented control, unknown active", SegmentedControl{.active = "z", .segments = {{"a", "A"}, {"b", "B"}}}, "A | B"},
        {"segmented control", SegmentedControl{.active = "b", .segments = {{"a", "A"}, {"b", "B"}}}, "A | **[B]**"},
        {"filter bar", FilterBar{.fields = {FilterField{"Kind", "kind", {"a", "b"}}}}, "**Filters**\n- Kind: a | b"},
        {"search", Search{}, "**Search**: Search..."},
        {"row", row, "- **Doc** — d [Open | Del]"},
        {"list", List{.source = "s", .filters = {{"a"}, {"b"}}, .sort_field = "t", .display = ListDisplay::Compact, .sort_descending = true},
         "**Data List** (compact list)\nSource: `s`\nFilters: a, b\nSort: t descending"},
        {"board", Board{.source = "s", .columns = {"a", "b"}}, "**Board**\nColumns: a | b\nSource: `s`"},
        {"action", Action{.method = HttpMethod::Patch, .target = "/t", .label = "Save", .fields = {FormField{.label = "N"}}},
         "**Save** (PATCH `/t`)\n- N"},
        {"feed", Feed{.source = "s", .stream = true}, "**Feed** (streaming)\nSource: `s`"},
        {"dashboard", Dashboard{.source = "s", .refresh = 30}, "**Dashboard** (refresh every 30s)\nSource: `s`"},
        {"chat input", ChatInput{.modes = {"a", "b"}}, "**Chat**: Type a message...\nModes: a | b"},
        {"chat input simple", ChatInputSimple{}, "*[Message...]*"},
        {"empty chat thread", ChatThread{}, "*Chat thread*"},
        {"chat thread", ChatThread{.messages = {ChatMessage{.sender = "Ann", .text = "hi"}, ChatMessage{.text = "yo"}}},
         "- **Ann**: hi\n- yo"},
        {"chip input", ChipInput{.chips = {"a", "b"}}, "**Recipients:** a, b"},
        {"recipient picker capital Multi", RecipientPicker{.source = "s", .mode = "Multi"},
         "**Recipient picker** (single-select)\nSource: `s`"},
        {"recipient picker multi", RecipientPicker{.source = "s", .mode = "multi"}, "**Recipient picker** (multi-select)\nSource: `s`"},
        {"qr Scan", Qr{.mode = "Scan"}, "*QR code*"},
        {"qr scan", Qr{.mode = "scan"}, "*QR scanner*"},
        {"editor", Editor{}, "**Editor** (text)"},
        {"code editor", CodeEditor{.lang = "py", .content = "x"}, "```py\nx\n```"},
        {"binding", Binding{.source = "a", .target = "b", .events = {{"click", "go"}}},
         "**Binding**\n- source: `a`\n- target: `b`\n- click: go"},
        {"picker", Picker{.bind = "b", .rows = {PickerRow{"Core", {"x", "y"}, "i"}}}, "**Choose** `b`\n- **Core**: x · y — i"},
        {"compute", Compute{.name = "n", .expr = "a+b", .source = "s"}, "**n** = `a+b` (from `s`)"},
        {"schedule", Schedule{.bind = "09:00", .tz = "UTC", .title = "Standup", .body = "daily"},
         "*Reminder: Standup — daily (daily at `09:00`, UTC time)*"},
        {"progress marks exact", Progress{.steps = {{"a", "done"}, {"b", "active"}, {"c", "Done"}}}, "1. a ✓\n2. b ●\n3. c ○"},
        {"related", RelatedBlock{.items = {RelatedItem{.title = "P", .href = "/p", .relation = "uses"}}}, "- [P](/p) — uses"},
        {"flow step without title",
         Flow{.steps = {FlowStep{.children = children, .fields = {FormField{.label = "Name", .required = true}}}}},
         "**Flow**\n\n**1. Step 1**\nIntro\n\n- Name *\n\n[Save]"},
        {"timeline groups", Timeline{.entries = {{std::nullopt, "a", "A"}, {"d", "b", "A"}, {std::nullopt, "c", std::nullopt}, {std::nullopt, "d", "A"}}},
         "### A\n\n1. a\n2. **d** — b\n3. c\n\n### A\n\n4. d"},
        {"timeline with title", Timeline{.title = "T", .entries = {{std::nullopt, "a", "G"}}}, "**T**\n\n### G\n\n1. a"},
        {"info card", InfoCard{.title = "T", .summary = "S", .steps = {"x"}}, "## T\n\nS\n1. x"},
    });
}

// Values are printed in the form their field holds. Deploy has a numeric memory, so 512 becomes
// "512 MB", while AppDeploy holds text and "1gb" passes through unchanged. A missing environment
// reads "unknown", and parts that are not set leave out their line, down to a CI/CD card that is a
// title alone.
TEST(MdInfraRules, ManifestAndFactCards)
{
    // No method is given, so the expected "GET" also checks the default.
    Route route{.path = "/items", .auth = "user"};
    // The handler holds a line of three backquotes, which would close a fence of three and spill
    // "not the end" into the page. The expected fence therefore has four, the longest run at a
    // line start plus one.
    route.extras->handler = "fn h() {}\n```\nnot the end";
    // Bars are placed in three spots that all end up in table cells: an enum value, the joined
    // labels and a computed expression. Each must be escaped, or the row would split into extra
    // columns. The enum's own values are joined by a comma, so "open" and "done|closed" print as
    // enum(open, done\|closed). The computed expression follows the type after an equals sign.
    Model model{.name = "Task", .owner = "Viewer",
                .fields = {ModelField{.name = "state", .field_type = field_type::Enum{{"open", "done|closed"}},
                                      .constraints = {constraint::Default{"open"}, constraint::Labels{{"low", "high"}}}},
                           ModelField{.name = "n", .field_type = field_type::Integer{}, .computed = "a|b"}}};
    // Notes in brackets and table cells depend on what an entry holds. The crate "serde" alone has
    // no brackets, while "tokio" lists source and features. An environment entry without a value
    // prints its key with no equals sign. A bare kernel still writes both fence lines with nothing
    // between them. The schema case repeats the bar check because its table has its own header and
    // rule, apart from the model's.
    expect_all({
        {"deploy default env", Deploy{.memory = 512}, "**Deploy: unknown**\n- memory: 512 MB"},
        {"database volume", InfraDatabase{.volume_gb = 10}, "**Database**\n- volume: 10 GB"},
        {"app-deploy memory unchanged", AppDeploy{.memory = "1gb"}, "**Deploy Configuration**\n- memory: 1gb"},
        {"crates entry alone", Crates{.entries = {CrateEntry{.name = "serde"}}}, "**Crates**\n- `serde`"},
        {"crates notes", Crates{.entries = {CrateEntry{"tokio", "crates.io", "full"}}},
         "**Crates**\n- `tokio` (source: crates.io, features: full)"},
        {"kernel bare", Kernel{}, "```\n```"},
        {"kernel", Kernel{.lang = "python", .runtime = "3.12", .packages = {"numpy"}, .sandbox = "strict", .properties = {{"gpu", "no"}}},
         "```python\nruntime: 3.12\npackages: [numpy]\nsandbox: strict\ngpu: no\n```"},
        {"route handler ends the card", route,
         "**GET `/items`**\n- auth: user\n\n````rust\nfn h() {}\n```\nnot the end\n````"},
        {"env", InfraEnv{.tier = "prod", .entries = {{"A", "1"}, {"B", std::nullopt}}}, "**Env (prod)**\n```\nA = 1\nB\n```"},
        {"health", Health{.path = "/h"}, "**Health Check**\n- path: /h"},
        {"concurrency", Concurrency{.hard_limit = 5, .force_https = true}, "**Concurrency**\n- hard_limit: 5\n- force_https: true"},
        {"cicd default", Cicd{}, "**CI/CD**"},
        {"domains", Domains{.entries = {{"a.org", "main"}}}, "**Domains**\n- a.org — main"},
        {"volumes", Volumes{.entries = {{"data", "/data"}}}, "**Volumes**\n- data → /data"},
        {"app env", AppEnv{.vars = {EnvVar{"KEY", "a | b", true}}},
         "**Environment Variables**\n\n| Name | Required | Description |\n|---|---|---|\n| `KEY` | yes | a \\| b |"},
        {"smoke", Smoke{.checks = {{"GET", "/", 200}}}, "| Method | Path | Expected |\n| --- | --- | --- |\n| GET | `/` | 200 |"},
        {"model owned by Viewer", model,
         "**Model: Task** (owner: Viewer)\n\n| Field | Type | Constraints |\n|-------|------|-------------|\n"
         "| state | enum(open, done\\|closed) | default=open, labels=\"low\\|high\" |\n| n | int = a\\|b |  |"},
        {"schema escapes bars too",
         Schema{.name = "S", .fields = {SchemaField{.name = "k", .field_type = field_type::Enum{{"a|b"}}}}},
         "**Schema: S**\n\n| Column | Type | Constraints |\n|---|---|---|\n| k | enum(a\\|b) |  |"},
        {"auth", Auth{.provider = AuthProvider::ApiKey, .roles = {"a", "b"}, .default_role = "a"},
         "**Authentication**\n- provider: api-key\n- roles: a, b\n- default role: a"},
        {"use", Use{.crates = {CrateDep{"serde", "1", {"derive"}}, CrateDep{.name = "x"}}},
         "**Dependencies**\n- `serde` 1 [derive]\n- `x`"},
    });
    // A copy is changed, so both models differ in the owner alone.
    Model viewer = model;
    // The lower-case spelling is treated as the default owner and is not shown, whereas "Viewer"
    // above is printed. The comparison is therefore exact and must not fold case.
    viewer.owner = "viewer";
    // The 16 characters cover the whole title line with its line feed. An owner note would put a
    // space where the line feed is expected, so this short prefix is enough.
    EXPECT_EQ(render_block(viewer).substr(0, 16), "**Model: Task**\n");
}

// These helpers write the texts that fill the Type and Constraints cells. They are tested here
// without a table, so no bar is escaped yet: labels read "low|high" here and get their backslash
// when the model table is built.
TEST(MdInfraRules, FieldTypesAndConstraints)
{
    using namespace constraint;
    // A default stays bare when it is a simple lower-case word such as active. A capital, a space,
    // a comma, a quote or an empty value puts it in quotes, with inner quotes escaped by a
    // backslash. Without quotes, "a,b" would read as two constraints in the comma-joined cell.
    // Prompts, labels, levels and patterns are quoted even when simple, as in levels="a".
    const std::pair<FieldConstraint, const char*> cases[] = {
        {Primary{}, "primary"}, {Auto{}, "auto"}, {Required{}, "required"}, {Optional{}, "optional"},
        {Unique{}, "unique"}, {Max{5}, "max=5"}, {Min{1}, "min=1"}, {Index{}, "index"},
        {Default{"active"}, "default=active"}, {Default{"Active"}, "default=\"Active\""},
        {Default{"x "}, "default=\"x \""}, {Default{"a,b"}, "default=\"a,b\""}, {Default{""}, "default=\"\""},
        {Default{"say \"hi\""}, "default=\"say \\\"hi\\\"\""}, {Sentences{2, 4}, "sentences=2..4"},
        {Prompt{"Why?"}, "prompt=\"Why?\""}, {Labels{{"low", "high"}}, "labels=\"low|high\""},
        {Levels{{"a"}}, "levels=\"a\""}, {Pattern{"^a\"$"}, "pattern=\"^a\\\"$\""},
    };
    // The expected text doubles as the failure message, since it names the failing constraint.
    for (const auto& [c, text] : cases) EXPECT_EQ(render_md::constraint_md(c), text) << text;
    EXPECT_EQ(render_md::model_field_type_md(field_type::DateTime{}), "datetime");
    EXPECT_EQ(render_md::model_field_type_md(field_type::Ref{"User"}), "ref(User)");
    EXPECT_EQ(render_md::model_field_type_md(field_type::List{"Tag"}), "list(Tag)");
    // A range without bounds prints its bare name, with no empty brackets.
    EXPECT_EQ(render_md::model_field_type_md(field_type::Range{}), "range");
}

} // namespace
