// Equality and hashing of two equal documents of about 1 MB against memcmp and std::hash over their
// encoded bytes, in the same run.
//
//   build/bench/bench_VorndocRender --benchmark_filter=Values --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The two documents are lifted from two parses with another document's lift between them, so that
// they share no text storage: equality compares every text's code units, as it would for documents
// parsed at different times. The goal is equality and hashing each within 4 x their byte-wise
// counterpart; Paired reports both ratios from one loop.
#include "Corpora.h"

#include "VorndocRender/Operations.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

struct EqualDocuments {
    VorndocRender::NativeDoc first, second;
    std::vector<std::uint8_t> firstBytes, secondBytes;
};

std::vector<std::uint8_t> bytesOf(const VorndocRender::NativeDoc& doc)
{
    VorndocRender::Writer out;
    write(out, doc);
    return out.bytes();
}

const EqualDocuments& equalDocuments()
{
    static const EqualDocuments docs = [] {
        const std::string text = vorn_bench::markdown_corpus(1'000'000);
        const QString source = QString::fromStdString(text);
        EqualDocuments d;
        d.first = VorndocRender::parseToNative(source);
        VorndocRender::parseToNative(QString::fromStdString(vorn_bench::directive_corpus(2'000)));
        d.second = VorndocRender::parseToNative(source);
        d.firstBytes = bytesOf(d.first);
        d.secondBytes = bytesOf(d.second);
        return d;
    }();
    return docs;
}

void BM_Values_Equal(benchmark::State& s)
{
    const EqualDocuments& d = equalDocuments();
    for (auto _ : s) benchmark::DoNotOptimize(d.first == d.second);
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(d.firstBytes.size()));
}

void BM_Values_Memcmp(benchmark::State& s)
{
    const EqualDocuments& d = equalDocuments();
    for (auto _ : s)
        benchmark::DoNotOptimize(std::memcmp(d.firstBytes.data(), d.secondBytes.data(), d.firstBytes.size()));
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(d.firstBytes.size()));
}

void BM_Values_Hash(benchmark::State& s)
{
    const EqualDocuments& d = equalDocuments();
    for (auto _ : s) benchmark::DoNotOptimize(qHash(d.first));
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(d.firstBytes.size()));
}

std::size_t stdHashOf(const std::vector<std::uint8_t>& bytes)
{
    return std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void BM_Values_StdHash(benchmark::State& s)
{
    const EqualDocuments& d = equalDocuments();
    for (auto _ : s) benchmark::DoNotOptimize(stdHashOf(d.firstBytes));
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(d.firstBytes.size()));
}

// The four in turn, so that a host whose speed drifts moves them alike: `equal` is equality's time
// over memcmp's, `hash` hashing's over std::hash's.
void BM_Values_Paired(benchmark::State& s)
{
    using Clock = std::chrono::steady_clock;
    const EqualDocuments& d = equalDocuments();
    Clock::duration equal{}, memcmpTime{}, hash{}, stdHash{};
    for (auto _ : s) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(d.first == d.second);
        const auto b = Clock::now();
        benchmark::DoNotOptimize(std::memcmp(d.firstBytes.data(), d.secondBytes.data(), d.firstBytes.size()));
        const auto c = Clock::now();
        benchmark::DoNotOptimize(qHash(d.first));
        const auto e = Clock::now();
        benchmark::DoNotOptimize(stdHashOf(d.firstBytes));
        const auto f = Clock::now();
        equal += b - a;
        memcmpTime += c - b;
        hash += e - c;
        stdHash += f - e;
    }
    s.counters["equal"] = double(equal.count()) / double(memcmpTime.count());
    s.counters["hash"] = double(hash.count()) / double(stdHash.count());
    s.counters["bytes"] = double(d.firstBytes.size());
    s.counters["blocks"] = double(d.first.blocks.size());
}

BENCHMARK(BM_Values_Equal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Values_Memcmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Values_Hash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Values_StdHash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Values_Paired)->Unit(benchmark::kMicrosecond);

} // namespace
