// Documents at scale, in the scrolling renderer at 720 × 900 points.
// 1. FirstLayoutAtScale: 250 to 16,000 top-level blocks of one family (callouts; paragraphs and
//    dividers; mixed kinds) shown and laid out. Goal: time per block (us_per_block) flat within 1.5×
//    from 1,000 to 16,000 blocks; tearing the renderer down, its longest turn of the event loop
//    (worst_turn_ms; worst_turn_core_ms on a core) under 50 ms, the destructor's own turn (destructor_ms;
//    destructor_core_ms) among them.
// 2. RealisticMegabyte / RealisticMegabyteQt: a 1 MB document of prose, headings, lists, tables,
//    fences, callouts, code, details and tasks to its first layout, against QTextDocument::setMarkdown
//    plus the layout of the same text, in the same run. Goals: first layout at most Qt's time, the top
//    of the document first painted (first_paint_ms) within 300 ms, tearing the renderer down
//    (teardown_ms: main-thread time until the last block is gone, worst_turn_ms its longest turn of
//    the event loop) under 100 ms. MixedMegabyte: the same for a megabyte of the mixed kinds' short
//    blocks, some 15,500 of them.
// 3. LongLine: a 10 MB line with no break (prose; a callout's title; a table cell) laid out. Goals:
//    under 2 s, and the peak resident memory it adds (peak_mb) under ten times its size.
// Run the pairs alternated: --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

