// A whole document through the C boundary against the same work in process.
//
//   build/bench/bench_VorndocRender --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
//
// RoundTrip: UTF-8 text -> vorn_parse_buffer_from_bytes -> vorn_parse_fn_parse_to_native -> the
// bindings' lift of the NativeDoc (Qt values) -> the library buffer freed.
// InProcess: the parser core's parse and conversion into its native records, with no encoding.
// Both run on the same bytes in the same process; the goal is RoundTrip <= 1.10 x InProcess.
// Paired runs the two in turn and reports their ratio.
// CallOnly (the call, its result freed unread) and DecodeOnly (the bindings' reading of the
// encoded document from memory, and its release) split the round trip into its two sides.
// A lift takes the texts of the lift before it over where they are the same, so these time
// a document lifted again; DecodeAfterAnother times its first lift, after another document's.
// The process pins itself to the core it starts on and keeps freed memory (SteadyProcess.cpp).
#include "Corpora.h"

#include "VorndocRender/Runtime/ForeignCall.h"
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"
#include "vorn-parse/src/render_native/Assemble.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

const std::string& markdown()
{
    static const std::string text = vorn_bench::markdown_corpus(1'000'000);
    return text;
}

const std::string& directives()
{
    static const std::string text = vorn_bench::directive_corpus(10'000);
    return text;
}

// The library's encoding of `text`: the text into a library buffer and the call; the caller frees
// the result.
ForeignBuffer parsedBy(const std::string& text)
{
    using namespace VorndocRender;
    const ForeignBuffer src = libraryBufferOf(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return makeForeignCall([&](ForeignCallStatus* st) { return vorn_parse_fn_parse_to_native(src, st); },
                           [](ForeignBuffer b) { throw FfiConverterTypeVornDocError_lift(b); });
}

VorndocRender::NativeDoc roundTrip(const std::string& text)
{
    return VorndocRender::FfiConverterTypeNativeDoc_lift(parsedBy(text));
}

void run_round_trip(benchmark::State& s, const std::string& text)
{
    for (auto _ : s) {
        auto doc = roundTrip(text);
        benchmark::DoNotOptimize(doc);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(text.size()));
}

void run_in_process(benchmark::State& s, const std::string& text)
{
    for (auto _ : s) {
        auto doc = vorn_parse::render_native::parse_to_native(text);
        benchmark::DoNotOptimize(doc);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(text.size()));
}

// The call alone, its result freed unread: what the library's side of the round trip costs.
void run_call_only(benchmark::State& s, const std::string& text)
{
    for (auto _ : s) VorndocRender::freeLibraryBuffer(parsedBy(text));
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(text.size()));
}

std::vector<std::uint8_t> encoded(const std::string& text)
{
    const ForeignBuffer r = parsedBy(text);
    std::vector<std::uint8_t> bytes(r.data, r.data + r.len);
    VorndocRender::freeLibraryBuffer(r);
    return bytes;
}

VorndocRender::NativeDoc decoded(const std::vector<std::uint8_t>& bytes)
{
    VorndocRender::Reader in(bytes.data(), bytes.size());
    VorndocRender::NativeDoc doc;
    read(in, doc);
    return doc;
}

// The decoding of a document after the thread's last lift was of another one, so that none of
// its texts is taken over from the lift before: what the first lift of a document costs.
void run_decode_after_another(benchmark::State& s, const std::string& text, const std::string& other)
{
    const std::vector<std::uint8_t> bytes = encoded(text), otherBytes = encoded(other);
    for (auto _ : s) {
        s.PauseTiming();
        benchmark::DoNotOptimize(decoded(otherBytes));
        s.ResumeTiming();
        auto doc = decoded(bytes);
        benchmark::DoNotOptimize(doc);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(bytes.size()));
}

void run_decode_only(benchmark::State& s, const std::string& text)
{
    const std::vector<std::uint8_t> bytes = encoded(text);
    for (auto _ : s) {
        auto doc = decoded(bytes);
        benchmark::DoNotOptimize(doc);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(bytes.size()));
}

// The round trip and the in-process work in turn, each timed on its own, so that both meet the
// machine in the same state: a host whose speed drifts from second to second moves the two
// alike. Reports the round trip's time over the in-process time as `ratio` (its iteration time
// is that of one pair).
void run_paired(benchmark::State& s, const std::string& text)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration acrossTime{}, inProcessTime{};
    for (auto _ : s) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(roundTrip(text));
        const auto b = Clock::now();
        benchmark::DoNotOptimize(vorn_parse::render_native::parse_to_native(text));
        const auto c = Clock::now();
        acrossTime += b - a;
        inProcessTime += c - b;
    }
    s.counters["ratio"] = double(acrossTime.count()) / double(inProcessTime.count());
}

void BM_Markdown_Paired(benchmark::State& s) { run_paired(s, markdown()); }
void BM_Directives_Paired(benchmark::State& s) { run_paired(s, directives()); }
void BM_Markdown_DecodeOnly(benchmark::State& s) { run_decode_only(s, markdown()); }
void BM_Directives_DecodeAfterAnother(benchmark::State& s) { run_decode_after_another(s, directives(), markdown()); }
void BM_Directives_DecodeOnly(benchmark::State& s) { run_decode_only(s, directives()); }
void BM_Markdown_CallOnly(benchmark::State& s) { run_call_only(s, markdown()); }
void BM_Directives_CallOnly(benchmark::State& s) { run_call_only(s, directives()); }
void BM_Markdown_RoundTrip(benchmark::State& s) { run_round_trip(s, markdown()); }
void BM_Markdown_InProcess(benchmark::State& s) { run_in_process(s, markdown()); }
void BM_Directives_RoundTrip(benchmark::State& s) { run_round_trip(s, directives()); }
void BM_Directives_InProcess(benchmark::State& s) { run_in_process(s, directives()); }

BENCHMARK(BM_Markdown_InProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_CallOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_InProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_CallOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_DecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_DecodeAfterAnother)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Markdown_Paired)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directives_Paired)->Unit(benchmark::kMillisecond);

} // namespace
