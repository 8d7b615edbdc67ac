// Streamed answers through the real transport from the tests' loopback server: server-sent events
// (one 50 MB event, 100,000 small ones) against `curl -N` reading the same stream in the same run,
// and the peak memory of a JSON call whose server never stops sending.
#include "BenchSupport.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornError.h"

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

using namespace VornAPIKit;
using VornBench::run;
using VornBench::statusKiB;

namespace {

// The scripted server of the tests, started once for the whole run.
QString scriptedOrigin()
{
    static const QString base = QStringLiteral("http://127.0.0.1:") + VornBench::startServer("scripted_server.py").value(1);
    return base;
}

struct Read {
    qint64 bytes = 0;
    qint64 frames = 0;
};

QCoro::Task<Read> readEvents(std::shared_ptr<URLSessionTransport> transport, QUrl url)
{
    // Named, not a temporary: GCC 12 destroys some temporaries of a co_await expression twice.
    HTTPRequest request{QStringLiteral("GET"), url, {}, {}, 60.0};
    auto opening = transport->eventStream(std::move(request));
    HTTPEventStreamResponse response = co_await opening;
    Read read;
    while (auto frame = co_await response.frames.next()) {
        // The server sends every event as "data: <data>\n\n".
        read.bytes += frame->data.size() + 8;
        ++read.frames;
        benchmark::DoNotOptimize(frame->data.size());
    }
    co_return read;
}

// The page faults of the whole process so far (both of the client's threads).
long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void sseAgainstCurl(benchmark::State &state, int count, int size)
{
    const QUrl url(scriptedOrigin() + QStringLiteral("/sse-gen?count=%1&size=%2").arg(count).arg(size));
    auto transport = URLSessionTransport::longTurn(60, 600);
    // Past the default limits on purpose: this measures the machinery, not the refusal.
    transport->setMaximumLineSize(64 * 1024 * 1024);
    transport->setMaximumEventSize(64 * 1024 * 1024);
    // The server makes each shape's body on its first request: that first request (curl's, untimed
    // here) must not fall to our reader alone.
    VornBench::curlBytesPerSecond(url);
    std::vector<double> ours, curls;
    double cpuTotal = 0;
    long faultsTotal = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = VornBench::processCPUSeconds();
        const long faultsBefore = pageFaults();
        const Read read = run(readEvents(transport, url));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        ours.push_back(double(read.bytes) / seconds);
        cpuTotal += VornBench::processCPUSeconds() - cpuBefore;
        faultsTotal += pageFaults() - faultsBefore;
        if (read.frames != count)
            state.SkipWithError("frames went missing");
        bytes = read.bytes;
        curls.push_back(VornBench::curlBytesPerSecond(url));
    }
    // Ours and curl's in turn, each read's rate; the medians, so one read that a busy machine held
    // up moves neither figure.
    const auto median = [](std::vector<double> rates) {
        std::sort(rates.begin(), rates.end());
        return rates.empty() ? 0.0 : rates[rates.size() / 2];
    };
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["curl_MBps"] = median(curls) / 1e6;
    state.counters["median_MBps"] = median(ours) / 1e6;
    state.counters["ratio_to_curl"] = median(curls) > 0 ? median(ours) / median(curls) : 0;
    // Both of the client's threads (ours and Qt's network thread), per read of the stream.
    state.counters["process_cpu_ms"] = cpuTotal / double(state.iterations()) * 1e3;
    // Fresh memory costs a page fault per page first written; on a virtual machine that is dear.
    state.counters["page_faults"] = double(faultsTotal) / double(state.iterations());
    state.counters["ours_MBps"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OneHugeEventAgainstCurl(benchmark::State &state) { sseAgainstCurl(state, 1, 50 * 1000 * 1000); }
BENCHMARK(BM_OneHugeEventAgainstCurl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ManySmallEventsAgainstCurl(benchmark::State &state) { sseAgainstCurl(state, 100000, 64); }
BENCHMARK(BM_ManySmallEventsAgainstCurl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

QCoro::Task<bool> refused(std::shared_ptr<URLSessionTransport> transport, QUrl url)
{
    try {
        HTTPRequest request{QStringLiteral("GET"), url, {}, {}, 60.0};
        co_await transport->perform(std::move(request));
    } catch (const VornError &) {
        co_return true;
    }
    co_return false;
}

// A JSON call whose server sends an endless body: the peak resident memory it adds is the body
// limit plus a small constant, not whatever the server sends.
void BM_EndlessJSONBodyPeakMemory(benchmark::State &state)
{
    const QUrl url(scriptedOrigin() + QStringLiteral("/endless"));
    auto transport = URLSessionTransport::longTurn(60, 600);
    double growthMiB = 0;
    for (auto _ : state) {
        VornBench::resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        if (!run(refused(transport, url)))
            state.SkipWithError("the endless body was taken");
        growthMiB = double(statusKiB("VmHWM:") - before) / 1024;
    }
    state.counters["limit_MiB"] = double(transport->maximumBodySize()) / (1024 * 1024);
    state.counters["peak_growth_MiB"] = growthMiB;
}
BENCHMARK(BM_EndlessJSONBodyPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
