// The exported parse against the same work in process, on the directive corpus: the boundary adds
// the argument copy, the encoding of the native document and the buffer release, and should stay
// within a tenth of the in-process parse and conversion.
//
//   build/bench/bench_vorn_parse_core --benchmark_filter=Boundary --benchmark_repetitions=12
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// Interleaving the repetitions keeps a shared machine's changing load out of the ratio.
#include "Corpora.h"

#include "vorn-parse/src/ffi/vorn_parse.h"
#include "vorn-parse/src/render_native/Assemble.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const std::string& directive_text()
{
    static const std::string text = vorn_bench::directive_corpus(10'000);
    return text;
}

void BM_Boundary_InProcessParseAndConvert(benchmark::State& s)
{
    const std::string& text = directive_text();
    for (auto _ : s) {
        auto doc = vorn_parse::render_native::parse_to_native(text);
        benchmark::DoNotOptimize(doc);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(text.size()));
}

void BM_Boundary_ExportedParseToNative(benchmark::State& s)
{
    const std::string& text = directive_text();
    for (auto _ : s) {
        ForeignCallStatus status{0, {0, 0, nullptr}};
        const ForeignBuffer arg = vorn_parse_buffer_from_bytes(
            {std::int32_t(text.size()), reinterpret_cast<const std::uint8_t*>(text.data())}, &status);
        const ForeignBuffer result = vorn_parse_fn_parse_to_native(arg, &status);
        if (status.code != 0) std::abort();
        benchmark::DoNotOptimize(result.data);
        vorn_parse_buffer_free(result, &status);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(text.size()));
}

} // namespace

BENCHMARK(BM_Boundary_InProcessParseAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Boundary_ExportedParseToNative)->Unit(benchmark::kMillisecond);
