// The window's share of saving the chats at a turn's end with a long history: 200 chats of 50
// turns (an ask and an answer of about 1.5 kB each), one of them a turn longer each time. Only the
// window's thread is timed: the save's write and sync are the writer's. Beside it, the same
// history encoded whole, as each save did while every chat was encoded at each turn's end.
// A fixed count of turns: each writes the whole history, some 15 MB, off the clock.

#include "bench/BenchApplication.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace OxbaneStudio;

namespace {

constexpr int chatCount = 200;
constexpr int turnsEach = 50;

struct History {
    QTemporaryDir dir;
    Platform::Settings::SettingsStore settings{dir.filePath("settings.ini"), QSettings::IniFormat};
    VornChatStore store{std::make_shared<MemoryVornAgentSource>(), &settings, {}, true};
    std::vector<std::shared_ptr<VornChat>> chats;
    int turn = 0;

    History();
    // One chat a turn longer, newest now.
    void nextTurn();
};

const QString &answer()
{
    static const QString text = QStringLiteral("A riff in E, the low string palm-muted on the off-beats. ").repeated(26);
    return text;
}

History::History()
{
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int c = 0; c < chatCount; ++c) {
        auto chat = store.startChat();
        std::vector<VornChatEntry> rows;
        for (int t = 0; t < turnsEach; ++t) {
            rows.push_back({.kind = VornChatEntry::Kind::user, .text = QStringLiteral("Ask %1 of chat %2").arg(t).arg(c)});
            rows.push_back({.kind = VornChatEntry::Kind::assistant, .text = answer()});
        }
        chat->setTranscript(std::move(rows));
        chat->setUpdatedAt(start.addSecs(c));
        chats.push_back(chat);
    }
    store.persistChats();
    store.waitForArchive();
}

void History::nextTurn()
{
    const auto &chat = chats[size_t(turn++ % chatCount)];
    chat->editTranscript([&](std::vector<VornChatEntry> &rows) {
        rows.push_back({.kind = VornChatEntry::Kind::user, .text = QStringLiteral("One more")});
        rows.push_back({.kind = VornChatEntry::Kind::assistant, .text = answer()});
    });
    chat->setUpdatedAt(QDateTime::currentDateTimeUtc());
}

// Times `save` after each turn; the writer's work is waited for off the clock.
template<typename Save>
void timeTurns(benchmark::State &state, Save save)
{
    OxbaneBench::application();
    History history;
    for (auto _ : state) {
        state.PauseTiming();
        history.nextTurn();
        state.ResumeTiming();
        save(history);
        state.PauseTiming();
        history.store.waitForArchive();
        state.ResumeTiming();
    }
}

void SaveAfterATurn(benchmark::State &state)
{
    timeTurns(state, [](History &history) { history.store.persistChats(); });
}
BENCHMARK(SaveAfterATurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void EncodeEveryChat(benchmark::State &state)
{
    timeTurns(state, [](History &history) { benchmark::DoNotOptimize(VornChatArchive::of(history.store.chats()).data().size()); });
}
BENCHMARK(EncodeEveryChat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
