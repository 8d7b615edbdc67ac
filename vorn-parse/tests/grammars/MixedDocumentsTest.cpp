// Whole documents mixing every kind of these grammars, nested in containers: the typed tree they
// parse to, and document spans that point at each child's own lines.
#include "vorn-parse/src/blocks/containers/ContainerGrammars.h"
#include "vorn-parse/src/blocks/data/DataGrammars.h"
#include "vorn-parse/src/blocks/forms/FormGrammars.h"
#include "vorn-parse/src/blocks/lists/ListGrammars.h"
#include "vorn-parse/src/blocks/logic/LogicGrammars.h"
#include "vorn-parse/src/blocks/text/TextGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

using namespace vorn_parse;

namespace {

// Parses whole documents and checks two things on the result: the tree of block types, written as
// one line of text, and the position of each nested block in the source. child_lists() is the base
// for both, since describe() and expect_child_spans() walk down through the lists it returns.
// variant_name() supplies the type names by demangling what typeid reports. The documents are
// fixed texts, so any edit to one can shift the expected trees, counts, line numbers and offsets
// in the tests that use it.
std::string variant_name(const Block& b)
{
    // Visiting gives the type the block holds at the moment, so a new kind gets its name without a
    // table to extend.
    return std::visit(
        [](const auto& v) {
            int status = 0;
            // __cxa_demangle returns memory from malloc, so it has to be released with std::free
            // and not with delete.
            std::unique_ptr<char, void (*)(void*)> name(
                abi::__cxa_demangle(typeid(v).name(), nullptr, nullptr, &status), std::free);
            // When demangling fails the raw name is used, so the comparison fails with readable
            // output and no null pointer is read.
            std::string s = status == 0 ? name.get() : typeid(v).name();
            const std::string prefix = "vorn_parse::";
            // Searching backwards from position 0 tests the start alone: "vorn_parse::Page"
            // becomes "Page", and other names pass unchanged.
            return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
        },
        b.value);
}

// Every list of child blocks a container holds, with whether its children carry document spans.
std::vector<std::pair<const std::vector<Block>*, bool>> child_lists(const Block& b)
{
    // The pointers refer to vectors inside the given block, so the result must not outlive or
    // survive a change to that block.
    std::vector<std::pair<const std::vector<Block>*, bool>> out;
    auto add = [&](const std::vector<Block>& v) { out.push_back({&v, true}); };
    // A block holds one kind at a time, so at most one of these tests succeeds. A container kind
    // not listed here is described like a leaf and its children go unchecked, so a new container
    // needs its line here.
    if (auto* p = b.get_if<Page>()) add(p->children);
    if (auto* p = b.get_if<Section>()) add(p->children);
    if (auto* p = b.get_if<Panel>()) add(p->children);
    if (auto* p = b.get_if<PanelSlot>()) add(p->children);
    if (auto* p = b.get_if<Sidebar>()) add(p->children);
    if (auto* p = b.get_if<Modal>()) add(p->children);
    if (auto* p = b.get_if<TabContent>()) add(p->children);
    if (auto* p = b.get_if<AppShell>()) add(p->children);
    if (auto* p = b.get_if<Drawer>()) add(p->children);
    if (auto* p = b.get_if<When>()) add(p->children);
    if (auto* p = b.get_if<Slide>()) add(p->children);
    if (auto* p = b.get_if<App>()) add(p->children);
    // The two sides stay separate lists, which is what lets describe() show a bar between them.
    if (auto* p = b.get_if<SplitPane>()) {
        add(p->left);
        add(p->right);
    }
    // Each flow step contributes its own list, marked as having no document spans.
    if (auto* p = b.get_if<Flow>())
        for (const auto& step : p->steps) out.push_back({&step.children, false});
    return out;
}

// "Page[Markdown,Section[Callout]]": the variant tree, Markdown included.
std::string describe(const Block& b)
{
    std::string out = variant_name(b);
    auto lists = child_lists(b);
    // No lists means a leaf. A container with an empty list still gets brackets, as in "Page[]".
    if (lists.empty()) return out;
    out += "[";
    for (std::size_t l = 0; l < lists.size(); ++l) {
        // A bar divides lists and a comma divides blocks in one list: a split pane with one block
        // on each side reads "SplitPane[Metric|Data]".
        if (l) out += "|";
        for (std::size_t i = 0; i < lists[l].first->size(); ++i) {
            if (i) out += ",";
            out += describe((*lists[l].first)[i]);
        }
    }
    return out + "]";
}

// Top-level blocks are set apart by a space, which tells them from nested siblings.
std::string describe(const std::vector<Block>& blocks)
{
    std::string out;
    for (const Block& b : blocks) {
        if (!out.empty()) out += ' ';
        out += describe(b);
    }
    return out;
}

// A directive child's span covers its own opener line (through its closer) in the document.
void expect_child_spans(const std::string& source, const Block& b, int& checked)
{
    for (auto [list, located] : child_lists(b)) {
        for (const Block& child : *list) {
            const Span s = child.span();
            // Markdown and the children of flow steps must carry the default span, so a
            // half-filled position is caught here as well.
            if (child.is<Markdown>() || !located) {
                EXPECT_EQ(s, Span{}) << describe(child);
            } else {
                // Both bounds are checked before the text is cut out. ASSERT returns from the
                // function, which therefore has to be void and reports its count through a
                // parameter.
                ASSERT_LE(s.start_offset, s.end_offset);
                ASSERT_LE(s.end_offset, source.size());
                const std::string text = source.substr(s.start_offset, s.end_offset - s.start_offset);
                // Every fence begins with two colons, however long it is, so this holds for
                // containers and leaves alike.
                EXPECT_EQ(text.rfind("::", 0), 0u) << describe(child) << ": " << text;
                // Lines count from one, so the expected number is one more than the newlines
                // before the block.
                std::size_t line = 1 + static_cast<std::size_t>(std::count(source.begin(), source.begin() + s.start_offset, '\n'));
                EXPECT_EQ(s.start_line, line) << text;
                // The span ends without the newline after the closer, so a block of three lines
                // holds two newlines and its line numbers differ by two.
                EXPECT_EQ(s.end_line - s.start_line, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))) << text;
                // The caller compares this count, otherwise a walk that found no children would
                // pass unnoticed.
                ++checked;
            }
            // Goes down even from blocks without a span, because their own children are judged by
            // their own list.
            expect_child_spans(source, child, checked);
        }
    }
}