namespace {

using namespace VornDocKit;

constexpr int scaleWidth = 720;
constexpr int scaleHeight = 900;

QApplication& scaleApp()
{
    QApplication& app = OxbaneBench::kitApplication();
    registerKitBlockViews();
    return app;
}

const QStringList& familySamples(int family)
{
    static const QStringList callouts{
        QStringLiteral("::callout[type=warning title=\"Heads up\"]\nKeep the input gain below clipping before you arm the track.\n::"),
        QStringLiteral("::callout[type=info]\nThe click follows the song's tempo map.\n::"),
    };
    // Each paragraph its own block: prose running on into the next paragraph would be one block.
    static const QStringList prose{
        QStringLiteral("The low end sits under the kick; keep the bass below 40 Hz and compare with the reference "
                       "before the bounce. Levels move as the arrangement grows."),
        QStringLiteral("::divider\n::"),
    };
    // Prose kinds alternate with directives, so that each stands as its own top-level block.
    static const QStringList mixed{
        QStringLiteral("## Tracking the rhythm part"),
        QStringLiteral("::callout[type=tip title=\"Tip\"]\nA capo changes the voicing, not the key of the song.\n::"),
        QStringLiteral("Double the rhythm guitar and pan the takes hard left and right; **keep** the lead centred."),
        QStringLiteral(":::details[title=\"Advanced routing\"]\nSends go post-fader unless the bus says otherwise.\n:::"),
        QStringLiteral("- Gain staging\n- Buses and sends\n  - Drum bus\n- Bounce"),
        QStringLiteral("::tasks\n- [x] Record the scratch guide\n- [ ] Replace the drums\n::"),
        QStringLiteral("| Track | Peak | Loudness |\n|---|---|---|\n| Kick | -6 dB | -14 LU |\n| Bass | -8 dB | -16 LU |"),
        QStringLiteral("::divider[label=BRIDGE]\n::"),
        QStringLiteral("```sh\noxbane render --song demo --section verse\n```"),
        QStringLiteral("::code[lang=cpp]\nfor (auto& track : song.tracks()) track.arm(false);\n::"),
        QStringLiteral("> Leave headroom before the master."),
        QStringLiteral("::callout[type=warning]\nKeep the input gain below clipping.\n::"),
    };
    switch (family) {
    case 0: return callouts;
    case 1: return prose;
    default: return mixed;
    }
}

QString documentOf(const QStringList& samples, int blocks)
{
    QString text;
    for (int i = 0; i < blocks; ++i) text += samples[i % samples.size()] + QStringLiteral("\n\n");
    return text;
}

// A megabyte as a guitarist's notes read: prose with its headings, lists, tables and fences, and the
// blocks such notes hold between them, some 800 bytes a top-level block.
QString realisticMegabyte()
{
    const QString paragraph = QStringLiteral(
        "The **low end** sits under the kick; keep `sub-bass` below 40 Hz, read the [guide](/guide) and compare with "
        "the *reference* track before the bounce. Levels move as the arrangement grows, so check the master again after "
        "every overdub and leave the limiter off until the mix is done.\n\n");
    const QString section = QStringLiteral("## Session %1\n\n") + paragraph + paragraph +
        QStringLiteral(
            "- Gain staging for every track\n- Buses and sends\n  - Drum bus\n1. Bounce\n2. Listen again\n\n"
            "| Track | Peak | Loudness |\n|---|---|---|\n| Kick | -6 dB | -14 LU |\n| Bass | -8 dB | -16 LU |\n\n"
            "```sh\noxbane render --song demo --section %1\n```\n\n") +
        paragraph +
        QStringLiteral(
            "::callout[type=warning title=\"Heads up\"]\nKeep the input gain below clipping before you arm the track.\n::\n\n") +
        paragraph +
        QStringLiteral("::code[lang=cpp]\nfor (auto& track : song.tracks()) track.arm(false);\n::\n\n") + paragraph +
        QStringLiteral(":::details[title=\"Advanced routing\"]\nSends go post-fader unless the bus says otherwise.\n:::\n\n") +
        paragraph + QStringLiteral("::tasks\n- [x] Record the scratch guide\n- [ ] Replace the drums\n::\n\n") + paragraph;
    QString text;
    for (int i = 0; text.size() < (1 << 20); ++i) text += section.arg(i);
    return text;
}

// The calling thread's own time on a core, in milliseconds: what a loaded machine does not lengthen.
double onCoreMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Turns of the event loop until `done` holds, with the longest single turn by the wall clock and on
// a core.
template <class Done>
double runUntil(Done done, double* worstTurnMs, double* worstTurnCoreMs)
{
    QElapsedTimer total;
    total.start();
    while (!done()) {
        QElapsedTimer turn;
        turn.start();
        const double core = onCoreMs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        *worstTurnMs = std::max(*worstTurnMs, turn.nsecsElapsed() / 1e6);
        *worstTurnCoreMs = std::max(*worstTurnCoreMs, onCoreMs() - core);
    }
    return total.nsecsElapsed() / 1e6;
}

struct Shown {
    // The window the renderer stands in, as in the studio.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<VornDocRenderer> renderer;
    // The top of the document painted (the viewport's first screen), and every block drawn and laid out.
    double paintMs = 0;
    double layoutMs = 0;
};

// Shows `blocks` in a new renderer on screen, paints its first screen, then runs the loop until every
// block is drawn and laid out (the renderer draws a long document's rest on the following turns).
Shown showBlocks(const std::vector<VorndocRender::NativeBlock>& blocks)
{
    Shown shown;
    QElapsedTimer clock;
    clock.start();
    shown.window = std::make_unique<QWidget>();
    shown.window->resize(scaleWidth, scaleHeight);
    shown.renderer = std::make_unique<VornDocRenderer>(shown.window.get());
    shown.renderer->resize(scaleWidth, scaleHeight);
    // The view is on screen when its document arrives.
    shown.window->show();
    shown.renderer->show(blocks);
    shown.renderer->content()->layout()->activate();
    {
        QImage screen(scaleWidth, scaleHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&screen);
        shown.renderer->render(&painter);
    }
    shown.paintMs = clock.nsecsElapsed() / 1e6;
    // The rest comes on the loop's following turns.
    while (shown.renderer->drawnCount() < shown.renderer->blockCount()) QCoreApplication::processEvents();
    shown.renderer->content()->layout()->activate();
    // What the showing posted (layout requests of the blocks' own parts) is part of the layout.
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(shown.renderer->content()->height());
    shown.layoutMs = clock.nsecsElapsed() / 1e6;
    return shown;
}

struct Teardown {
    // Main-thread time until the last block is gone; the renderer's own destructor (the first turn);
    // the longest turn of the loop, the first included; the last two also on a core.
    double totalMs = 0;
    double firstTurnMs = 0;
    double worstTurnMs = 0;
    double firstTurnCoreMs = 0;
    double worstTurnCoreMs = 0;
};

// Deletes the renderer as a host closing a document does and runs the loop until the chunk of rows
// that holds its first block, which goes last, is gone, and one turn more.
Teardown tearDown(std::unique_ptr<VornDocRenderer> renderer)
{
    QPointer<QWidget> firstChunk = renderer->blockView(0)->parentWidget();
    QElapsedTimer clock;
    clock.start();
    const double core = onCoreMs();
    renderer.reset();
    Teardown teardown;
    teardown.firstTurnMs = clock.nsecsElapsed() / 1e6;
    teardown.firstTurnCoreMs = onCoreMs() - core;
    teardown.worstTurnMs = teardown.firstTurnMs;
    teardown.worstTurnCoreMs = teardown.firstTurnCoreMs;
    teardown.totalMs = teardown.firstTurnMs +
        runUntil([&] { return firstChunk.isNull(); }, &teardown.worstTurnMs, &teardown.worstTurnCoreMs);
    // And the turn after, which may tidy up what the teardown left (the allocator's free pages).
    teardown.totalMs +=
        runUntil([turns = 0]() mutable { return turns++ == 1; }, &teardown.worstTurnMs, &teardown.worstTurnCoreMs);
    return teardown;
}

void FirstLayoutAtScale(benchmark::State& state)
{
    scaleApp();
    const int family = int(state.range(0));
    const int count = int(state.range(1));
    const auto blocks = DefaultVornDocParser().parseVornDoc(documentOf(familySamples(family), count));
    double layoutMs = 0, destructorMs = 0, worstTurnMs = 0, destructorCoreMs = 0, worstTurnCoreMs = 0;
    for (auto _ : state) {
        Shown shown = showBlocks(blocks);
        layoutMs += shown.layoutMs;
        state.SetIterationTime(shown.layoutMs / 1000);
        const Teardown teardown = tearDown(std::move(shown.renderer));
        destructorMs = std::max(destructorMs, teardown.firstTurnMs);
        worstTurnMs = std::max(worstTurnMs, teardown.worstTurnMs);
        destructorCoreMs = std::max(destructorCoreMs, teardown.firstTurnCoreMs);
        worstTurnCoreMs = std::max(worstTurnCoreMs, teardown.worstTurnCoreMs);
    }
    state.counters["main_ms"] = layoutMs / double(state.iterations());
    state.counters["destructor_ms"] = destructorMs;
    state.counters["worst_turn_ms"] = worstTurnMs;
    state.counters["destructor_core_ms"] = destructorCoreMs;
    state.counters["worst_turn_core_ms"] = worstTurnCoreMs;
    state.counters["us_per_block"] = 1000 * layoutMs / double(state.iterations()) / double(blocks.size());
    state.counters["blocks"] = double(blocks.size());
}
BENCHMARK(FirstLayoutAtScale)
    ->ArgsProduct({{0, 1, 2}, {250, 800, 1000, 4000, 16000}})
    ->ArgNames({"family", "blocks"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A megabyte of the mixed family's blocks, some 15,500 short ones of every kind.
QString mixedMegabyte()
{
    QString text;
    for (int i = 0; text.size() < (1 << 20); ++i) text += familySamples(2)[i % familySamples(2).size()] + QStringLiteral("\n\n");
    return text;
}

// `text` parsed, shown, laid out and torn down.
void megabyte(benchmark::State& state, const QString& text)
{
    scaleApp();
    double parseMs = 0, layoutMs = 0, paintMs = 0, teardownMs = 0, destructorMs = 0, worstTurnMs = 0;
    std::size_t blockCount = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto blocks = DefaultVornDocParser().parseVornDoc(text);
        parseMs += clock.nsecsElapsed() / 1e6;
        blockCount = blocks.size();
        Shown shown = showBlocks(blocks);
        layoutMs += shown.layoutMs;
        paintMs += shown.paintMs;
        state.SetIterationTime(shown.layoutMs / 1000);
        const Teardown teardown = tearDown(std::move(shown.renderer));
        teardownMs += teardown.totalMs;
        destructorMs = std::max(destructorMs, teardown.firstTurnMs);
        worstTurnMs = std::max(worstTurnMs, teardown.worstTurnMs);
    }
    const double n = double(state.iterations());
    state.counters["parse_ms"] = parseMs / n;
    state.counters["main_ms"] = layoutMs / n;
    state.counters["first_paint_ms"] = paintMs / n;
    state.counters["teardown_ms"] = teardownMs / n;
    state.counters["destructor_ms"] = destructorMs;
    state.counters["worst_turn_ms"] = worstTurnMs;
    state.counters["blocks"] = double(blockCount);
}
void RealisticMegabyte(benchmark::State& state)
{
    megabyte(state, realisticMegabyte());
}
BENCHMARK(RealisticMegabyte)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void MixedMegabyte(benchmark::State& state)
{
    megabyte(state, mixedMegabyte());
}
BENCHMARK(MixedMegabyte)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void RealisticMegabyteQt(benchmark::State& state)
{
    scaleApp();
    const QString text = realisticMegabyte();
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTextDocument document;
        document.setMarkdown(text);
        document.setTextWidth(scaleWidth);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        const double ms = clock.nsecsElapsed() / 1e6;
        mainMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}
BENCHMARK(RealisticMegabyteQt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A size from /proc/self/status in megabytes: "VmHWM" the resident peak since the last reset,
// "VmRSS" the resident size now.
double statusMb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':')) return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void LongLine(benchmark::State& state)
{
    scaleApp();
    QString line;
    const QString words = QStringLiteral("the low end sits under the kick and the bass sits beside it ");
    while (line.size() < 10 * 1000 * 1000) line += words;
    const QString text = state.range(0) == 1   ? QStringLiteral("::callout[type=info title=\"%1\"]\nBody.\n::\n").arg(line)
                         : state.range(0) == 2 ? QStringLiteral("| Take | Notes |\n|---|---|\n| 1 | %1 |\n").arg(line)
                                               : line;
    const auto blocks = DefaultVornDocParser().parseVornDoc(text);
    double layoutMs = 0, peakMb = 0, drawnMb = 0;
    for (auto _ : state) {
        const double before = statusMb("VmRSS");
        resetPeakResident();
        Shown shown = showBlocks(blocks);
        layoutMs += shown.layoutMs;
        peakMb = std::max(peakMb, statusMb("VmHWM") - before);
        state.SetIterationTime(shown.layoutMs / 1000);
        // The longest text a view draws: the whole line reached the screen.
        for (QWidget* child : shown.renderer->findChildren<QWidget*>()) {
            if (auto* prose = dynamic_cast<VornDocProseText*>(child)) drawnMb = std::max(drawnMb, double(prose->plainText().size()) / 1e6);
            if (auto* table = dynamic_cast<VornDataTable*>(child); table && table->grid()->rowCount() > 1)
                drawnMb = std::max(drawnMb, double(table->grid()->cellText(1, 1).size()) / 1e6);
        }
        tearDown(std::move(shown.renderer));
    }
    state.counters["main_ms"] = layoutMs / double(state.iterations());
    state.counters["peak_mb"] = peakMb;
    state.counters["line_mb"] = double(line.size()) / 1e6;
    state.counters["drawn_mb"] = drawnMb;
}
BENCHMARK(LongLine)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"prose_title_cell"})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
