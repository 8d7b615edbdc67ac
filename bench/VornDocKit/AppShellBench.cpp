// The app shell's drawer and the command palette's search, each against the stock Qt way, in the same run.
//
// Drawer: a Mac band 1400 points wide whose main column holds 300 blocks, its resizable drawer dragged
// by its edge in 100 steps (each step laid out and painted), against a QSplitter of a 300-label column
// and a 360-point pane moved alike. Goal: at most 1.5× the splitter. Counter: steps_ms.
//
// Palette: the open sheet of 2,000 commands narrowed one keystroke at a time ("o", "op", … "open s")
// and painted, against a QListView over a QSortFilterProxyModel with a case-insensitive substring
// filter on the same labels. Goal: at most 1.0× the proxy. Counter: keystrokes_ms.
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/AppShell/AppShellBlockView.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPalette.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStringListModel>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

// Two pairs of benchmarks put a kit view and its stock Qt counterpart through the same steps,
// sharing the sizes, the typed texts, the command labels and settleWindow so that both sides face
// like work. Every iteration builds a new window, shows and settles it, and only then starts the
// timer, which covers the drag steps or keystrokes. Those milliseconds are summed and divided by
// the iterations into a counter. The counters are the figures to compare, because the library's
// own time also includes building the window.
constexpr int shellBlockCount = 300;
constexpr int dragSteps = 100;
constexpr int paletteCommandCount = 2000;
const QSize shellWindow(1400, 800);

// Brings a window fully up to date within the timed span. The layout goes first so that the paint
// sees the new geometry; repaint paints at once, where update would leave it to a later event and
// could merge several steps into one paint; the event loop then delivers what was posted
// meanwhile. A window without a layout, such as the shell's, skips the first step.
void settleWindow(QWidget& window)
{
    if (window.layout()) window.layout()->activate();
    window.repaint();
    QCoreApplication::processEvents();
}

// The fences lose a colon per level, four for the shell, three for the panel and two for the
// callout, so each closing line pairs with its own opener. The blank line after every sentence
// keeps the paragraphs apart as separate blocks.
QString shellMarkup()
{
    QString text = QStringLiteral("::::app-shell[layout=sidebar-main-panel]\n");
    for (int i = 0; i < shellBlockCount; ++i) text += QStringLiteral("Paragraph %1 of the main column, a line of plain prose.\n\n").arg(i);
    text += QStringLiteral(":::panel[resizable]\n::callout\nThe drawer.\n::\n:::\n::::\n");
    return text;
}

void BM_ShellDrawerDrag(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    // Static, so the registry outlives the views that are handed it.
    static BlockRegistry registry(&BlockRegistry::shared());
    registerKitBlockViews(registry);
    const auto blocks = DefaultVornDocParser().parseVornDoc(shellMarkup());
    // The pointer leads into the first parsed block, so blocks must stay alive and unchanged
    // through the loop. An empty result is caught before front(), and a first block of another
    // type gives null too.
    const auto* shell = blocks.empty() ? nullptr : blocks.front().get_if<VorndocRender::block::AppShell>();
    if (!shell) {
        state.SkipWithError("the shell did not parse");
        return;
    }
    double stepsMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(shellWindow);
        VornDocEnvironment environment;
        environment.host.macSpecShell = true;
        VornDocEnvironment::set(&window, environment);
        // The window is the parent and deletes the view at the end of the iteration. It has no
        // layout, so the view's geometry is set by hand.
        auto* view = new AppShellBlockView(*shell, environment, registry, &window);
        view->setGeometry(QRect(QPoint(), shellWindow));
        window.show();
        settleWindow(window);
        QElapsedTimer timer;
        timer.start();
        for (int step = 1; step <= dragSteps; ++step) {
            // The argument is the running distance, -1 to -100, not one point each time.
            view->dragDrawerEdge(-step);
            settleWindow(window);
        }
        // The timer is read after the release, so ending the drag counts towards the steps.
        view->endDrawerDrag();
        stepsMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["steps_ms"] = stepsMs / double(state.iterations());
}

