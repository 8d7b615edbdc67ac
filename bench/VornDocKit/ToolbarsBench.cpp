// 300 `::toolbar` blocks of 12 items (every kind: a labelled, a glyph, a circled, a primary and a
// destructive button, a separator, a text, a badge, a dropdown, a segmented control, a spacer and a text
// button) against 300 stock QToolBars with the same actions (a QComboBox for the dropdown, an exclusive
// button group for the segments), in the same run, at 1100 points, in the standard strip and the top
// bar. Goal: the first render (build, lay out, paint every bar) at most 1.5× the stock time. The parse
// is done before timing; the segmented item, which the toolbar grammar does not write, joins each
// parsed record. Counter: main_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Toolbar/ToolbarBlockView.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

// Each benchmark fills a fresh window with bars, flushes layout and painting, and adds the elapsed
// time to a sum that becomes a mean. The kit side builds its bars from parsed records, while the
// stock side builds them by hand from matching texts. Both obtain the application through one
// helper before they create any widget.
constexpr int toolbarCount = 300;
constexpr int barWidth = 1100;

// The static's initialiser runs once per process, so the block views are registered a single time
// however many benchmarks call this.
QApplication& toolbarsApp()
{
    static QApplication& instance = [] () -> QApplication& {
        QApplication& a = OxbaneBench::kitApplication();
        registerKitBlockViews();
        return a;
    }();
    return instance;
}

// Parses one text holding every toolbar, then adds the segmented item to each record found. The
// records are copies, so the timed loop can build from them again in each iteration.
std::vector<ToolbarBlockView::Inputs> parsedToolbars()
{
    QString text;
    // The first arg fills %1 and the second %2: bar 13 is titled "Inbox 13" and reads "4 unread",
    // since 13 % 9 is 4. The stock bars use the same formula.
    for (int i = 0; i < toolbarCount; ++i)
        text += QStringLiteral(
                    "::toolbar[title=\"Inbox %1\"]\n- button[label=\"Back\" action=/inbox icon=chevron-left]\n"
                    "- button[action=/settings icon=gear]\n- button[action=refresh icon=refresh style=circled]\n"
                    "- button[label=\"New\" action=compose icon=plus style=primary]\n"
                    "- button[action=delete icon=trash style=destructive]\n- separator\n- text[value=\"%2 unread\"]\n"
                    "- badge[value=NEW color=green]\n- dropdown[label=\"Tier\" options=\"e=Edge,s=Standard,m=Max\" action=switchTier]\n"
                    "- spacer\n- button[label=\"Share\" action=share]\n::\n")
                    .arg(i)
                    .arg(i % 9);
    const std::vector<VorndocRender::NativeBlock> blocks = DefaultVornDocParser().parseVornDoc(text);
    VorndocRender::NativeToolbarItem segmented;
    segmented.kind = QStringLiteral("segmented");
    segmented.options = QStringLiteral("list=List,board=Board");
    segmented.value = QStringLiteral("list");
    segmented.action = VorndocRender::NativeAction{{}, {}, std::nullopt, QStringLiteral("setView")};
    std::vector<ToolbarBlockView::Inputs> toolbars;
    for (const auto& block : blocks) {
        const auto* toolbar = block.get_if<VorndocRender::block::Toolbar>();
        // A block of another kind is skipped, which shortens the list; the caller compares its
        // size with toolbarCount.
        if (!toolbar) continue;
        ToolbarBlockView::Inputs inputs{toolbar->title, toolbar->titleSource, toolbar->items};
        // The text gives eleven items, with the dropdown at index 8 and the spacer at 9. Inserting
        // at 9 puts the segments between them and makes twelve.
        inputs.items.insert(inputs.items.begin() + 9, segmented);
        toolbars.push_back(std::move(inputs));
    }
    return toolbars;
}

