// Parse throughput of the VornDoc parser on plain Markdown (beside md4c and cmark on the same
// text) and on a directive-heavy document of 10,000 openers.
//   build/bench/bench_vorn_parse_core --benchmark_min_time=1
#include "vorn-parse/src/parse/Parse.h"

#include <benchmark/benchmark.h>
#include <cmark.h>
#include <md4c.h>

#include <random>
#include <string>

namespace {

// About 1 MB of ordinary Markdown: headings, paragraphs with inline markup, lists, quotes, code
// fences and tables, the mix of an assistant's long answer.
const std::string& markdown_corpus()
{
    static const std::string text = [] {
        std::mt19937 rng(7);
        const char* words[] = {"amp", "gain", "**drive**", "tone", "`cab`", "mix", "*reverb*", "delay", "[take](https://x.example/t)",
                               "riff", "solo", "chorus", "tempo", "bus", "track", "the", "and", "with", "guitar", "pedal"};
        auto sentence = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) {
                if (i) s += ' ';
                s += words[rng() % 20];
            }
            return s + '.';
        };
        std::string out;
        for (int section = 0; out.size() < 1'000'000; ++section) {
            out += "## Section " + std::to_string(section) + "\n\n";
            for (int p = 0; p < 3; ++p) out += sentence(40) + ' ' + sentence(25) + "\n" + sentence(30) + "\n\n";
            for (int i = 0; i < 5; ++i) out += "- " + sentence(8) + "\n";
            out += "\n> " + sentence(20) + "\n\n```cpp\nauto gain = db_to_linear(-6.0);\nprocess(buffer, gain);\n```\n\n";
            out += "| Band | Freq | Gain |\n|---|---:|---:|\n| Low | 80 | +2 |\n| Mid | 800 | -1 |\n| High | 8000 | +3 |\n\n";
        }
        return out;
    }();
    return text;
}

// 10,000 openers: closed callouts with attributes, task lists, body-less markers, nested blocks
// under a wider outer block, separated by Markdown text.
const std::string& directive_corpus()
{
    static const std::string text = [] {
        std::string out;
        int openers = 0;
        for (int i = 0; openers < 10'000; ++i) {
            switch (i % 5) {
            case 0:
                out += "::callout[type=info id=c" + std::to_string(i) + " title=\"Note " + std::to_string(i) + "\"]\nCheck the *gain* staging.\n::\n\n";
                openers += 1;
                break;
            case 1:
                out += "::tasks\n- [x] Record DI @ana\n- [ ] Reamp the take\n2) Comp the vocal\n::\n\n";
                openers += 1;
                break;
            case 2:
                out += "::divider[label=Part" + std::to_string(i) + "]\nSome text between markers.\n\n";
                openers += 1;
                break;
            case 3:
                out += ":::section[id=s" + std::to_string(i) + "]\n::callout\ninner\n::\n::metric[label=LUFS value=-14]\n::\n:::\n\n";
                openers += 3;
                break;
            default:
                out += "Plain paragraph with **bold** text and a [link](https://x.example).\n\n";
            }
        }
        return out;
    }();
    return text;
}

