// The lint and edit services against the parse of the same text, in one run: on about 1 MB of
// directive blocks, the diagnostics should cost at most 3 parses, the block list 2 and the search
// for a common word 5. Each repetition times the four operations back to back, in the thread's CPU
// time, and reports their ratios to its parse.
//
//   build/bench/bench_vorn_parse_core --benchmark_filter=Edit --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include "Corpora.h"

#include "vorn-parse/src/edit/BlockList.h"
#include "vorn-parse/src/edit/TextSearch.h"
#include "vorn-parse/src/lint/Lint.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/tests/CpuTime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& megabyte_of_blocks()
{
    static const std::string text = [] {
        std::size_t blocks = 4000;
        std::string made = vorn_bench::directive_corpus(blocks);
        while (made.size() < 1'000'000) made = vorn_bench::directive_corpus(blocks += 1000);
        return made;
    }();
    return text;
}

using vorn_parse::testing::cpu_seconds_of;

void BM_Edit_ServicesAgainstParse(benchmark::State& s)
{
    const std::string& text = megabyte_of_blocks();
    double parse_s = 0, diagnostics_s = 0, list_s = 0, search_s = 0;
    std::size_t hits = 0;
    for (auto _ : s) {
        parse_s += cpu_seconds_of([&] { benchmark::DoNotOptimize(vorn_parse::parse(text)); });
        diagnostics_s += cpu_seconds_of([&] { benchmark::DoNotOptimize(vorn_parse::lint::diagnostics_json(text)); });
        list_s += cpu_seconds_of([&] { benchmark::DoNotOptimize(vorn_parse::edit::list_blocks_json(text)); });
        search_s += cpu_seconds_of([&] {
            const auto found = vorn_parse::edit::find_text(text, "the");
            hits = found.size();
        });
    }
    s.counters["bytes"] = double(text.size());
    s.counters["hits"] = double(hits);
    s.counters["diagnostics_x"] = diagnostics_s / parse_s;
    s.counters["list_x"] = list_s / parse_s;
    s.counters["search_x"] = search_s / parse_s;
    s.counters["parse_ms"] = 1000 * parse_s / double(s.iterations());
}
BENCHMARK(BM_Edit_ServicesAgainstParse)->Unit(benchmark::kMillisecond)->Iterations(3);

// One line of "ab" repeated, 1 to 8 MB, searched for "a": a hit every other byte, each with its
// line, column and snippet. The time per byte should stay flat across the four lengths (within
// 1.5x); the answer itself grows with the line (about 2 GB of hits at 8 MB).
//
//   build/bench/bench_vorn_parse_core --benchmark_filter=SearchOneLongLine
void BM_Edit_SearchOneLongLine(benchmark::State& s)
{
    std::string line;
    while (line.size() < std::size_t(s.range(0)) * 1024 * 1024) line += "ab";
    double seconds = 0;
    std::size_t hits = 0;
    for (auto _ : s)
        seconds += cpu_seconds_of([&] { hits = vorn_parse::edit::find_text(line, "a").size(); });
    s.counters["hits"] = double(hits);
    s.counters["ns_per_byte"] = 1e9 * seconds / double(s.iterations()) / double(line.size());
}
BENCHMARK(BM_Edit_SearchOneLongLine)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