const char* kGuide = R"(Top text.
::::::page[route=/guide title=Guide]
Intro paragraph.
:::::section[bg=muted]
## Getting started
Everything in one place
::callout[type=tip title=Hint]
Read the **docs**.
::
::code[lang=sql highlight=1]
select 1;
::
::::columns
Left text
---
Right text
::::
::::split-pane[ratio=30:70]
:::pane
::metric[label=Users value=42 trend=up]
:::
:::pane[side=right]
::data
| A | B |
|---|---|
| 1 | 2 |
| Total: | 3 |
::
:::
::::
:::::
::::when[bind=user.role op=eq value=admin]
::chart[type=pie]
| K | V |
| a | 1 |
::
:::form[model=User submit=Save]
- email: email required
- Name (text) *
:::
::::
::::::
)";

// The callout inside the flow step matters most here: it shows up in the tree but has no document
// span, so it is left out of the count.
const char* kApp = R"(:::::::app-shell[layout=adaptive]
::::::sidebar[width="0 72 260" collapsible]
::list[source=tasks.open display=compact]
filter: status
{{title}}
::
::row[icon=folder href=/docs]
Docs
All documents
action: Open | open:docs
::
::related
- [Plan](plan.md) — produces
- consumes: data.md
::
::::::
::::::panel[position=right desktop-only]
:::::tab-content[tab=facts]
::info-card
# Ada Lovelace
Mathematician
Born: 1815
1. Read the notes
::
::decision[status=accepted deciders=ada,charles]
Use the engine.
::
::details[open title=More]
::
::footnote[id=n1]
Note.
::
::ai-context[model=opus tokens=100 loaded]
ctx
::
::ai-generated[reviewed]
gen
::
:::::
:::::panel-slot[role=navigator]
::progress
- Plan ✓
- Build ●
::
::stats
- 42 | Users
::
::steps
## One {time=1 min}
Do it.
::
::timeline
## 2024
- Jan — Launch
::
::summary
Short.
::
:::::
::::::
::::::drawer[name=tools]
::binding[source=/api/x target=list]
click: open
::
::code-editor[lang=rust line-numbers]
fn main() {}
::
::editor[source=/docs/a.md preview]
::
::dashboard[source=/kpis refresh=30]
::
::feed[source=/feed stream]
::
::picker[bind=meal.spice]
- Heat: mild · hot
::
::compute[name=total expr="a + b"]
::
::schedule[bind=reminder.at link=/inbox]
::
::::::
::::::modal[name=new title="New item"]
:::::flow[model=Item submit=Create]
::::step[title=Basics]
- title: string required
::callout
Fill in the basics.
::
::::
:::::
::action[method=delete target=/api/items/1 confirm="Delete?"]
- Delete
::
::model[name=Item owner=team]
- id: uuid pk
- title: string [required, max=80]
::
::schema[name=Item]
- price (cents) required
::
::diagram[type=flowchart title=Flow]
A --> B
::
::figure[src=/img/a.png caption=A]
::
::preset[name=two columns="1 2"]
::
:::::
::::::
:::::::
)";

