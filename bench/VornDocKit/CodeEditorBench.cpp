// A code editor well with a 20,000-line body and its gutter, built, laid out to its whole height and
// painted tile by tile at 480 points, against a read-only QPlainTextEdit showing the same text with a
// line-number area painted beside it (the usual Qt recipe), laid out and painted over the same height,
// in the same run. Goal: at most 1.5x the text edit's time.
// Counters: main_ms (main-thread time per iteration), lines.
#include "bench/VornDocKit/DocumentBench.h"
#include "VornDocKit/Blocks/Code/VornCodeStyle.h"
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditor.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

using namespace VornDocKit;

constexpr int lineCount = 20000;

QString body()
{
    QString text;
    for (int i = 0; i < lineCount; ++i)
        text += QStringLiteral("    let take%1 = mix.bus(%2).gain(-%3.5); // ride bar %1\n").arg(i).arg(i % 16).arg(i % 12);
    return text;
}

void BM_CodeEditorWell(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const QString text = body();
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new VornCodeEditor({text, QStringLiteral("rust"), std::nullopt, true}, &window));
        const int height = std::max(1, layout->totalHeightForWidth(OxbaneBench::documentBenchWidth));
        window.resize(OxbaneBench::documentBenchWidth, height);
        layout->activate();
        OxbaneBench::paintTiles(height, [&](QPainter& painter, const QRect& tile) {
            window.render(&painter, QPoint(), QRegion(tile), QWidget::DrawChildren);
        });
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["lines"] = lineCount;
}

// The line-number area Qt's own code editor example paints beside a plain text edit.
class NumberedEdit final : public QPlainTextEdit {
public:
    explicit NumberedEdit(const QString& text)
    {
        setReadOnly(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setFont(VornCodeStyle::resolve(VornDocReadingStyle::standard, false, false, 0).font());
        setPlainText(text);
        const int digits = QString::number(blockCount()).size();
        areaWidth_ = 6 + fontMetrics().horizontalAdvance(u'9') * digits;
        setViewportMargins(areaWidth_, 0, 0, 0);
    }
    // Paints the numbers of the blocks in view, as the line-number area does on each paint.
    void paintNumbers(QPainter& painter)
    {
        QTextBlock block = firstVisibleBlock();
        int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        while (block.isValid() && top <= viewport()->height()) {
            const int bottom = top + qRound(blockBoundingRect(block).height());
            painter.drawText(0, top, areaWidth_ - 3, fontMetrics().height(), Qt::AlignRight, QString::number(block.blockNumber() + 1));
            block = block.next();
            top = bottom;
        }
    }

private:
    int areaWidth_ = 0;
};

void BM_PlainTextEditWithNumbers(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const QString text = body();
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        NumberedEdit edit(text);
        edit.resize(OxbaneBench::documentBenchWidth, OxbaneBench::documentBenchTile);
        QCoreApplication::processEvents();
        // The whole height, a screenful at a time: scroll, paint the text and the numbers.
        QScrollBar* bar = edit.verticalScrollBar();
        QImage tile(OxbaneBench::documentBenchWidth, OxbaneBench::documentBenchTile, QImage::Format_ARGB32_Premultiplied);
        for (int value = 0;; value += bar->pageStep()) {
            bar->setValue(std::min(value, bar->maximum()));
            tile.fill(Qt::white);
            QPainter painter(&tile);
            edit.render(&painter);
            edit.paintNumbers(painter);
            if (value >= bar->maximum()) break;
        }
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["lines"] = lineCount;
}

} // namespace

BENCHMARK(BM_CodeEditorWell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainTextEditWithNumbers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
