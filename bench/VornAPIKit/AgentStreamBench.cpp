// One agent turn of 100,000 delta frames from the tests' loopback server through the live agent
// service (transport, line splitting, event parsing, frame decoding and the relay to the caller),
// against `curl -N` reading the same answer in the same run, and against the transport reading the
// same answer's events without decoding them.
#include "BenchSupport.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/AgentService.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace VornAPIKit;
using VornBench::run;

namespace {

constexpr int deltaCount = 100000;

// The scripted server, started once, told to answer the agent's path with the generated turn.
QString agentOrigin()
{
    static const QString base = [] {
        const QString origin = QStringLiteral("http://127.0.0.1:") + VornBench::startServer("scripted_server.py").value(1);
        URLSessionTransport control;
        HTTPRequest reset{QStringLiteral("POST"), QUrl(origin + QStringLiteral("/__reset")), {},
                          QByteArray("{\"agent_deltas\": ") + QByteArray::number(deltaCount) + "}", 60.0};
        run(control.perform(std::move(reset)));
        return origin;
    }();
    return base;
}

struct Turn {
    qint64 deltas = 0;
    qint64 textBytes = 0;
    bool done = false;
};

QCoro::Task<Turn> readTurn(std::shared_ptr<AgentService> agent)
{
    AsyncStream<AgentStreamEvent> events = agent->run(AgentRequestBody{});
    Turn turn;
    while (std::optional<AgentStreamEvent> event = co_await events.next()) {
        const AgentWireFrame *frame = event->asFrame();
        if (!frame)
            continue;
        if (const auto *delta = frame->as<AgentWireFrame::Delta>()) {
            ++turn.deltas;
            turn.textBytes += delta->text.size();
        }
        turn.done = turn.done || frame->as<AgentWireFrame::Done>();
    }
    co_return turn;
}

// The same answer's events through the transport alone, none of them decoded: what a turn could
// read at if its frames cost nothing.
QCoro::Task<qint64> readEventsAlone(std::shared_ptr<HTTPTransport> transport, QUrl url)
{
    HTTPRequest request{QStringLiteral("POST"), url, {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}},
                        QByteArray("{\"messages\":[]}"), 60.0};
    auto opening = transport->eventStream(std::move(request));
    HTTPEventStreamResponse response = co_await opening;
    qint64 frames = 0;
    while (auto frame = co_await response.frames.next()) {
        benchmark::DoNotOptimize(frame->data.size());
        ++frames;
    }
    co_return frames;
}

void BM_AgentTurnOfManyDeltasAgainstCurl(benchmark::State &state)
{
    const QString origin = agentOrigin();
    const QUrl url(origin + QStringLiteral("/api/chat/dyra/agent"));
    const QStringList post{QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                           QStringLiteral("-d"), QStringLiteral("{\"messages\":[]}")};
    auto backend = std::make_shared<LiveBackend>(VornEnvironment{QUrl(origin), QUrl(QStringLiteral("https://web.example.com"))},
                                                 URLSessionTransport::longTurn(60, 600), AgentTransport::longTurn(60, 600),
                                                 std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}));
    auto agent = backend->agent();
    // The server makes the body on its first request: that one is curl's and untimed.
    const double warm = VornBench::curlBytesPerSecond(url, post);
    const qint64 bytes = VornBench::curlBytes(url, post);
    auto bare = AgentTransport::longTurn(60, 600);
    double curlTotal = 0;
    double aloneSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const Turn turn = run(readTurn(agent));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (turn.deltas != deltaCount || !turn.done)
            state.SkipWithError("frames went missing");
        curlTotal += VornBench::curlBytesPerSecond(url, post);
        QElapsedTimer alone;
        alone.start();
        if (run(readEventsAlone(bare, url)) != deltaCount + 1)
            state.SkipWithError("events went missing");
        aloneSeconds += double(alone.nsecsElapsed()) / 1e9;
    }
    benchmark::DoNotOptimize(warm);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["curl_MBps"] = curlTotal / double(state.iterations()) / 1e6;
    state.counters["events_alone_MBps"] = double(bytes) * double(state.iterations()) / aloneSeconds / 1e6;
    state.counters["ours_MBps"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AgentTurnOfManyDeltasAgainstCurl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
