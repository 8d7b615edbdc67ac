// The peak memory decoding a JSON body of many small values holds, over the body's size (the body
// counted): a 100 MB array of 25 million one-letter strings read element by element, and 60 MiB
// doc bodies (under the client's 64 MiB cap) read as the docs service reads them, with their bulk
// in a member the record ignores and in its tags.
#include "BenchSupport.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace VornAPIKit;

namespace {

// Reads every element's text, keeping none: what the decoding itself holds.
struct EveryText {
    qsizetype characters = 0;
    static EveryText decode(const JSONDecoder &decoder)
    {
        EveryText read;
        const size_t count = decoder.count();
        for (size_t index = 0; index < count; ++index)
            read.characters += decoder.element(index).string().size();
        return read;
    }
};

QByteArray repeated(const QByteArray &head, const QByteArray &item, const QByteArray &tail, qint64 size)
{
    QByteArray body;
    body.reserve(size + item.size() + tail.size());
    body += head;
    body += item.mid(1); // the first item goes without its comma
    while (body.size() + item.size() + tail.size() <= size)
        body += item;
    body += tail;
    return body;
}

void peakOverSize(benchmark::State &state, const QByteArray &body, const std::function<void(const QByteArray &)> &decode)
{
    double peakRatio = 0;
    for (auto _ : state) {
        VornBench::resetPeak();
        const qint64 before = VornBench::statusKiB("VmRSS:");
        decode(body);
        peakRatio = std::max(peakRatio, (double(VornBench::statusKiB("VmHWM:") - before) * 1024 + double(body.size())) / double(body.size()));
    }
    state.counters["peak_over_size"] = peakRatio;
    state.counters["MB"] = double(body.size()) / 1e6;
}

void BM_StringArrayDecodePeakMemory(benchmark::State &state)
{
    const QByteArray body = repeated("[", ",\"a\"", "]", 100'000'000);
    peakOverSize(state, body, [](const QByteArray &bytes) {
        const EveryText read = JSONDecoder::decode<EveryText>(bytes);
        benchmark::DoNotOptimize(read);
    });
}
BENCHMARK(BM_StringArrayDecodePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DocDetailDecodePeakMemory(benchmark::State &state)
{
    const QByteArray head = "{\"id\":\"d1\",\"title\":\"Setlist\",\"content\":\"# Setlist\\n\",";
    const QByteArray items[] = {",{}", ",\"a\"", ",\"riff\""};
    const QByteArray member = state.range(0) < 2 ? "\"blocks\":[" : "\"tags\":[";
    const QByteArray body = repeated(head + member, items[state.range(0)], "]}", 60 << 20);
    peakOverSize(state, body, [](const QByteArray &bytes) {
        const DocDetail doc = JSONDecoder::decode<DocDetail>(bytes);
        benchmark::DoNotOptimize(doc);
    });
}
// 0, 1: the bulk in a member the record ignores, empty objects or one-letter texts; 2: in its tags.
BENCHMARK(BM_DocDetailDecodePeakMemory)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
