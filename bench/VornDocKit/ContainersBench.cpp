// An answer of 400 blocks held in sections, panels and a split pane, streamed in 1,000 chunks: after each
// chunk the whole text so far is parsed (off the main thread in the studio, timed apart here) and shown
// in the inline renderer, laid out and its last screenful painted, as a transcript following the stream;
// against QTextDocument::setMarkdown of the parser's Markdown fallback of the same text at each step,
// laid out and its last screenful painted, in the same run. Goal: main-thread time at most Qt's in total.
// Counters: main_ms (main-thread time per iteration), parse_ms (the parse), worst_step_ms, blocks (every
// block of the whole answer, containers and their children).
#include "bench/VornDocKit/DocumentBench.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"

#include <QLayout>

namespace {

using namespace VornDocKit;

constexpr int chunkCount = 1000;
constexpr int viewportHeight = 900;

struct Answer {
    QString markup;
    int blocks = 0;
};

// 30 sections of 8 blocks, 20 panels of 4 and a split pane of 26 in its two panes, behind one heading.
Answer containerAnswer()
{
    Answer answer;
    answer.markup = QStringLiteral("# The mix, bar by bar\n\n");
    answer.blocks = 1;
    const auto callout = [](const QString& text) { return QStringLiteral("::callout[type=note]\n") + text + QStringLiteral("\n::\n\n"); };
    const auto paragraph = [](int i) {
        return QStringLiteral("Bar %1 leaves the **low end** to the kick; the bass sits `2 dB` under it and the guitars keep "
                              "their room.\n\n")
            .arg(i);
    };
    for (int i = 0; i < 30; ++i) {
        answer.markup += QStringLiteral(":::section[bg=muted]\n");
        for (int c = 0; c < 4; ++c) answer.markup += callout(QStringLiteral("Section %1, note %2: check the reverb send.").arg(i).arg(c)) + paragraph(i * 4 + c);
        answer.markup += QStringLiteral(":::\n\n");
        answer.blocks += 9;
        if (i < 20) {
            answer.markup += QStringLiteral(":::panel[position=right]\n");
            for (int c = 0; c < 2; ++c) answer.markup += callout(QStringLiteral("Panel %1: the ride at bar %2.").arg(i).arg(c)) + paragraph(i * 2 + c);
            answer.markup += QStringLiteral(":::\n\n");
            answer.blocks += 5;
        }
    }
    answer.markup += QStringLiteral("::::split-pane[ratio=\"280:1fr\"]\n:::pane[side=left]\n");
    for (int c = 0; c < 6; ++c) answer.markup += callout(QStringLiteral("Take %1").arg(c));
    answer.markup += QStringLiteral(":::\n:::pane[side=right]\n");
    for (int c = 0; c < 20; ++c) answer.markup += callout(QStringLiteral("Comment %1 on the take.").arg(c));
    answer.markup += QStringLiteral(":::\n::::\n");
    answer.blocks += 3 + 26;
    return answer;
}

QString chunk(const QString& text, int step) { return text.left(text.size() * step / chunkCount); }

void paintLastScreenful(int height, const std::function<void(QPainter&, const QRect&)>& paint)
{
    QImage screen(OxbaneBench::documentBenchWidth, viewportHeight, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    paint(painter, QRect(0, std::max(0, height - viewportHeight), OxbaneBench::documentBenchWidth, viewportHeight));
}

void BM_StreamedContainers(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    registerKitBlockViews();
    const Answer answer = containerAnswer();
    DefaultVornDocParser parser;
    double parseMs = 0, mainMs = 0, worstMs = 0;
    for (auto _ : state) {
        QWidget transcript;
        auto* layout = new QVBoxLayout(&transcript);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* renderer = new VornDocInlineRenderer(&transcript);
        layout->addWidget(renderer);
        // Not shown, as in the other document benches: a shown window as tall as the whole answer would
        // have the platform repaint every block at each step, where a transcript repaints its screenful.
        transcript.resize(OxbaneBench::documentBenchWidth, viewportHeight);
        for (int step = 1; step <= chunkCount; ++step) {
            const QString prefix = chunk(answer.markup, step);
            QElapsedTimer clock;
            clock.start();
            const std::vector<VorndocRender::NativeBlock> blocks = parser.parseVornDoc(prefix);
            parseMs += clock.nsecsElapsed() / 1e6;
            clock.restart();
            renderer->show(blocks);
            const int height = std::max(1, layout->totalHeightForWidth(OxbaneBench::documentBenchWidth));
            transcript.resize(OxbaneBench::documentBenchWidth, height);
            layout->activate();
            QCoreApplication::processEvents();
            paintLastScreenful(height, [&](QPainter& painter, const QRect& rect) {
                transcript.render(&painter, QPoint(), QRegion(rect), QWidget::DrawChildren);
            });
            const double stepMs = clock.nsecsElapsed() / 1e6;
            mainMs += stepMs;
            worstMs = std::max(worstMs, stepMs);
        }
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["parse_ms"] = parseMs / double(state.iterations());
    state.counters["worst_step_ms"] = worstMs;
    state.counters["blocks"] = answer.blocks;
}

void BM_StreamedContainersQt(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const Answer answer = containerAnswer();
    // The fallback of every step is made before the clock runs: it stands for the parser's work.
    QStringList fallbacks;
    for (int step = 1; step <= chunkCount; ++step) fallbacks << OxbaneBench::markdownFallback(chunk(answer.markup, step));
    double mainMs = 0, worstMs = 0;
    for (auto _ : state) {
        for (const QString& text : fallbacks) {
            QElapsedTimer clock;
            clock.start();
            QTextDocument document;
            document.setMarkdown(text);
            document.setTextWidth(OxbaneBench::documentBenchWidth);
            const int height = int(document.documentLayout()->documentSize().height());
            paintLastScreenful(height, [&](QPainter& painter, const QRect& rect) {
                painter.translate(0, -rect.top());
                document.drawContents(&painter, rect);
            });
            const double stepMs = clock.nsecsElapsed() / 1e6;
            mainMs += stepMs;
            worstMs = std::max(worstMs, stepMs);
        }
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["worst_step_ms"] = worstMs;
    state.counters["blocks"] = answer.blocks;
}

} // namespace

BENCHMARK(BM_StreamedContainers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StreamedContainersQt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
