// A long answer rich in blocks (every kind's sample, over and over, then paragraphs) in the open chat,
// beside the same document in the kit's page renderer, in the same run.
// 1. Chat: the answer reaches the chat's transcript through the store's own stream, in 64 KB deltas as
//    fast as the loop turns (answered at once) or in 8 KB deltas some 100 ms apart (streamed); the reply
//    parses it off the main thread and draws it. Page: the same text parsed (timed apart) and shown.
// 2. Counters: blocks (top-level blocks of the whole text), ready_ms (wall time from the first delta, or
//    from the show, to the end of the last turn of the loop that did any work), main_ms (the main
//    thread's time on a core over those turns), longest_ms (the longest turn by the wall clock) and
//    longest_core_ms (the longest by the thread's time on a core).
// Goals: no turn over 200 ms, and ready_ms growing with the blocks, not their square.
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "bench/OxbaneStudioViews/StreamingChat.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "Platform/Settings/SettingsStore.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/tests/EveryKindAnswer.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <time.h>

namespace {

using namespace OxbaneStudio;

double onCoreMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Every turn of the main thread's loop from now on: the longest, and where the last one that did work
// ended.
class Turns {
public:
    Turns()
    {
        clock_.start();
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        QObject::connect(loop, &QAbstractEventDispatcher::awake, &guard_, [this] {
            end();
            startWall_ = double(clock_.nsecsElapsed()) / 1e6;
            startCore_ = onCoreMs();
            open_ = true;
        });
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, &guard_, [this] { end(); });
    }
    // Counts the caller's own work, done outside the loop, as a turn.
    template <class Work>
    void run(const Work& work)
    {
        end();
        startWall_ = double(clock_.nsecsElapsed()) / 1e6;
        startCore_ = onCoreMs();
        open_ = true;
        work();
        end();
    }
    double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
    double lastBusyEnd = 0, longestWall = 0, longestCore = 0, core = 0;

private:
    void end()
    {
        if (!open_) return;
        open_ = false;
        const double wall = now() - startWall_;
        const double running = onCoreMs() - startCore_;
        longestWall = std::max(longestWall, wall);
        longestCore = std::max(longestCore, running);
        core += running;
        if (running > 2) lastBusyEnd = now();
    }
    QElapsedTimer clock_;
    QObject guard_;
    double startWall_ = 0, startCore_ = 0;
    bool open_ = false;
};