// The window must have its layout by now. Activating and resizing come before repaint(), which
// draws immediately instead of queueing an update, so the caller's timer covers the painting.
void flushToolbars(QWidget& window)
{
    window.layout()->activate();
    window.adjustSize();
    window.repaint();
    QCoreApplication::processEvents();
}

void BM_ToolbarBlocks(benchmark::State& state)
{
    toolbarsApp();
    // The argument comes from the registration at the end: 1 picks the top bar, 0 the standard
    // strip.
    const auto look = state.range(0) == 1 ? VornDocToolbarStyle::macTopBar : VornDocToolbarStyle::standard;
    const auto toolbars = parsedToolbars();
    if (toolbars.size() != size_t(toolbarCount)) state.SkipWithError("the toolbars did not parse");
    double mainMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.setFixedWidth(barWidth);
        // Showing the window before timing leaves its creation out of main_ms and lets repaint()
        // take effect.
        window.show();
        QElapsedTimer timer;
        timer.start();
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(0);
        for (const auto& inputs : toolbars) layout->addWidget(new ToolbarBlockView(inputs, look, VornDocReadingStyle::standard));
        flushToolbars(window);
        // Nanoseconds to milliseconds: 2,500,000 adds 2.5. The window and its bars are destroyed
        // after this reading, so teardown is not in the counter.
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}

void BM_StockToolbars(benchmark::State& state)
{
    toolbarsApp();
    double mainMs = 0;
    // Looked up once, outside the loop, and shared by the five icon actions, so the theme search
    // is not timed.
    const QIcon icon = QIcon::fromTheme(QStringLiteral("go-previous"));
    for (auto _ : state) {
        QWidget window;
        window.setFixedWidth(barWidth);
        window.show();
        QElapsedTimer timer;
        timer.start();
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(0);
        for (int i = 0; i < toolbarCount; ++i) {
            auto* bar = new QToolBar;
            bar->addWidget(new QLabel(QStringLiteral("Inbox %1").arg(i)));
            bar->addAction(icon, QStringLiteral("Back"));
            bar->addAction(icon, QStringLiteral("Settings"));
            bar->addAction(icon, QStringLiteral("Refresh"));
            bar->addAction(icon, QStringLiteral("New"));
            bar->addAction(icon, QStringLiteral("Delete"));
            bar->addSeparator();
            bar->addWidget(new QLabel(QStringLiteral("%1 unread").arg(i % 9)));
            bar->addWidget(new QLabel(QStringLiteral("NEW")));
            auto* combo = new QComboBox;
            combo->addItems({QStringLiteral("Edge"), QStringLiteral("Standard"), QStringLiteral("Max")});
            bar->addWidget(combo);
            // A button group is exclusive by default. It is parented to the bar for its lifetime
            // only; the buttons belong to the bar through addWidget.
            auto* segments = new QButtonGroup(bar);
            for (const QString& label : {QStringLiteral("List"), QStringLiteral("Board")}) {
                auto* segment = new QToolButton;
                segment->setText(label);
                segment->setCheckable(true);
                segments->addButton(segment);
                bar->addWidget(segment);
            }
            // Checks "List", matching the value "list" in the parsed records' segmented item. It
            // works because the buttons were made checkable above.
            segments->buttons().first()->setChecked(true);
            // The expanding empty widget takes the bar's spare width and pushes "Share" to the far
            // end, as the spacer item's counterpart.
            auto* spring = new QWidget;
            spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            bar->addWidget(spring);
            bar->addAction(QStringLiteral("Share"));
            layout->addWidget(bar);
        }
        flushToolbars(window);
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}

} // namespace

// Registers two runs, topbar:0 and topbar:1, each fixed at three iterations instead of a count the
// library picks. The stock benchmark takes no argument, so its one result is the baseline for
// both.
BENCHMARK(BM_ToolbarBlocks)->Arg(0)->Arg(1)->ArgNames({"topbar"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockToolbars)->Unit(benchmark::kMillisecond)->Iterations(3);
