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
// 3. Leaving: the same 1.1 MB answer drawn whole on the assistant's screen, then left as a user leaves it
//    (0 to the chat list, 1 to another chat, 2 to a new chat, 3 Stop while it streams, 4 to the chat list
//    and Delete Chat at once while it streams); counted from the click to the last turn that did work.
// 4. Appearance: the answer of case N drawn whole on the assistant's screen, then the appearance switched
//    to dark and back to light; counted from each switch to the last turn that did work, the longest of
//    the two, and switch_core_ms the switch's own turn (the scheme's change told to every view).
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "bench/OxbaneStudioViews/StreamingChat.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/VornAnswerLimits.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/tests/EveryKindAnswer.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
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

// Answers every ask with `text` in 64 KB deltas at once, then keeps the stream open, an empty delta every
// 100 ms, until the turn lets go of it: an answer still streaming with all of it shown.
class HeldAnswerSource final : public MemoryVornAgentSource {
public:
    explicit HeldAnswerSource(QString text) : text_(std::move(text)) {}
    VornAgentEvents run(VornAgentRequestBody) const override
    {
        auto [stream, feed] = VornAgentEvents::make();
        for (qsizetype at = 0; at < text_.size(); at += atOnce)
            feed.yield(VornAgentStreamEvent::frame(VornAgentWireFrame::Delta{text_.mid(at, atOnce)}));
        auto* beat = new QTimer;
        QObject::connect(beat, &QTimer::timeout, beat, [feed] { feed.yield(VornAgentStreamEvent::frame(VornAgentWireFrame::Delta{QString()})); });
        feed.onTermination([beat] { QMetaObject::invokeMethod(beat, &QObject::deleteLater, Qt::QueuedConnection); });
        beat->start(100);
        return stream;
    }

private:
    QString text_;
};

VornChatEntry entry(VornChatEntry::Kind kind, QString text)
{
    VornChatEntry made;
    made.kind = kind;
    made.text = std::move(text);
    return made;
}