// Runs the loop until `done` holds and a second has passed without a turn that did work.
template <class Done>
void settle(Turns& turns, const Done& done)
{
    while (!done() || turns.now() - std::max(turns.lastBusyEnd, 0.0) < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void report(benchmark::State& state, const Turns& turns, double from, std::size_t blocks)
{
    state.counters["blocks"] = double(blocks);
    state.counters["ready_ms"] = turns.lastBusyEnd - from;
    state.counters["main_ms"] = turns.core;
    state.counters["longest_ms"] = turns.longestWall;
    state.counters["longest_core_ms"] = turns.longestCore;
}

struct Case {
    double rounds;
    int paragraphs;
    qsizetype delta;
    int pauseMs;
    // Paragraphs of one run of prose, a single block, instead of the blocks above.
    int prose = 0;
    // That many runs of `prose` paragraphs, each its own block (a divider between them).
    int proseBlocks = 1;
    // When set, the size in KB the blocks (or the prose) are repeated to instead.
    int kb = 0;
    // When set, prose holding a list of that many items, then a table of that many rows: each one
    // piece of its prose block, drawn whole.
    int listItems = 0;

    QString text() const
    {
        if (listItems) {
            QString text = QStringLiteral("A long list follows.\n\n");
            for (int i = 0; i < listItems; ++i)
                text += QStringLiteral("- Item %1 of the setlist: drive at six, a delay of 380 ms\n").arg(i);
            text += QStringLiteral("\nAnd a table.\n\n| Song | Tone |\n|---|---|\n");
            for (int i = 0; i < listItems; ++i) text += QStringLiteral("| Song %1 | Verse tone %1 |\n").arg(i);
            return text;
        }
        if (kb && prose) return everykind::prose(int(qint64(kb) * 1024 * prose / everykind::prose(prose).toUtf8().size()));
        if (kb) return everykind::answer(double(kb) * 1024 / double(everykind::answer(1).toUtf8().size()));
        if (proseBlocks > 1) {
            QString text;
            for (int block = 0; block < proseBlocks; ++block) text += everykind::prose(prose) + QStringLiteral("::divider\n::\n\n");
            return text;
        }
        return prose ? everykind::prose(prose) : everykind::answer(rounds, paragraphs);
    }
};
constexpr qsizetype atOnce = 64 * 1024;
constexpr qsizetype streamedDelta = 8 * 1024;
const Case cases[] = {
    {3.8, 0, atOnce, 0},   {7.6, 0, atOnce, 0},      {12, 0, atOnce, 0},
    {12, 3000, atOnce, 0}, {0, 5000, atOnce, 0},     {12, 3000, streamedDelta, 97},
    {0, 0, atOnce, 0, 5000}, {0, 0, streamedDelta, 97, 5000},
    // 8-11: blocks streamed, 137 KB to 1.1 MB; 12-15: one run of prose the same.
    {0, 0, streamedDelta, 97, 0, 1, 137}, {0, 0, streamedDelta, 97, 0, 1, 274},
    {0, 0, streamedDelta, 97, 0, 1, 548}, {0, 0, streamedDelta, 97, 0, 1, 1126},
    {0, 0, streamedDelta, 97, 100, 1, 137}, {0, 0, streamedDelta, 97, 100, 1, 274},
    {0, 0, streamedDelta, 97, 100, 1, 548}, {0, 0, streamedDelta, 97, 100, 1, 1126},
    // 16-17: K long prose blocks; 18-19: one prose block of 1,000 and 16,000 paragraphs (5,000: 6).
    {0, 0, atOnce, 0, 300, 16}, {0, 0, atOnce, 0, 150, 32},
    {0, 0, atOnce, 0, 1000}, {0, 0, atOnce, 0, 16000},
    // 20-23: blocks given at once, 137 KB to 1.1 MB.
    {0, 0, atOnce, 0, 0, 1, 137}, {0, 0, atOnce, 0, 0, 1, 274},
    {0, 0, atOnce, 0, 0, 1, 548}, {0, 0, atOnce, 0, 0, 1, 1126},
    // 24: a list of 3,000 items and a table of 3,000 rows in prose, given at once.
    {0, 0, atOnce, 0, 0, 1, 0, 3000},
};

// The parser the reply is given, which says how long the last text it was handed is.
class CountingParser final : public VornDocKit::VornDocParsing {
public:
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) override
    {
        auto blocks = inner.parseVornDoc(source);
        lastLength = source.size();
        return blocks;
    }
    std::atomic<qsizetype> lastLength{-1};
    VornDocKit::DefaultVornDocParser inner;
};

void LongAnswerInTheChat(benchmark::State& state)
{
    OxbaneBench::app();
    const Case& shape = cases[state.range(0)];
    const QString text = shape.text();
    auto parser = std::make_shared<CountingParser>();
    VornChatParts parts = VornChatParts::standard();
    parts.parser = [parser] { return parser; };
    const VornChatParts previous = VornChatParts::install(parts);
    QTemporaryDir folder;
    Platform::Settings::SettingsStore settings(folder.filePath("chats.ini"), QSettings::IniFormat);
    for (auto _ : state) {
        parser->lastLength = -1;
        OxbaneBench::StreamingChat open(settings, QStringLiteral("Show me every block you can draw"));
        const auto& chat = open.chat;
        const VornChatEntry& answer = open.answer;
        VornChatView& view = open.view;

        QString streamed;
        chat->followStream(answer.id, streamed);
        Turns turns;
        const double start = turns.now();
        for (qsizetype at = 0; at < text.size(); at += shape.delta) {
            turns.run([&] {
                streamed += QStringView(text).mid(at, shape.delta);
                chat->noteStreamed();
            });
            QElapsedTimer pause;
            pause.start();
            do QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            while (pause.elapsed() < shape.pauseMs);
        }
        // The stream ends as the store ends a turn: the answer is no longer the one streaming, and its
        // row takes its finished form (copy buttons, no caret).
        turns.run([&] {
            chat->stopFollowing();
            chat->setTurning(false);
            chat->setStreamingEntryID(std::nullopt);
        });
        auto* row = view.findChild<VornChatAnswerRow*>();
        settle(turns, [&] {
            return parser->lastLength == text.size() && row && row->reply()->showsBlocks()
                   && !row->reply()->viewModel().isParsing();
        });
        report(state, turns, start, row->reply()->viewModel().blocks().size());
        state.counters["kb"] = double(text.toUtf8().size()) / 1024;
    }
    VornChatParts::install(previous);
}
BENCHMARK(LongAnswerInTheChat)->DenseRange(0, 24)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void LongAnswerInThePageRenderer(benchmark::State& state)
{
    OxbaneBench::app();
    VornDocKit::registerKitBlockViews();
    const Case& shape = cases[state.range(0)];
    const QString text = shape.text();
    const auto blocks = VornDocKit::DefaultVornDocParser().parseVornDoc(text);
    for (auto _ : state) {
        QWidget window;
        themed(&window);
        auto* renderer = new VornDocKit::VornDocRenderer(&window);
        renderer->resize(760, 900);
        window.resize(760, 900);
        window.show();
        QCoreApplication::processEvents();
        Turns turns;
        const double start = turns.now();
        turns.run([&] { renderer->show(blocks); });
        settle(turns, [&] { return renderer->drawnCount() == renderer->blockCount(); });
        report(state, turns, start, blocks.size());
        state.counters["kb"] = double(text.toUtf8().size()) / 1024;
    }
}
BENCHMARK(LongAnswerInThePageRenderer)->DenseRange(0, 4)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
