// A long document closing, as a host closes it and keeps its window: the window answers all along, and
// the renderer's destructor does the same small work however long the document. Both are measured as the
// main thread's own time on a core (what the kernel counts for it), which a loaded machine does not
// lengthen the way it lengthens the wall clock.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <functional>
#include <memory>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The calling thread's own time on a core, in milliseconds.
double onCoreMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A window with a host in it, the host holding a renderer that shows `blocks`, drawn in full.
struct OpenDocument {
    bool app = (kitTestApp(), true);
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* host = new QWidget(window.get());
    VornDocRenderer* renderer;

    OpenDocument(const BlockRegistry& registry, const std::vector<NativeBlock>& blocks)
        : renderer(new VornDocRenderer(host, {}, registry))
    {
        (new QVBoxLayout(window.get()))->addWidget(host);
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(renderer);
        window->resize(720, 900);
        window->show();
        renderer->show(blocks);
        EXPECT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == renderer->blockCount(); }, 300'000));
        renderer->content()->layout()->activate();
        QCoreApplication::processEvents();
    }

    // Runs the loop until `gone` is, as the window would.
    template <class Gone>
    bool runUntil(const Gone& gone)
    {
        QElapsedTimer waited;
        waited.start();
        while (!gone() && waited.elapsed() < 300'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return gone();
    }
};

// Some 16,000 blocks of the kinds a long answer holds, each kind its own top-level block.
std::vector<NativeBlock> longAnswer()
{
    const QStringList kinds{
        QStringLiteral("## Tracking the rhythm part"),
        QStringLiteral("Double the rhythm guitar and pan the takes hard left and right; **keep** the lead centred."),
        QStringLiteral("::callout[type=tip title=\"Tip\"]\nA capo changes the voicing, not the key of the song.\n::"),
        QStringLiteral("- Gain staging\n- Buses and sends\n  - Drum bus\n- Bounce"),
        QStringLiteral(":::details[title=\"Advanced routing\"]\nSends go post-fader unless the bus says otherwise.\n:::"),
        QStringLiteral("| Track | Peak |\n|---|---|\n| Kick | -6 dB |\n| Bass | -8 dB |"),
        QStringLiteral("::tasks\n- [x] Record the scratch guide\n- [ ] Replace the drums\n::"),
        QStringLiteral("```sh\noxbane render --song demo\n```"),
        QStringLiteral("> Leave headroom before the master."),
        QStringLiteral("::divider[label=BRIDGE]\n::"),
    };
    QString text;
    // Two of every ten run on into the block before them.
    for (int i = 0; i < 20'000; ++i) text += kinds[i % kinds.size()] + QStringLiteral("\n\n");
    return DefaultVornDocParser().parseVornDoc(text);
}

// A row that takes `ms` of its thread's own time to delete.
class CostlyToDelete final : public QWidget {
public:
    CostlyToDelete(double ms, QWidget* parent) : QWidget(parent), ms_(ms) {}
    ~CostlyToDelete() override
    {
        const double until = onCoreMs() + ms_;
        while (onCoreMs() < until) {
        }
    }

private:
    double ms_;
};

constexpr double lastRowMs = 60;

// Rows of four widgets each (dividers); a quote, the last row, takes `lastRowMs` to delete: longer
// than a slice of the teardown, so that the destructor's own turn, which starts deleting the rows from
// the last one, deletes it alone.
void registerRowsEndingCostly(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::divider, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                  auto* row = new QWidget(parent);
                                                  row->setFixedHeight(20);
                                                  for (int i = 0; i < 3; ++i) (new QWidget(row))->setGeometry(i * 30, 0, 20, 20);
                                                  return row;
                                              },
                                              {}});
    registry.add(NativeBlock::Case::quote, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                auto* row = new CostlyToDelete(lastRowMs, parent);
                                                row->setFixedHeight(20);
                                                return row;
                                            },
                                            {}});
}

} // namespace