// Site chrome, marketing, commerce, widgets and conversation kinds, seven containers deep.
const char* kSitePages = R"(::::::::page[route=/ title=Home]
::nav[brand=Acme cta-label=Start cta-href=/signup]
- [Home](/)
## Product
- [Pricing](/pricing)
::
::toolbar
- button[label=Save action=save:doc]
- spacer
::
:::::::section
## Welcome
::hero
# Build faster
Less code.
[Start](/start){.primary}
::
::::::slide[layout=cover kicker=Launch]
Slide text.
:::::app[name=site port=8080]
::::section
::banner
# Join
::
::cta[label=Go href=/go]
::
:::slide
::features
## Fast
Quick.
::
::faq
## Why?
Because.
::
::notes
Remember the demo.
::
:::
::::
:::::
::footer
## Company
- [About](/about)
(c) 2026 Acme
::
::::::
::before-after
- Slow | 10 s
## After
- Fast | 1 s
::
::comparison
| Plan | A |
| Seats | 1 |
::
::carousel
## One
Text
::
::embed[src=/clips/a.mp4]
::
::video[src=media:clip_01]
::
::hero-image[src=/h.png]
::
:::::::
::logo[src=/logo.svg]
::
::logo-cloud
- /a.svg
::
::marquee
- News
::
::quote[by=Ada]
Be brief.
::
::testimonial[author=Bob]
Great.
::
::post-grid
- [Post](/p)
::
::pricing-table
| | Free |
| Seats | 1 |
::
::product-card
## Pro
For teams
::
::product-grid
- Solo | /s.svg | /solo
::
::store
item: Tea | 3
::
::subscribe[action=/join]
::
::gallery
![A](/a.png)
::
::booking
service: Cut | 30 min
::
::countdown[date=2027-01-01]
::
::gate[action=/unlock]
Enter the code.
::
::hours
Mon: 9-17
::
::nav-tree[source=files]
::
::search[source=docs]
::
::tab-bar
- home
::
::tabs
## A
a
::
::toc
::
::badge[value=3]
::
::command-palette
- "Open"
::
::dropdown-select
- "One"
::
::filter-bar
- Status (select:Open|Closed)
::
::board
columns: a | b
::
::chat-input[action=/chat]
::
::chat-input-simple
::
::chat-thread
- me Hi
::
::chip-input
- ada
::
::recipient-picker[source=people]
::
::turn[participant=Ada]
Hello.
::
::::::::
)";

// Manifest and developer cards inside apps and slides, with a deck beside them.
const char* kManifest = R"(::deck[theme=dark]
audience: staff
::
:::::::app[name=api region=fra]
::::::slide[notes=Short]
:::::page[route=/ops]
::::app[name=worker]
::build[base=debian]
cmd: make
::
::app-deploy[region=fra]
::
::app-env
- TOKEN "Secret" *
::
::auth[provider=oauth]
::
::cicd[provider=gh]
::
::concurrency[force_https]
::
::crates
corelib
::
::css
.a {}
::
::deploy[app=api]
::
::deploy-urls
prod: https://a.example
::
::deploy_urls
dev: https://d.example
::
::domains
a.example (primary)
::
::env
PORT=8080
::
::health[path=/up]
::
::::
:::::
::notes
Long notes.
::
::::::
::database[name=main]
::
::kernel[lang=python]
::
::log-stream[tail=10]
::
::output[for=c1]
ok
::
::pipeline
- Build | compile
::
::route[path=/items]
::
::site[domain=docs]
::
::smoke
GET /up -> 200
::
::style[accent=teal]
::
::terminal
::
::use
- netkit 1.1
::
::volumes
data -> /data
::
:::::::
)";

} // namespace

