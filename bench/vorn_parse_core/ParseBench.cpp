// Parse speed and peak memory of the VornDoc parser, beside md4c and cmark on the same bytes.
//
//   build/bench/bench_vorn_parse_core --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
//
// The process pins itself to the core it starts on (VORN_BENCH_NO_PIN=1 turns that off), so the
// figures of one run are comparable. Every VornDoc benchmark also reports `peak_x`: the most heap
// memory one parse held, the result included, as a multiple of the input's size (measured once,
// outside the timed loop, on a fresh thread so that no earlier parse's buffers hide any of it).
// `ns_per_byte` reads across sizes: a linear shape keeps it flat from 1x to 100x.
#include "Corpora.h"
#include "CountingAllocator.h"

#include "vorn-parse/src/parse/Parse.h"

#include <benchmark/benchmark.h>
#include <cmark.h>
#include <malloc.h>
#include <md4c.h>
#include <sched.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

using Maker = std::function<std::string(std::size_t)>;

// Makes each text on first request and keeps it for the life of the process, since the library may
// call a benchmark function several times while it settles the iteration count. A std::map never
// moves its values, so returned references stay valid as other texts are added. The key holds the
// name and size but not the maker, so one name must always go with one maker.
const std::string& corpus(const std::string& name, std::size_t size, const Maker& make)
{
    static std::map<std::pair<std::string, std::size_t>, std::string> cache;
    auto& text = cache[{name, size}];
    if (text.empty()) text = make(size);
    return text;
}