TEST(DocumentTeardown, NoTurnOfTheLoopHoldsTheWindowLongWhileALongAnswerCloses)
{
    kitTestApp();
    BlockRegistry registry;
    registerKitBlockViews(registry);
    const std::vector<NativeBlock> blocks = longAnswer();
    ASSERT_GE(blocks.size(), 16'000u);
    // At its top, and read down to its middle.
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "read to the middle" : "at the top");
        OpenDocument document(registry, blocks);
        if (scrolled) {
            QScrollBar* bar = document.renderer->scrollArea()->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            QCoreApplication::processEvents();
        }
        QPointer<QWidget> firstRow = document.renderer->blockView(0);
        QPointer<QWidget> lastRow = document.renderer->blockView(document.renderer->blockCount() - 1);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        const double before = onCoreMs();
        delete document.renderer;
        const double destructorMs = onCoreMs() - before;
        ASSERT_TRUE(document.runUntil([&] { return firstRow.isNull() && lastRow.isNull(); })) << "the rows never went";
        const auto& longest = turns.longest();
        std::printf("closing %zu blocks: the destructor %.1f ms on a core; then %d turns, the longest %.1f ms on a core "
                    "(%.1f ms wall); the longest by the wall %.1f ms\n",
                    blocks.size(), destructorMs, turns.turns(), longest.running, longest.wall, turns.longestWall().wall);
        EXPECT_GT(turns.turns(), 1) << "the teardown went in one turn";
        EXPECT_LE(destructorMs, 50) << "the destructor held the window";
        EXPECT_LE(longest.running, 50) << "a turn " << longest.at << " ms into the teardown held the window";
        // Nothing of the document is left in the window.
        EXPECT_TRUE(document.host->findChildren<QWidget*>().isEmpty());
        EXPECT_EQ(document.window->findChildren<QWidget*>().size(), 1);
    }
}

TEST(DocumentTeardown, TheDestructorsOwnWorkDoesNotGrowWithTheDocument)
{
    kitTestApp();
    BlockRegistry registry;
    registerRowsEndingCostly(registry);
    // The destructor's turn: its own work, then a first slice of the rows, which here is the last row
    // alone (or nothing, if its own work took the slice's time); that row's cost taken out.
    const auto ownWorkMs = [&](int rows) {
        std::vector<NativeBlock> blocks(static_cast<std::size_t>(rows - 1), NativeBlock(block::Divider{}));
        blocks.emplace_back(block::Quote{});
        OpenDocument document(registry, blocks);
        QPointer<QWidget> lastRow = document.renderer->blockView(rows - 1);
        QPointer<QWidget> firstRow = document.renderer->blockView(0);
        const double before = onCoreMs();
        delete document.renderer;
        const double turnMs = onCoreMs() - before;
        const double ownMs = turnMs - (lastRow.isNull() ? lastRowMs : 0);
        EXPECT_TRUE(document.runUntil([&] { return firstRow.isNull() && lastRow.isNull(); }));
        std::printf("%d rows: the destructor's turn %.1f ms on a core, its own work %.1f ms\n", rows, turnMs, ownMs);
        return ownMs;
    };
    const double shortOne = ownWorkMs(2'000);
    const double longOne = ownWorkMs(16'000);
    // Eight times the rows (64,000 widgets against 8,000): the same work, give or take the machine.
    EXPECT_LE(longOne, 2 * shortOne + 3) << "2,000 rows: " << shortOne << " ms; 16,000 rows: " << longOne << " ms";
}

// A host deletes a long document's parent while the window stays: the rows go in slices on the
// following turns, and the layout passes Qt runs for the document's scroll view meanwhile (it posts
// them as widgets come and go) read none of the chunks of rows already gone.
TEST(DocumentTeardown, AParentDeletedWhileTheWindowStaysLeavesNoLayoutReadingTheRowsGone)
{
    kitTestApp();
    BlockRegistry registry;
    registerRowsEndingCostly(registry);
    OpenDocument document(registry, std::vector<NativeBlock>(16'000, NativeBlock(block::Divider{})));
    QPointer<QWidget> firstRow = document.renderer->blockView(0);
    QPointer<QWidget> lastRow = document.renderer->blockView(document.renderer->blockCount() - 1);
    QPointer<QScrollArea> scroll = document.renderer->scrollArea();
    // What Qt posts to the scroll view as its content changes, at every turn of the teardown.
    const auto layOut = [&] {
        if (!scroll) return;
        // Anything that changes in the content (a door placed again, a style) invalidates its layout.
        if (scroll->widget() && scroll->widget()->layout()) scroll->widget()->layout()->invalidate();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scroll, &request);
    };
    // A turn of the teardown may end between any two chunks going, the rest on the next turn: here a
    // layout pass comes after each chunk resting aside that goes.
    QWidget* rest = document.window->findChild<QWidget*>(QStringLiteral("vorndoc.renderer.rest"));
    ASSERT_TRUE(rest) << "no chunk rested aside";
    struct EachChunkGone final : QObject {
        std::function<void()> then;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildRemoved) then();
            return false;
        }
    } eachChunkGone;
    eachChunkGone.then = layOut;
    rest->installEventFilter(&eachChunkGone);
    delete document.host;
    EXPECT_TRUE(document.runUntil([&] {
        layOut();
        return firstRow.isNull() && lastRow.isNull();
    })) << "the rows never went";
    layOut();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll.isNull(); }, 60'000)) << "the scroll view stayed";
    EXPECT_EQ(document.window->findChildren<QWidget*>().size(), 0);
}