QAbstractButton* named(QWidget* root, const char* name)
{
    return root ? root->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

// The head's sheet opened and `button` in it clicked, as the user does.
void clickInTheSheet(ZorloView& screen, const char* button)
{
    screen.headButton()->click();
    QAbstractButton* chosen = named(screen.headButton()->sheet(), button);
    if (!chosen) throw std::runtime_error("the head's sheet shows no such button");
    chosen->click();
}

// What the assistant's screen is made with, in a scratch folder.
struct ScreenParts {
    static AppModel::Launch launch()
    {
        AppModel::Launch launch;
        launch.clock = std::make_shared<ManualClock>();
        launch.tickTimer = false;
        launch.monitors = false;
        return launch;
    }
    QTemporaryDir folder;
    AppModel model{launch()};
    std::filesystem::path root = folder.path().toStdString();
    EffectsRack rack{EffectsRack::Options{root / "effects.json", root / "Pedals", nullptr, false, {}}, nullptr};
    Platform::Settings::SettingsStore settings{folder.filePath("chats.ini"), QSettings::IniFormat};
    // A turn takes 1 MiB of answer by default: the streamed 1.1 MB answer would end cut, before the
    // whole of it is drawn, and with the turn already over there would be nothing to stop.
    bool answersUpTo4MiB = (settings.setValue(VornAnswerLimits::textKey, qint64(4) << 20), true);
    Platform::Settings::SettingsStore connectionSettings{folder.filePath("connection.ini"), QSettings::IniFormat};
    ZorloConnection connection{connectionSettings, std::make_shared<MemoryKeychain>()};
    VornChatStore store{std::make_shared<MemoryVornAgentSource>(), &settings, {}, false};
};

// Runs the loop until the screen's answer, `text`, is parsed and drawn whole; its renderer.
VornDocKit::VornDocInlineRenderer* drawnWhole(ZorloView& screen, const CountingParser& parser, const QString& text)
{
    Turns shown;
    VornDocKit::VornDocInlineRenderer* renderer = nullptr;
    settle(shown, [&] {
        auto* row = screen.chatView() ? screen.chatView()->findChild<VornChatAnswerRow*>() : nullptr;
        if (!row || !row->reply()->showsBlocks() || row->reply()->viewModel().isParsing() || parser.lastLength != text.size())
            return false;
        renderer = row->reply()->renderer();
        return renderer->drawnCount() == renderer->blockCount();
    });
    return renderer;
}

void LongAnswerLeaving(benchmark::State& state)
{
    OxbaneBench::app();
    enum Way { toTheList, toAnotherChat, toANewChat, stop, deleteWhileStreaming };
    const auto way = Way(state.range(0));
    const bool streaming = way == stop || way == deleteWhileStreaming;
    const QString text = cases[23].text();
    auto parser = std::make_shared<CountingParser>();
    VornChatParts parts = VornChatParts::standard();
    parts.parser = [parser] { return parser; };
    const VornChatParts previous = VornChatParts::install(parts);
    for (auto _ : state) {
        ScreenParts parts;
        VornChatStore& store = parts.store;
        // Another chat to go to, then the long one, current.
        const auto other = store.startChat();
        other->setTranscript({entry(VornChatEntry::Kind::user, QStringLiteral("Hello")),
                              entry(VornChatEntry::Kind::assistant, QStringLiteral("Hello, what shall we play?"))});
        const auto chat = store.startChat();
        if (!streaming)
            chat->setTranscript({entry(VornChatEntry::Kind::user, QStringLiteral("Show me every block you can draw")),
                                 entry(VornChatEntry::Kind::assistant, text)});
        ZorloView screen(parts.model, parts.rack, store, parts.connection);
        themed(&screen);
        screen.resize(760, 900);
        screen.show();
        QCoreApplication::processEvents();
        if (streaming) {
            store.source = std::make_shared<HeldAnswerSource>(text);
            chat->setDraft(QStringLiteral("Show me every block you can draw"));
            if (!store.send(chat)) throw std::runtime_error("the ask was not sent");
        }
        VornDocKit::VornDocInlineRenderer* renderer = drawnWhole(screen, *parser, text);
        QPointer<QWidget> first = renderer->blockView(0);
        QPointer<QWidget> last = renderer->blockView(renderer->blockCount() - 1);
        const int blocks = renderer->blockCount();

        Turns turns;
        const double start = turns.now();
        // From the loop, as the click's events come: what is deleted later goes in a later turn.
        QTimer::singleShot(0, &screen, [&] {
            switch (way) {
            case toTheList:
            case deleteWhileStreaming: clickInTheSheet(screen, "studio.zorlo.chats"); break;
            case toANewChat: clickInTheSheet(screen, "studio.zorlo.newChat"); break;
            case toAnotherChat: store.makeCurrent(other); break;
            case stop: named(&screen, "panel.vorny.stop")->click(); break;
            }
            // The list's Delete Chat comes in the turn after the list shows.
            if (way == deleteWhileStreaming) QTimer::singleShot(0, &screen, [&] { store.remove(chat); });
        });
        if (way == stop)
            settle(turns, [&] {
                auto* row = screen.chatView()->findChild<VornChatAnswerRow*>();
                return !chat->isTurning() && row && !row->isStreaming() && row->reply()->showsBlocks()
                       && !row->reply()->viewModel().isParsing()
                       && row->reply()->renderer()->drawnCount() == row->reply()->renderer()->blockCount();
            });
        else
            settle(turns, [&] { return first.isNull() && last.isNull(); });
        report(state, turns, start, std::size_t(blocks));
        state.counters["kb"] = double(text.toUtf8().size()) / 1024;
    }
    VornChatParts::install(previous);
}
BENCHMARK(LongAnswerLeaving)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void LongAnswerAppearance(benchmark::State& state)
{
    OxbaneBench::app();
    using Platform::ViewKit::ColorScheme;
    using Platform::ViewKit::Scheme;
    const QString text = cases[state.range(0)].text();
    auto parser = std::make_shared<CountingParser>();
    VornChatParts parts = VornChatParts::standard();
    parts.parser = [parser] { return parser; };
    const VornChatParts previous = VornChatParts::install(parts);
    const auto forcedBefore = ColorScheme::shared().forced();
    for (auto _ : state) {
        ColorScheme::shared().force(Scheme::light);
        ScreenParts screenParts;
        const auto chat = screenParts.store.startChat();
        chat->setTranscript({entry(VornChatEntry::Kind::user, QStringLiteral("Show me every block you can draw")),
                             entry(VornChatEntry::Kind::assistant, text)});
        ZorloView screen(screenParts.model, screenParts.rack, screenParts.store, screenParts.connection);
        themed(&screen);
        screen.resize(760, 900);
        screen.show();
        QCoreApplication::processEvents();
        VornDocKit::VornDocInlineRenderer* renderer = drawnWhole(screen, *parser, text);
        double longestWall = 0, longestCore = 0, ready = 0, core = 0, switchMs = 0;
        for (const Scheme scheme : {Scheme::dark, Scheme::light}) {
            Turns turns;
            const double start = turns.now();
            // From the loop, as the menu's click comes.
            QTimer::singleShot(0, &screen, [scheme, &switchMs] {
                const double at = onCoreMs();
                ColorScheme::shared().force(scheme);
                switchMs = std::max(switchMs, onCoreMs() - at);
            });
            settle(turns, [&] { return ColorScheme::shared().effective() == scheme; });
            longestWall = std::max(longestWall, turns.longestWall);
            longestCore = std::max(longestCore, turns.longestCore);
            ready = std::max(ready, turns.lastBusyEnd - start);
            core = std::max(core, turns.core);
        }
        state.counters["blocks"] = double(renderer->blockCount());
        state.counters["ready_ms"] = ready;
        state.counters["main_ms"] = core;
        state.counters["longest_ms"] = longestWall;
        state.counters["longest_core_ms"] = longestCore;
        state.counters["switch_core_ms"] = switchMs;
        state.counters["kb"] = double(text.toUtf8().size()) / 1024;
    }
    ColorScheme::shared().force(forcedBefore);
    VornChatParts::install(previous);
}
BENCHMARK(LongAnswerAppearance)->Arg(22)->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