void BM_StockSplitterDrag(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    double stepsMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(shellWindow);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* splitter = new QSplitter(&window);
        auto* scroll = new QScrollArea;
        // The column follows the viewport's width, so each step wraps and lays out the 300 labels
        // again; without this it would keep its own size and the drag would cost far less.
        scroll->setWidgetResizable(true);
        auto* column = new QWidget;
        auto* stack = new QVBoxLayout(column);
        for (int i = 0; i < shellBlockCount; ++i) {
            auto* label = new QLabel(QStringLiteral("Paragraph %1 of the main column, a line of plain prose.").arg(i));
            label->setWordWrap(true);
            stack->addWidget(label);
        }
        scroll->setWidget(column);
        splitter->addWidget(scroll);
        auto* pane = new QLabel(QStringLiteral("The drawer."));
        splitter->addWidget(pane);
        splitter->setSizes({shellWindow.width() - 360, 360});
        outer->addWidget(splitter);
        window.show();
        settleWindow(window);
        // The real width is read back after settling, since the splitter fits the requested 1040
        // and 360 around its handle. Each step moves one point across and keeps the sum at 1400:
        // from a start of 1037, step 10 asks for 1027 and 373.
        const int start = splitter->sizes().front();
        QElapsedTimer timer;
        timer.start();
        for (int step = 1; step <= dragSteps; ++step) {
            splitter->setSizes({start - step, shellWindow.width() - start + step});
            settleWindow(window);
        }
        stepsMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["steps_ms"] = stepsMs / double(state.iterations());
}

// Each text extends the one before, so the matches can only shrink. As a substring regardless of
// case, the last fits just the "Open settings" and "Open sheet" labels, 63 of the 2,000.
const QStringList& keystrokes()
{
    static const QStringList typed{"o", "op", "ope", "open", "open ", "open s"};
    return typed;
}

// The verb changes with every index and the noun with every eighth, so a pair returns after 64 and
// the number keeps labels distinct. Index 27 gives verb 3 and noun 3: "Share sheet 27".
QString commandLabel(int i)
{
    static const char* verbs[] = {"Open", "Close", "Rename", "Share", "Export", "Archive", "Duplicate", "Move"};
    static const char* things[] = {"settings", "document", "folder", "sheet", "board", "thread", "model", "project"};
    return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(verbs[i % 8]), QString::fromLatin1(things[(i / 8) % 8])).arg(i);
}

void BM_PaletteSearch(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    QList<VornCommandItem> items;
    // Every third command has no group and the rest fall into seven: item 9 has none, item 10 is
    // in "Group 3".
    for (int i = 0; i < paletteCommandCount; ++i)
        items.push_back({QString::number(i), commandLabel(i), QStringLiteral("Runs the command"), QStringLiteral("invoke · c%1").arg(i),
                         std::nullopt, i % 3 ? std::optional(QStringLiteral("Group %1").arg(i % 7)) : std::nullopt});
    double keysMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(600, 500);
        auto* palette = new VornCommandPalette({items, std::nullopt, {}, VornCommandPaletteStyle::Presentation::sheet, [](const VornCommandItem&) {}},
                                               &window);
        window.show();
        palette->present();
        // The sheet is what gets settled here, not the window, and it is asked for after
        // present(). Opening it stays outside the timer.
        settleWindow(*palette->sheet());
        QElapsedTimer timer;
        timer.start();
        for (const QString& typed : keystrokes()) {
            palette->setTyped(typed);
            settleWindow(*palette->sheet());
        }
        keysMs += timer.nsecsElapsed() / 1e6;
        // Dismissed after the timer is read and while the window still exists.
        palette->dismiss();
    }
    state.counters["keystrokes_ms"] = keysMs / double(state.iterations());
}

void BM_StockProxySearch(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    QStringList labels;
    for (int i = 0; i < paletteCommandCount; ++i) labels << commandLabel(i);
    double keysMs = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(600, 500);
        auto* column = new QVBoxLayout(&window);
        // The model and proxy are locals declared after the window, so they are destroyed before
        // it and the list it owns.
        QStringListModel model(labels);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        auto* list = new QListView(&window);
        list->setModel(&proxy);
        column->addWidget(list);
        window.show();
        settleWindow(window);
        QElapsedTimer timer;
        timer.start();
        for (const QString& typed : keystrokes()) {
            // Takes the typed text literally, not as a pattern, and filters the rows again before
            // the window is settled.
            proxy.setFilterFixedString(typed);
            settleWindow(window);
        }
        keysMs += timer.nsecsElapsed() / 1e6;
        // Detaches the list while the proxy is still alive, ahead of that order of destruction.
        list->setModel(nullptr);
    }
    state.counters["keystrokes_ms"] = keysMs / double(state.iterations());
}

} // namespace

// A fixed three iterations, so the library does not rerun these slow window benchmarks to find a
// count of its own.
BENCHMARK(BM_ShellDrawerDrag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockSplitterDrag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaletteSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StockProxySearch)->Unit(benchmark::kMillisecond)->Iterations(3);