const std::string& markdown() { return corpus("markdown", 1'000'000, vorn_bench::markdown_corpus); }
// The size here is a number of blocks, not bytes: this maker counts blocks, while the others
// passed to `corpus` count bytes.
const std::string& directives() { return corpus("directives", 10'000, vorn_bench::directive_corpus); }

// About 1 MB of blocks of every kind, each with a small typical body, nested pages and slides
// among them, so that every grammar's reader runs.
const std::string& every_kind_corpus()
{
    static const std::string text = [] {
        // The slide and the app have fences of four and three colons, so the `::` lines inside
        // them end only the inner blocks. A sample added here must not contain a closing
        // parenthesis directly followed by a double quote, which would end the raw string.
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
        // A kind named here gets the same generic body, whatever its own syntax; a kind whose
        // reader needs a typical body belongs in `unit` instead.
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
        // Only whole copies are appended, so every kind in the two lists occurs equally often from
        // them and the text ends less than one copy past the million bytes.
        std::string out;
        while (out.size() < 1'000'000) out += unit + others;
        return out;
    }();
    return text;
}

// The input was allocated before the count starts, so it is not part of the peak. A peak of
// 3,000,000 bytes for a text of 1,000,000 gives 3.0; the text must not be empty, as its size is
// the divisor.
double peak_multiple(const std::string& text)
{
    std::size_t peak = 0;
    std::thread([&] {
        vorn_bench::PeakCount count;
        { const auto result = vorn_parse::parse(text); }
        // The result is already destroyed here, but the high-water mark still includes it. The
        // join below makes this write visible to the calling thread before it divides.
        peak = count.peak();
    }).join();
    return static_cast<double>(peak) / static_cast<double>(text.size());
}

// One call before the timed ones, so that a large input's single timed call does not pay for the
// first touch of the heap pages every later call reuses.
void run_vorn(benchmark::State& state, const std::string& text)
{
    benchmark::DoNotOptimize(vorn_parse::parse(text));
    for (auto _ : state) benchmark::DoNotOptimize(vorn_parse::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // The rate is bytes per second over all iterations, and kInvert turns it into seconds per
    // byte: 1,000,000 bytes in 2 ms give 2e-9, which the console prints with the n prefix.
    state.counters["ns_per_byte"] =
        benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Counting is off during the timed loop, where an allocation pays only for testing the flag.
    state.counters["peak_x"] = peak_multiple(text);
    // The real size is reported because makers can overshoot the size they were asked for.
    state.counters["bytes"] = static_cast<double>(text.size());
}

// md4c stops parsing when a callback returns a nonzero value, so these must return 0 for the whole
// text to be read.
int md4c_noop_block(MD_BLOCKTYPE, void*, void*) { return 0; }
int md4c_noop_span(MD_SPANTYPE, void*, void*) { return 0; }
int md4c_noop_text(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; }

// md4c builds no tree and only makes callbacks, so its figure leaves out the cost of creating and
// freeing a document, which the other two parsers' figures include.
void run_md4c(benchmark::State& state, const std::string& text)
{
    // Zeroing the struct also sets abi_version to 0, as md4c requires, and leaves the optional
    // debug callback null.
    MD_PARSER parser{};
    // The GitHub dialect reads the corpus tables as tables, while cmark, which has no table
    // syntax, takes the same lines as paragraph text.
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = &md4c_noop_block;
    parser.leave_block = &md4c_noop_block;
    parser.enter_span = &md4c_noop_span;
    parser.leave_span = &md4c_noop_span;
    parser.text = &md4c_noop_text;
    benchmark::DoNotOptimize(md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, nullptr));
    for (auto _ : state) benchmark::DoNotOptimize(md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, nullptr));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void run_cmark(benchmark::State& state, const std::string& text)
{
    // The untimed first call warms the heap as in `run_vorn`; the caller owns the returned tree,
    // so it is freed at once.
    cmark_node_free(cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT));
    for (auto _ : state) {
        cmark_node* doc = cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(doc);
        // Freeing inside the loop puts the teardown in the timing, as in `run_vorn`, where the
        // temporary result dies within each iteration.
        cmark_node_free(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Markdown_Vorn(benchmark::State& s) { run_vorn(s, markdown()); }
void BM_Markdown_Md4c(benchmark::State& s) { run_md4c(s, markdown()); }
void BM_Markdown_Cmark(benchmark::State& s) { run_cmark(s, markdown()); }
// On this corpus md4c and cmark see the directive fences as ordinary text, so the three figures
// compare time over the same bytes, not equal work.
void BM_Directives_Vorn(benchmark::State& s) { run_vorn(s, directives()); }
void BM_Directives_Md4c(benchmark::State& s) { run_md4c(s, directives()); }
void BM_Directives_Cmark(benchmark::State& s) { run_cmark(s, directives()); }
void BM_EveryKind_Vorn(benchmark::State& s) { run_vorn(s, every_kind_corpus()); }

BENCHMARK(BM_Markdown_Vorn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_Md4c)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_Cmark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_Vorn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_Md4c)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_Cmark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryKind_Vorn)->Unit(benchmark::kMillisecond);

// The hostile shapes at 1x, 10x and 100x of 64 KiB (the argument is the size in bytes).
void BM_Hostile_ClosersOfAbsentCount(benchmark::State& s)
{
    // At the largest size there are 163,840 openers and about 1.9 million closers, so a search of
    // the whole stack for each closer would show as a steep rise in `ns_per_byte`.
    run_vorn(s, corpus("closers", static_cast<std::size_t>(s.range(0)), vorn_bench::closers_of_absent_count));
}
void BM_Hostile_ManyColonCounts(benchmark::State& s)
{
    // A hundredfold size brings ten times the distinct counts, 256 to 2,560. Work done per line
    // for each open count would therefore raise `ns_per_byte` about tenfold between the smallest
    // and largest runs.
    run_vorn(s, corpus("counts", static_cast<std::size_t>(s.range(0)), vorn_bench::many_colon_counts));
}
void BM_Hostile_UnclosedOpeners(benchmark::State& s)
{
    run_vorn(s, corpus("unclosed", static_cast<std::size_t>(s.range(0)), vorn_bench::unclosed_openers));
}
void BM_Hostile_DeepNesting48(benchmark::State& s)
{
    // The depth stays at 48 for each size and only the text per level grows, so a rise in
    // `ns_per_byte` here points at text being read again for each enclosing level.
    run_vorn(s, corpus("deep", static_cast<std::size_t>(s.range(0)), vorn_bench::deep_nesting));
}
void BM_Hostile_MarkdownReference(benchmark::State& s)
{
    // Shares the cache name with `markdown()`, which is sound because both use the same maker and
    // the sizes differ.
    run_vorn(s, corpus("markdown", static_cast<std::size_t>(s.range(0)), vorn_bench::markdown_corpus));
}

// The arguments are 65,536, 655,360 and 6,553,600 bytes, and the library appends them to the
// benchmark's name, so a filter can pick one size.
#define VORN_HOSTILE(fn) BENCHMARK(fn)->Arg(64 << 10)->Arg(640 << 10)->Arg(6400 << 10)->Unit(benchmark::kMillisecond)
VORN_HOSTILE(BM_Hostile_MarkdownReference);
VORN_HOSTILE(BM_Hostile_ClosersOfAbsentCount);
VORN_HOSTILE(BM_Hostile_ManyColonCounts);
VORN_HOSTILE(BM_Hostile_UnclosedOpeners);
VORN_HOSTILE(BM_Hostile_DeepNesting48);

} // namespace