// About 1 MB of blocks of every kind, each with a small typical body, nested pages and slides
// among them, so that every grammar's reader runs.
const std::string& every_kind_corpus()
{
    static const std::string text = [] {
        const std::string unit = R"(::nav[brand=Acme cta-label=Start cta-href=/signup]
- [Home](/)
## Product
- [Pricing](/pricing) {icon=tag}
::
::nav-tree[source=files on-select=open:file]
::
::search[source=docs.pages]
::
::tab-bar[active=inbox]
- inbox Inbox {icon=tray unread}
::
::tabs
## One
a
## Two
b
::
::toc[depth=2]
::
::toolbar[title=Doc]
- button[label=Save action=save:doc]
- separator
- text[value=Ready size=12]
::
::command-palette
- "Open file" action=open:file icon=doc
::
::dropdown-select[label=Sort]
- "Newest" action=sort:new
::
::filter-bar[target=#t]
- Status (select: Open | Closed)
::
::badge[value=3 color=red]
::
::board[source=/cards]
columns: To do | Doing | Done
::
::chat-input[action=/chat modes=ask|build]
::
::chat-input-simple[placeholder=Say]
::
::chat-thread
- them[sender=support time=1:42 reactions="👍:3"] Shipping today.
- me On it.
::
::chip-input[label=To]
- ada
::
::recipient-picker[source=people mode=multi]
::
::turn[participant=Ada role=user]
Hello **there**.
::
::deck[theme=dark]
audience: staff
::
::::slide[layout=cover kicker=Intro]
# Title
::callout
Hi
::
::notes
Say hello
::
::::
::hero[image=/h.png]
# Build faster
Less code.
[Start](/start){.primary}
::
::hero-image[src=/h.png]
::
::banner
# Join
[Go](/go)
::
::cta[label=Go href=/go primary]
::
::features
### Fast {icon=bolt}
Quick.
[More](/fast)
::
::faq
## Why?
Because.
::
::footer
## Company
- [About](/about)
@github /code
© 2026 Acme
::
::before-after
- Slow | 10 s
## After
- Fast | 1 s
::
::comparison
| Plan | A | B |
| Seats | 1 | 2 |
::
::carousel
## One
![Shot](/one.png)
Text
::
::embed[src=https://www.youtube.com/watch?v=1]
::
::video[src=media:clip_01 controls]
::
::logo[src=/logo.svg size=48]
::
::logo-cloud
- /a.svg | Alpha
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
- [Launch](/blog/launch) | Mar 3 | News
::
::pricing-table
| | Free | Pro |
|---|---|---|
| Seats | 1 | 10 |
::
::product-card
## Pro
For teams
- Unlimited seats
[Buy](/buy)
::
::product-grid[tiles]
### Platforms {cols=2}
- Workspace | /ws.svg | /workspace | Home | dark | [Try](/signup)
::
::store
category: Coffee
- item: Flat white | 4.50
::
::subscribe[action=/join]
::
::gallery
![Shop](/img/front.jpg) Exterior: At dusk
::
::booking
- service: Cut | 30 min
- day: 2026-10-01 | 9:00, 10:00
::
::countdown[date=2027-01-01]
::
::gate[action=/unlock]
Enter the code.
::
::hours
- Monday: 11am - 9pm
- Sunday: Closed
::
::database[name=main]
engine: pg
::
::kernel[lang=python]
packages: numpy pandas
::
::log-stream[tail=100]
::
::output[exit=0]
ok
::
::pipeline
- Build | compile
::
::route[method=get path=/items]
returns: Item
::
::site[domain=docs]
name: Docs
::
::smoke
GET /health -> 200
::
::style[accent=teal]
::
::terminal[shell=zsh]
::
::use
- netkit 1.1 [json]
::
::volumes
data -> /data
::
:::app[name=api port=8080]
::build[base=debian]
cmd: make
::
:::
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
mylib (github: org/mylib, branch: main)
::
::css
.a { color: red }
::
::deploy[app=api]
::
::deploy-urls
prod: https://a.example
::
::domains
a.example (primary)
::
::env
PORT=8080
::
::health[path=/up]
::
Plain paragraph with **bold** text between the blocks.

)";
        // The kinds of the other families, with a one-line body each.
        std::string others;
        for (const char* name : {"action", "action-items", "ai-context", "ai-generated", "alternatives", "app-shell",
                                 "bibliography", "binding", "block-editor", "callout", "chart", "cite", "code",
                                 "code-editor", "columns", "compute", "dashboard", "data", "decision", "details",
                                 "diagram", "divider", "drawer", "editor", "feed", "figure", "flow", "footnote", "form",
                                 "info-card", "infocard", "list", "metric", "modal", "model", "notes", "page", "panel",
                                 "panel-slot", "picker", "preset", "presenter-notes", "problem-list", "progress", "qr",
                                 "reference-def", "references", "related", "row", "schedule", "schema", "section",
                                 "segmented-control", "sidebar", "speaker-notes", "split-pane", "stats", "steps",
                                 "suggestion-chips", "summary", "tab-content", "tasks", "timeline", "when"})
            others += std::string("::") + name + "\n- one item\n::\n";
        std::string out;
        while (out.size() < 1'000'000) out += unit + others;
        return out;
    }();
    return text;
}

void BM_VornParse_Markdown(benchmark::State& state)
{
    const std::string& text = markdown_corpus();
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

int md4c_noop_block(MD_BLOCKTYPE, void*, void*) { return 0; }
int md4c_noop_span(MD_SPANTYPE, void*, void*) { return 0; }
int md4c_noop_text(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; }

void BM_Md4c_Markdown(benchmark::State& state)
{
    const std::string& text = markdown_corpus();
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = &md4c_noop_block;
    parser.leave_block = &md4c_noop_block;
    parser.enter_span = &md4c_noop_span;
    parser.leave_span = &md4c_noop_span;
    parser.text = &md4c_noop_text;
    for (auto _ : state) benchmark::DoNotOptimize(md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Cmark_Markdown(benchmark::State& state)
{
    const std::string& text = markdown_corpus();
    for (auto _ : state) {
        cmark_node* doc = cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(doc);
        cmark_node_free(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_VornParse_Directives10k(benchmark::State& state)
{
    const std::string& text = directive_corpus();
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_VornParse_EveryKind(benchmark::State& state)
{
    const std::string& text = every_kind_corpus();
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The case that was quadratic: 10,000 openers that each have no body.
void BM_VornParse_Bodyless10k(benchmark::State& state)
{
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < 10'000; ++i) out += "::marker[id=m" + std::to_string(i) + "]\ntext\n";
        return out;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Hostile input for a look-ahead per colon count: hundreds of different counts, then a long tail
// of stray closers that every count has to consider.
void BM_VornParse_ManyColonCounts(benchmark::State& state)
{
    static const std::string text = [] {
        std::string out;
        for (int c = 2; c < 580; ++c) out += std::string(c, ':') + "a\n" + std::string(c, ':') + "\n";
        while (out.size() < 1'000'000) out += "::\n";
        return out;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_VornParse_Markdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md4c_Markdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cmark_Markdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornParse_Directives10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornParse_EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornParse_Bodyless10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VornParse_ManyColonCounts)->Unit(benchmark::kMillisecond);

} // namespace