TEST(MixedDocuments, SiteKindsNestedSevenDeep)
{
    const auto result = parse(kSitePages);
    EXPECT_EQ(describe(result.doc.blocks),
              "Page[Nav,Toolbar,Section[Hero,Slide[Markdown,App[Section[Banner,Cta,Slide[Features,Faq]]],Footer],"
              "BeforeAfter,Comparison,Carousel,Embed,Video,HeroImage],"
              "Logo,LogoCloud,Marquee,Quote,Testimonial,PostGrid,PricingTable,ProductCard,ProductGrid,Store,Subscribe,"
              "Gallery,Booking,Countdown,Gate,Hours,NavTree,Search,TabBar,Tabs,Toc,Badge,CommandPalette,DropdownSelect,"
              "FilterBar,Board,ChatInput,ChatInputSimple,ChatThread,ChipInput,RecipientPicker,Turn]");
    int checked = 0;
    for (const Block& b : result.doc.blocks) expect_child_spans(result.doc.source, b, checked);
    // Adds up to 35 blocks in the page, 8 in the section, 2 in the cover slide, 1 in the app, 3 in
    // its section and 2 in the inner slide. The page itself is no child and the slide's Markdown
    // has no span, so neither counts.
    EXPECT_EQ(checked, 51);

    const Page& page = *result.doc.blocks.at(0).get_if<Page>();
    const Section& section = *page.children.at(2).get_if<Section>();
    EXPECT_EQ(section.headline, "Welcome");
    const Slide& cover = *section.children.at(1).get_if<Slide>();
    EXPECT_EQ(cover.kicker, "Launch");
    // The notes belong to the slide nested further in and must not climb to this one.
    EXPECT_FALSE(cover.notes);
    const App& app = *cover.children.at(1).get_if<App>();
    EXPECT_EQ(app.port, 8080u);
    const Slide& inner = *app.children.at(0).get_if<Section>()->children.at(2).get_if<Slide>();
    // The notes block fills this field and is missing from the children, although its raw text
    // stays in the content, as the next check shows.
    EXPECT_EQ(inner.notes, "Remember the demo.");
    EXPECT_NE(inner.content.find("::notes"), std::string::npos);
    EXPECT_EQ(inner.children.at(1).span().start_line, 32u);
    ASSERT_TRUE(page.children.at(0).is<Nav>());
    // The link written before the heading does not form a group of its own, so the first group is
    // "Product".
    EXPECT_EQ(page.children.at(0).get_if<Nav>()->groups.at(0).label, "Product");
}

TEST(MixedDocuments, ManifestCardsInAppsAndSlides)
{
    const auto result = parse(kManifest);
    // DeployUrls appears twice because the document uses both spellings of its name. The deck
    // stands beside the app at the top level.
    EXPECT_EQ(describe(result.doc.blocks),
              "Deck App[Slide[Page[App[Build,AppDeploy,AppEnv,Auth,Cicd,Concurrency,Crates,Css,Deploy,DeployUrls,"
              "DeployUrls,Domains,InfraEnv,Health]]],InfraDatabase,Kernel,LogStream,Output,Pipeline,Route,Site,Smoke,"
              "Style,Terminal,Use,Volumes]");
    int checked = 0;
    for (const Block& b : result.doc.blocks) expect_child_spans(result.doc.source, b, checked);
    // Made up of 13 blocks in the outer app, 1 in the slide, 1 in the page and 14 in the worker
    // app; the two top-level blocks are not counted.
    EXPECT_EQ(checked, 29);

    const App& api = *result.doc.blocks.at(1).get_if<App>();
    EXPECT_EQ(api.name, "api");
    const Slide& slide = *api.children.at(0).get_if<Slide>();
    // The attribute wins over the notes block in the slide's body, and that block does not become
    // a child either, so the page is the sole one.
    EXPECT_EQ(slide.notes, "Short");
    ASSERT_EQ(slide.children.size(), 1u);
    const App& worker = *slide.children.at(0).get_if<Page>()->children.at(0).get_if<App>();
    EXPECT_EQ(worker.name, "worker");
    EXPECT_EQ(worker.children.at(0).span(), (Span{8, 10, 138, 171}));
    EXPECT_EQ(worker.children.at(2).get_if<AppEnv>()->vars.at(0).required, true);
}

