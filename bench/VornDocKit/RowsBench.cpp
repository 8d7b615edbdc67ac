// 2,000 `::row` blocks against 2,000 stock rows (a QLabel title, subtitle and time and a QToolButton in a
// layout) filled alike, in the same run, at 480 points. Goal: at most 1.5× the stock time for each of
// 1. the first render: parse (timed apart), draw and lay out;
// 2. a re-render after every unread count changed: the dispatcher keeps every row widget and pushes the
//    new values; the stock rows set the new texts.
// Counters: main_ms (main-thread time per iteration), rows.
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

constexpr int rowCount = 2000;
constexpr int rowsWidth = 480;

// Registers the block views once, after the application exists. The lambda spells out its
// reference return type because a deduced one would try to copy the QApplication.
QApplication& rowsApp()
{
    static QApplication& instance = [] () -> QApplication& {
        QApplication& a = OxbaneBench::kitApplication();
        registerKitBlockViews();
        return a;
    }();
    return instance;
}

// Raising unreadBase by one changes every row's count and nothing else. Row 65 has the time 9:05
// (65 % 60, padded to two digits) and the count 1 + 65 % 7 = 3 for base 1, 4 for base 2.
QString rowsMarkup(int unreadBase)
{
    QString text;
    for (int i = 0; i < rowCount; ++i)
        text += QStringLiteral("::row[icon=doc href=/docs/%1 rtime=\"9:%2\" unread-count=%3]\nDocument %1\nEdited by Ada\n::\n")
                    .arg(i)
                    .arg(i % 60, 2, 10, QChar(u'0'))
                    .arg(unreadBase + i % 7);
    return text;
}

// Lays out at once, then handles the events this posted, so that work falls inside the caller's
// timing. The widget must already have a layout.
void flush(QWidget& widget)
{
    widget.layout()->activate();
    QCoreApplication::processEvents();
}

void BM_RowBlocks(benchmark::State& state)
{
    rowsApp();
    const bool rerender = state.range(0) == 1;
    // Both documents are parsed before the loop, so main_ms holds no parsing.
    const auto first = DefaultVornDocParser().parseVornDoc(rowsMarkup(1));
    const auto changed = DefaultVornDocParser().parseVornDoc(rowsMarkup(2));
    double mainMs = 0;
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* renderer = new VornDocInlineRenderer(&window);
        layout->addWidget(renderer);
        window.resize(rowsWidth, 800);
        QElapsedTimer timer;
        // The timer starts here for a first render; for a re-render it starts only after the first
        // document is drawn and flushed, so none of that work is counted.
        if (!rerender) timer.start();
        renderer->show(first);
        flush(window);
        if (rerender) {
            timer.start();
            renderer->show(changed);
            flush(window);
        }
        // Read before the window goes out of scope, so main_ms leaves out the teardown.
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["rows"] = rowCount;
}

// The pointers own nothing: the widgets belong to the window's tree and die with it.
struct StockRow {
    QLabel* title;
    QLabel* subtitle;
    QLabel* time;
    QToolButton* button;
};

void BM_StockRows(benchmark::State& state)
{
    rowsApp();
    const bool rerender = state.range(0) == 1;
    double mainMs = 0;
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        window.resize(rowsWidth, 800);
        // Keeps the buttons within reach for the re-render.
        std::vector<StockRow> rows;
        QElapsedTimer timer;
        if (!rerender) timer.start();
        for (int i = 0; i < rowCount; ++i) {
            auto* row = new QWidget(&window);
            auto* line = new QHBoxLayout(row);
            auto* texts = new QVBoxLayout;
            StockRow stock{new QLabel(QStringLiteral("Document %1").arg(i)), new QLabel(QStringLiteral("Edited by Ada")),
                           new QLabel(QStringLiteral("9:%1").arg(i % 60, 2, 10, QChar(u'0'))), new QToolButton};
            stock.button->setText(QString::number(1 + i % 7));
            texts->addWidget(stock.title);
            texts->addWidget(stock.subtitle);
            // The labels in texts have no parent until this call, which hands them to row.
            line->addLayout(texts, 1);
            line->addWidget(stock.time);
            line->addWidget(stock.button);
            layout->addWidget(row);
            rows.push_back(stock);
        }
        flush(window);
        if (rerender) {
            timer.start();
            // Matches rowsMarkup(2) as the first fill matches rowsMarkup(1): each count rises by
            // one, and no other text is touched.
            for (int i = 0; i < rowCount; ++i) rows[size_t(i)].button->setText(QString::number(2 + i % 7));
            flush(window);
        }
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
    state.counters["rows"] = rowCount;
}

} // namespace

// rerender:0 times the first render, rerender:1 the update.
BENCHMARK(BM_RowBlocks)->Arg(0)->Arg(1)->ArgNames({"rerender"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockRows)->Arg(0)->Arg(1)->ArgNames({"rerender"})->Unit(benchmark::kMillisecond)->Iterations(3);
