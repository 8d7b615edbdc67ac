// 200 `::tabs` blocks of 5 panels against 200 QTabWidgets holding the same panels as QLabels, in the
// same run, at 800 points: the first render (build, lay out, paint every block) and one switch in each
// (to the third tab, painted). Goal: each at most 1.5× the stock time. The parse is done before timing.
// Counters: first_ms and switch_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Tabs/TabsBlockView.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

// Both benchmarks hand one timing template two callables, one that fills a column with widgets and
// one that switches them, so only those two steps differ between the sides. Each iteration starts
// from a new window, and the settle helper ends both timed spans so that layout and painting fall
// inside them.
constexpr int tabsBlockCount = 200;
constexpr int tabsColumnWidth = 800;

// Writes all blocks into one text, parses it once and copies the panels out, so the lists outlive
// the parsed blocks. Blocks of another kind are dropped, so the result can be shorter than
// tabsBlockCount.
std::vector<std::vector<VorndocRender::NativeTabPanel>> parsedTabs()
{
    QString text;
    for (int i = 0; i < tabsBlockCount; ++i)
        text += QStringLiteral("::tabs\n## Overview\nThe **overview** of section %1.\n## API\n`Request` / `Response` types.\n"
                               "## Changelog\nRecent changes.\n## Install\nRun the installer, then sign in.\n"
                               "## FAQ\nQuestions people ask.\n::\n")
                    .arg(i);
    std::vector<std::vector<VorndocRender::NativeTabPanel>> blocks;
    for (const auto& block : DefaultVornDocParser().parseVornDoc(text))
        if (const auto* tabs = block.get_if<VorndocRender::block::Tabs>()) blocks.push_back(tabs->tabs);
    return blocks;
}

// Needs a layout already installed on the window. Geometry comes first, since repaint() paints at
// once with whatever geometry it finds; processEvents() then handles what was posted meanwhile.
void settleTabs(QWidget& window)
{
    window.layout()->activate();
    window.adjustSize();
    window.repaint();
    QCoreApplication::processEvents();
}

template <class Build, class Switch>
void timeTabs(benchmark::State& state, Build build, Switch switchAll)
{
    OxbaneBench::kitApplication();
    double firstMs = 0, switchMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.setFixedWidth(tabsColumnWidth);
        // Shown before the timer starts, which keeps the empty window's creation out of first_ms;
        // repaint() does nothing on a hidden widget.
        window.show();
        QElapsedTimer timer;
        timer.start();
        // The layout hands its widgets to the window, which deletes them at the end of the
        // iteration, after the last timer reading.
        auto* column = new QVBoxLayout(&window);
        column->setSpacing(0);
        build(*column);
        settleTabs(window);
        firstMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        switchAll(window);
        settleTabs(window);
        switchMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["first_ms"] = firstMs / double(state.iterations());
    state.counters["switch_ms"] = switchMs / double(state.iterations());
}

void BM_TabsBlocks(benchmark::State& state)
{
    const auto blocks = parsedTabs();
    // SkipWithError does not leave the function, but it makes the loop in timeTabs run zero times.
    if (blocks.size() != size_t(tabsBlockCount)) state.SkipWithError("the tabs did not parse");
    // Indexes count from zero, so 2 selects "Changelog", after "Overview" and "API".
    timeTabs(
        state, [&](QVBoxLayout& column) { for (const auto& panels : blocks) column.addWidget(new TabsBlockView(panels)); },
        [](QWidget& window) { for (auto* tabs : window.findChildren<TabsBlockView*>()) tabs->select(2); });
}

void BM_StockTabWidgets(benchmark::State& state)
{
    const auto blocks = parsedTabs();
    timeTabs(
        state,
        [&](QVBoxLayout& column) {
            for (const auto& panels : blocks) {
                // Created without a parent; addWidget below gives it to the window.
                auto* tabs = new QTabWidget;
                for (const auto& panel : panels) {
                    auto* body = new QLabel(panel.content);
                    body->setWordWrap(true);
                    tabs->addTab(body, panel.label);
                }
                column.addWidget(tabs);
            }
        },
        [](QWidget& window) { for (auto* tabs : window.findChildren<QTabWidget*>()) tabs->setCurrentIndex(2); });
}

} // namespace

BENCHMARK(BM_TabsBlocks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockTabWidgets)->Unit(benchmark::kMillisecond)->Iterations(3);
