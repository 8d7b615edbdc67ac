// A 200 kB answer streamed as 50,000 tokens through the stream fold and the transcript's answer
// row (which catches up with the stream, is announced and scrolled on the loop's next turn),
// against plain appends of the same tokens to one text, in the same run. Goal: fold and transcript at most 3 times the appends, the sign that no token costs more
// than its own length (no quadratic re-copying of the text streamed so far). The whole turn, with
// the source's stream and the main loop between tokens, is measured beside them.

#include "bench/BenchApplication.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace OxbaneStudio;

namespace {

constexpr int tokens = 50'000;
const QString token = QStringLiteral("abc ");

// Both sides grow strings of 400 kB; glibc would hand the freed blocks back to the kernel after
// each run and fault fresh pages in on the next, and with two strings growing side by side (the
// fold's text and the row's) it can rarely grow one in place, so the page faults, not the code,
// would decide the figures. Freed memory stays in the process from the first of these benches on.
void keepFreedMemory()
{
    [[maybe_unused]] static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
}

const std::vector<VornAgentStreamEvent> &deltas()
{
    static const std::vector<VornAgentStreamEvent> events = [] {
        std::vector<VornAgentStreamEvent> all;
        all.reserve(tokens);
        for (int i = 0; i < tokens; ++i)
            all.push_back(VornAgentStreamEvent::frame(VornAgentWireFrame::Delta{token}));
        return all;
    }();
    return events;
}

void FoldAndTranscript(benchmark::State &state)
{
    OxbaneBench::application();
    keepFreedMemory();
    const auto &events = deltas();
    for (auto _ : state) {
        VornChat chat("bench", QDateTime::currentDateTimeUtc());
        chat.setTranscript({VornChatEntry{.kind = VornChatEntry::Kind::assistant}});
        VornChatStreamState fold(QStringLiteral("Zorlo"));
        chat.followStream(chat.transcript()[0].id, fold.text);
        for (const auto &event : events) {
            fold.apply(event);
            chat.noteStreamed();
        }
        // The row catches up and the observers hear of it all on the loop's next turn.
        QCoreApplication::processEvents();
        chat.stopFollowing();
        benchmark::DoNotOptimize(chat.transcript()[0].text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * tokens * token.size());
}
BENCHMARK(FoldAndTranscript)->Unit(benchmark::kMillisecond);

void PlainAppends(benchmark::State &state)
{
    keepFreedMemory();
    for (auto _ : state) {
        QString text;
        for (int i = 0; i < tokens; ++i)
            text += token;
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * tokens * token.size());
}
BENCHMARK(PlainAppends)->Unit(benchmark::kMillisecond);

struct Streaming : MemoryVornAgentSource {
    VornAgentEvents run(VornAgentRequestBody) const override
    {
        std::vector<VornAgentStreamEvent> events = deltas();
        events.push_back(VornAgentStreamEvent::frame(VornAgentWireFrame::Done{1, 1, "fast"}));
        return ending(std::move(events));
    }
};

void WholeTurn(benchmark::State &state)
{
    OxbaneBench::application();
    QTemporaryDir folder;
    Platform::Settings::SettingsStore settings(folder.filePath("s.ini"), QSettings::IniFormat);
    VornChatStore store(std::make_shared<Streaming>(), &settings, {}, false);
    for (auto _ : state) {
        auto chat = store.startChat();
        chat->setTranscript({});
        chat->setDraft("Write at length.");
        store.send(chat);
        QDeadlineTimer deadline(600'000);
        while (chat->isTurning() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(chat->transcript().back().text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * tokens * token.size());
}
BENCHMARK(WholeTurn)->Unit(benchmark::kMillisecond);

} // namespace
