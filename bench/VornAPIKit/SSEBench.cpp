// Throughput of the streamed-body line splitter and the server-sent-event frame parser over a
// 50 MB event stream, fed in network-sized reads.
#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/SSEFrameParser.h"

#include <benchmark/benchmark.h>

using namespace VornAPIKit;

namespace {

// One generated stream is cut into slices and pushed through a LineSplitter, whose sink either
// counts the lines or passes them to an SSEFrameParser and counts the frames that come back. The
// splitter and parser are made anew in every iteration, so no half-read line or event carries over
// into the next. The last benchmark swaps the stream for a single huge line.
const QByteArray &eventStream()
{
    static const QByteArray body = [] {
        QByteArray out;
        // The 4,096 spare bytes take the overshoot of the last round, which passes the 50 MiB mark
        // by a few short events, so the buffer need not grow.
        out.reserve(50 * 1024 * 1024 + 4096);
        int seq = 0;
        while (out.size() < 50 * 1024 * 1024) {
            ++seq;
            out += "event: change\r\n";
            // The literal is split after \x9f because the next letter, e, is a hex digit and would
            // be read as part of the escape. The multi-byte characters also let a read end in the
            // middle of one.
            out += "data: {\"seq\":" + QByteArray::number(seq) +
                   ",\"entity\":\"doc\",\"kind\":\"updated\",\"id\":\"doc-" + QByteArray::number(seq % 977) +
                   "\",\"hint\":\"Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln \xf0\x9f\x8e\xb8\"}\r\n\r\n";
            // Comments and two-line events end in a bare line feed while the change events use
            // CRLF, so both endings occur. Round 350 divides by 50 and by 7 and adds both extras.
            if (seq % 50 == 0)
                out += ": keep-alive\n\n";
            if (seq % 7 == 0)
                out += "data: first line\ndata: second line\n\n";
        }
        return out;
    }();
    return body;
}

constexpr qsizetype readSize = 16 * 1024;

void BM_LineSplitter(benchmark::State &state)
{
    const QByteArray &body = eventStream();
    for (auto _ : state) {
        LineSplitter splitter;
        size_t lines = 0;
        auto sink = [&](QByteArray line) {
            benchmark::DoNotOptimize(line);
            ++lines;
        };
        // The last slice is cut to what is left: 40,000 bytes would go in as 16,384, 16,384 and
        // 7,232.
        for (qsizetype at = 0; at < body.size(); at += readSize)
            splitter.feed(body.constData() + at, std::min(readSize, body.size() - at), sink);
        splitter.finish(sink);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_LineSplitter)->Unit(benchmark::kMillisecond);

void BM_LineSplitterAndFrameParser(benchmark::State &state)
{
    const QByteArray &body = eventStream();
    for (auto _ : state) {
        LineSplitter splitter;
        SSEFrameParser parser;
        size_t frames = 0;
        auto sink = [&](QByteArray line) {
            if (auto frame = parser.consume(line))
                ++frames;
        };
        for (qsizetype at = 0; at < body.size(); at += readSize)
            splitter.feed(body.constData() + at, std::min(readSize, body.size() - at), sink);
        splitter.finish(sink);
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_LineSplitterAndFrameParser)->Unit(benchmark::kMillisecond);

// One 50 MB event as a single data line, in the network thread's reads of up to 1 MiB: the cost of
// gathering a line that large, whose fresh pages, not its bytes, are most of the work.
void BM_OneHugeLine(benchmark::State &state)
{
    // 50,000,008 bytes with the field name and the two line feeds, so the loop below makes 47 full
    // reads and a 48th of 716,936 bytes.
    static const QByteArray body = "data: " + QByteArray(50 * 1000 * 1000, 'x') + "\n\n";
    constexpr qsizetype networkRead = 1024 * 1024;
    for (auto _ : state) {
        LineSplitter splitter;
        // 67,108,864, above the 50,000,000 bytes of the payload.
        SSEFrameParser parser(64 * 1024 * 1024);
        size_t frames = 0;
        auto sink = [&](QByteArray line) {
            // The line is moved, so the sink gives up its own hold on the large buffer. The tally
            // adds payload bytes here instead of counting frames.
            if (auto frame = parser.consume(std::move(line)))
                frames += frame->data.size();
        };
        for (qsizetype at = 0; at < body.size(); at += networkRead)
            splitter.feed(body.constData() + at, std::min(networkRead, body.size() - at), sink);
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}
BENCHMARK(BM_OneHugeLine)->Unit(benchmark::kMillisecond);

} // namespace
