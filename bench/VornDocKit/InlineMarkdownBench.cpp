// Inline Markdown of 10,000 authored strings against md4c parsing the same strings, in the same run.
//
//   build/bench/bench_VornDocKit --benchmark_filter=InlineMarkdown --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Runs: VornDocInlineMarkdown::runs of every string (md4c underneath, then the marks gathered into runs).
// Md4c: md_parse of every string's UTF-8 with the same flags and callbacks that do nothing.
// Paired times both in one loop and reports runs / md4c; the goal is at most 3.
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"

#include <benchmark/benchmark.h>
#include <md4c.h>

#include <QStringList>

#include <chrono>

namespace {

// Short texts of the kind blocks carry (row titles, chat lines, citations): plain words, marks, code,
// links, line breaks and the odd character that looks like block syntax.
const QStringList& authored()
{
    static const QStringList strings = [] {
        const QStringList shapes{
            QStringLiteral("Deploy **%1** to the *staging* cluster"),
            QStringLiteral("Run `make test-%1` before you merge"),
            QStringLiteral("See [the guide](https://docs.example.com/guide/%1) for details"),
            QStringLiteral("Plain words only, item %1, nothing marked at all"),
            QStringLiteral("~~old~~ new value %1 with _under_ and __strong__"),
            QStringLiteral("# not a heading %1\n- not a list\n  two  spaces kept"),
            QStringLiteral("Mixed **bold *and italic* text** with `code %1` and a [link](/route/%1)"),
            QStringLiteral("A longer sentence %1 that a chat bubble or a post card might hold, with one *mark*."),
        };
        QStringList out;
        for (int i = 0; i < 10'000; ++i) out << shapes[i % shapes.size()].arg(i);
        return out;
    }();
    return strings;
}

const std::vector<QByteArray>& authoredUtf8()
{
    static const std::vector<QByteArray> bytes = [] {
        std::vector<QByteArray> out;
        for (const QString& text : authored()) out.push_back(text.toUtf8());
        return out;
    }();
    return bytes;
}

int nothingBlock(MD_BLOCKTYPE, void*, void*) { return 0; }
int nothingSpan(MD_SPANTYPE, void*, void*) { return 0; }
int nothingText(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; }

std::size_t md4cAll()
{
    MD_PARSER parser{};
    parser.flags = MD_FLAG_NOHTML | MD_FLAG_STRIKETHROUGH;
    parser.enter_block = nothingBlock;
    parser.leave_block = nothingBlock;
    parser.enter_span = nothingSpan;
    parser.leave_span = nothingSpan;
    parser.text = nothingText;
    std::size_t ok = 0;
    for (const QByteArray& text : authoredUtf8()) ok += md_parse(text.constData(), MD_SIZE(text.size()), &parser, nullptr) == 0;
    return ok;
}

std::size_t runsAll()
{
    std::size_t count = 0;
    for (const QString& text : authored()) count += VornDocKit::VornDocInlineMarkdown::runs(text).size();
    return count;
}

void InlineMarkdown_Runs(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(runsAll());
    state.SetItemsProcessed(state.iterations() * authored().size());
}
BENCHMARK(InlineMarkdown_Runs)->Unit(benchmark::kMillisecond);

void InlineMarkdown_Md4c(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(md4cAll());
    state.SetItemsProcessed(state.iterations() * authored().size());
}
BENCHMARK(InlineMarkdown_Md4c)->Unit(benchmark::kMillisecond);

void InlineMarkdown_Paired(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(runsAll());
        ours += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(md4cAll());
        theirs += Clock::now() - start;
    }
    state.counters["runs_over_md4c"] = double(ours.count()) / double(theirs.count());
}
BENCHMARK(InlineMarkdown_Paired)->Unit(benchmark::kMillisecond);

}  // namespace