TEST(MixedDocuments, GuidePageParsesToTheTypedTree)
{
    const auto result = parse(kGuide);
    // The pane directives leave no blocks of their own: their contents go straight into the left
    // and right lists. Columns appears without brackets because child_lists() does not open it.
    EXPECT_EQ(describe(result.doc.blocks),
              "Markdown Page[Markdown,Section[Callout,Code,Columns,SplitPane[Metric|Data]],When[Chart,Form]]");
    const Page* page = result.doc.blocks.at(1).get_if<Page>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->route, "/guide");
    const Section* section = page->children.at(1).get_if<Section>();
    ASSERT_NE(section, nullptr);
    // The heading and the line below it are taken out of the section's body, which is why the tree
    // shows no Markdown in front of the callout.
    EXPECT_EQ(section->headline, "Getting started");
    EXPECT_EQ(section->subtitle, "Everything in one place");
    const SplitPane* split = section->children.at(3).get_if<SplitPane>();
    ASSERT_NE(split, nullptr);
    // The row that starts with "Total:" is held apart from the data, with its label cell emptied.
    EXPECT_EQ(split->right.at(0).get_if<Data>()->total, (std::vector<std::string>{"", "3"}));
    const When* when = page->children.at(2).get_if<When>();
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->children.at(0).get_if<Chart>()->chart_type, ChartType::Pie);
    const Form* form = when->children.at(1).get_if<Form>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->fields->size(), 2u);
    EXPECT_EQ(form->fields->at(0).field_type, FormFieldType::Email);
    EXPECT_TRUE(form->fields->at(0).required);

    int checked = 0;
    for (const Block& b : result.doc.blocks) expect_child_spans(result.doc.source, b, checked);
    // Two blocks in the page, four in the section, two in the split pane and two in the condition.
    EXPECT_EQ(checked, 10);
}

TEST(MixedDocuments, AppShellWithEveryOtherKind)
{
    const auto result = parse(kApp);
    EXPECT_EQ(describe(result.doc.blocks),
              "AppShell[Sidebar[List,Row,RelatedBlock],"
              "Panel[TabContent[InfoCard,Decision,Details,Footnote,AiContext,AiGenerated],"
              "PanelSlot[Progress,Stats,Steps,Timeline,Summary]],"
              "Drawer[Binding,CodeEditor,Editor,Dashboard,Feed,Picker,Compute,Schedule],"
              "Modal[Flow[Callout],Action,Model,Schema,Diagram,Figure,Preset]]");
    int checked = 0;
    for (const Block& b : result.doc.blocks) expect_child_spans(result.doc.source, b, checked);
    // Made up of 4 blocks in the shell, 3 in the sidebar, 2 in the panel, 6 and 5 in its two
    // parts, 8 in the drawer and 7 in the modal. The callout in the flow step would be the 36th,
    // but it has no span.
    EXPECT_EQ(checked, 35);

    const auto& shell = *result.doc.blocks.at(0).get_if<AppShell>();
    ASSERT_TRUE(shell.adaptive);
    const auto& modal = *shell.children.at(3).get_if<Modal>();
    const auto& flow = *modal.children.at(0).get_if<Flow>();
    // Must hold before the step is indexed below.
    ASSERT_EQ(flow.steps.size(), 1u);
    EXPECT_EQ(flow.steps[0].title, "Basics");
    ASSERT_EQ(flow.steps[0].fields.size(), 1u);
    EXPECT_TRUE(flow.steps[0].fields[0].required);
    const auto& related = *shell.children.at(0).get_if<Sidebar>()->children.at(2).get_if<RelatedBlock>();
    EXPECT_EQ(related.items.size(), 2u);
}

TEST(MixedDocuments, SameDocumentTwiceGivesTheSameTree)
{
    const auto a = parse(kApp);
    const auto b = parse(kApp);
    // Compares type names and nesting alone; differing field values or spans would not show up
    // here.
    EXPECT_EQ(describe(a.doc.blocks), describe(b.doc.blocks));
}
