// A 1 MB, 20,000-line `::code` listing against QPlainTextEdit holding the same text, in the same run, in a
// 480 × 800 window: build the view, paint it once, scroll to the last line and paint again. Goal: the
// listing card at most 1.0× the stock editor's time. Counters: main_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

constexpr int listingLines = 20'000;

QApplication& listingApp() { return OxbaneBench::kitApplication(); }

// 20,000 lines of about 52 characters: 1 MB.
const QString& listingSource()
{
    static const QString source = [] {
        QString text;
        text.reserve(listingLines * 53);
        for (int i = 0; i < listingLines; ++i)
            text += QStringLiteral("    let value_%1 = compute(%1, \"row\") + offset; // %2\n")
                        .arg(i, 5, 10, QChar(u'0'))
                        .arg(i % 97, 2, 10, QChar(u'0'));
        return text;
    }();
    return source;
}

void paintNow(QWidget& window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_CodeListing(benchmark::State& state)
{
    listingApp();
    const bool stock = state.range(0) == 1;
    double mainMs = 0;
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(480, 800);
        QElapsedTimer timer;
        timer.start();
        if (stock) {
            auto* editor = new QPlainTextEdit;
            editor->setReadOnly(true);
            editor->setLineWrapMode(QPlainTextEdit::NoWrap);
            editor->setPlainText(listingSource());
            layout->addWidget(editor);
            window.show();
            paintNow(window);
            editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
            paintNow(window);
        } else {
            // As a document shows it: the card in a page that scrolls.
            auto* page = new QScrollArea;
            page->setWidgetResizable(true);
            page->setWidget(new VornCode({listingSource(), QStringLiteral("rust"), QStringLiteral("src/big.rs"), {}}));
            layout->addWidget(page);
            window.show();
            paintNow(window);
            page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
            paintNow(window);
        }
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = benchmark::Counter(mainMs / static_cast<double>(state.iterations()));
    state.SetLabel(stock ? "QPlainTextEdit" : "VornCode");
}
BENCHMARK(BM_CodeListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
