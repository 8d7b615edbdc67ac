// A document on screen, against Qt's own Markdown reader in the same run.
// 1. A 1 MB Markdown document to its first layout at 720 points: parsed through the parser bindings,
//    drawn by the scrolling renderer and laid out, against QTextDocument::setMarkdown plus the layout of
//    the same text. Goal: at most twice Qt's time.
// 2. A 200 kB answer streamed in 400 steps (one update per 0.25 s of a real stream): each step parses
//    the whole text (off the main thread in the studio, timed apart here) and shows it in the inline
//    renderer, against setMarkdown plus layout of the whole text at each step. Goals: main-thread time at
//    most Qt's, and no step holding the main thread longer than 50 ms.
// Counters: main_ms (main-thread time per iteration), parse_ms (the parse, which the studio runs off the
// main thread), worst_step_ms (the longest single main-thread step), blocks (top-level blocks drawn).
// The iteration's own time also holds tearing the renderer down, which main_ms leaves out.
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QScrollArea>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace VornDocKit;

constexpr int pageWidth = 720;
constexpr int streamSteps = 400;

QApplication& app() { return OxbaneBench::kitApplication(); }

// Prose of every segment kind the prose block reads, repeated to `bytes`.
QString markdownOf(qsizetype bytes)
{
    const QString section = QStringLiteral(
        "## Section %1\n\n"
        "The **low end** sits under the kick; keep `sub-bass` below 40 Hz, read the [guide](/guide) and\n"
        "compare with the *reference* track before the bounce. Levels move as the arrangement grows.\n\n"
        "- Gain staging for every track\n- Buses and sends\n  - Drum bus\n1. Bounce\n2. Listen again\n\n"
        "> Leave headroom before the master.\n\n"
        "| Track | Peak | Loudness |\n|---|---|---|\n| Kick | -6 dB | -14 LU |\n| Bass | -8 dB | -16 LU |\n\n"
        "```sh\noxbane render --song demo --section %1\n```\n\n"
        "A closing paragraph that wraps over a few lines at the page width, with a little more text so\n"
        "that it does, and one last sentence.\n\n---\n\n");
    QString text;
    for (int i = 0; text.size() < bytes; ++i) text += section.arg(i);
    return text.left(bytes);
}

void layOutQt(const QString& text)
{
    QTextDocument document;
    document.setMarkdown(text);
    document.setTextWidth(pageWidth);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
}

void FirstLayoutOfOneMegabyte(benchmark::State& state)
{
    app();
    const QString text = markdownOf(1 << 20);
    DefaultVornDocParser parser;
    double parseMs = 0;
    double mainMs = 0;
    std::size_t blockCount = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<VorndocRender::NativeBlock> blocks = parser.parseVornDoc(text);
        blockCount = blocks.size();
        parseMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        VornDocRenderer renderer;
        renderer.resize(pageWidth, 900);
        renderer.show(blocks);
        renderer.QWidget::show();
        renderer.content()->layout()->activate();
        benchmark::DoNotOptimize(renderer.content()->height());
        mainMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["parse_ms"] = parseMs / state.iterations();
    state.counters["main_ms"] = mainMs / state.iterations();
    state.counters["blocks"] = static_cast<double>(blockCount);
}
BENCHMARK(FirstLayoutOfOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void FirstLayoutOfOneMegabyteQt(benchmark::State& state)
{
    app();
    const QString text = markdownOf(1 << 20);
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        layOutQt(text);
        mainMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / state.iterations();
}
BENCHMARK(FirstLayoutOfOneMegabyteQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void StreamedAnswer(benchmark::State& state)
{
    app();
    const QString answer = markdownOf(200 * 1024);
    DefaultVornDocParser parser;
    double parseMs = 0;
    double mainMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        QWidget transcript;
        transcript.resize(pageWidth, 900);
        auto* renderer = new VornDocInlineRenderer(&transcript);
        renderer->resize(pageWidth, 900);
        transcript.show();
        for (int step = 1; step <= streamSteps; ++step) {
            const QString prefix = answer.left(answer.size() * step / streamSteps);
            QElapsedTimer clock;
            clock.start();
            const std::vector<VorndocRender::NativeBlock> blocks = parser.parseVornDoc(prefix);
            parseMs += clock.nsecsElapsed() / 1e6;
            clock.restart();
            renderer->show(blocks);
            renderer->layout()->activate();
            benchmark::DoNotOptimize(renderer->heightForWidth(pageWidth));
            QCoreApplication::processEvents();
            const double stepMs = clock.nsecsElapsed() / 1e6;
            mainMs += stepMs;
            worstMs = std::max(worstMs, stepMs);
        }
    }
    state.counters["parse_ms"] = parseMs / state.iterations();
    state.counters["main_ms"] = mainMs / state.iterations();
    state.counters["worst_step_ms"] = worstMs;
}
BENCHMARK(StreamedAnswer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void StreamedAnswerQt(benchmark::State& state)
{
    app();
    const QString answer = markdownOf(200 * 1024);
    double mainMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        for (int step = 1; step <= streamSteps; ++step) {
            const QString prefix = answer.left(answer.size() * step / streamSteps);
            QElapsedTimer clock;
            clock.start();
            layOutQt(prefix);
            const double stepMs = clock.nsecsElapsed() / 1e6;
            mainMs += stepMs;
            worstMs = std::max(worstMs, stepMs);
        }
    }
    state.counters["main_ms"] = mainMs / state.iterations();
    state.counters["worst_step_ms"] = worstMs;
}
BENCHMARK(StreamedAnswerQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
