#include "GrowingAnswer.h"
#include "KitTestApp.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "VornDocKit/Blocks/Figure/VornFigure.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Blocks/InfoCard/VornInfoCard.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocChunkParking.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// Blocks of a known height: a divider is 60 points tall, a quote 40.
void registerFixedBlocks(BlockRegistry& registry)
{
    const auto fixed = [](int height) {
        return BlockViewKind{[height](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                 auto* view = new QWidget(parent);
                                 view->setFixedHeight(height);
                                 return view;
                             },
                             {}};
    };
    registry.add(NativeBlock::Case::divider, fixed(60));
    registry.add(NativeBlock::Case::quote, fixed(40));
}

std::vector<NativeBlock> dividers(int count)
{
    return std::vector<NativeBlock>(static_cast<std::size_t>(count), NativeBlock(block::Divider{}));
}

// A host that owns the active index and an editor (a line edit with commit and cancel buttons).
struct EditingHost {
    std::optional<int> active;
    QStringList commits;
    QStringList slices;

    VornDocRenderer::EditingBinding binding()
    {
        VornDocRenderer::EditingBinding editing;
        editing.activeIndex = [this] { return active; };
        editing.setActiveIndex = [this](std::optional<int> index) { active = index; };
        editing.rawSliceFor = [this](int index, const NativeBlock&) {
            slices << QString::number(index);
            return QStringLiteral("source %1").arg(index);
        };
        editing.commit = [this](int index, const NativeBlock& b, const QString& text) {
            commits << QStringLiteral("%1 %2 %3").arg(index).arg(blockKindName(b.kind()), text);
        };
        editing.editorBuilder = [](const NativeBlock&, const QString& source, VornDocRenderer::EditingBinding::Commit commit,
                                   VornDocRenderer::EditingBinding::Cancel cancel, QWidget* parent) -> QWidget* {
            auto* editor = new QWidget(parent);
            editor->setObjectName(QStringLiteral("host.editor"));
            auto* field = new QLineEdit(source, editor);
            field->setObjectName(QStringLiteral("host.editor.field"));
            auto* save = new QPushButton(QStringLiteral("Save"), editor);
            save->setObjectName(QStringLiteral("host.editor.save"));
            auto* back = new QPushButton(QStringLiteral("Cancel"), editor);
            back->setObjectName(QStringLiteral("host.editor.cancel"));
            auto* layout = new QHBoxLayout(editor);
            layout->addWidget(field);
            layout->addWidget(save);
            layout->addWidget(back);
            QObject::connect(save, &QPushButton::clicked, editor, [field, commit] { commit(field->text()); });
            QObject::connect(back, &QPushButton::clicked, editor, [cancel] { cancel(); });
            return editor;
        };
        return editing;
    }
};

// Where `view` stands in the renderer's content (the rows stand in chunks of it, which keep their
// places in it while they rest aside).
QRect inContent(const VornDocRenderer& renderer, const QWidget* view)
{
    QPoint at;
    for (const QWidget* up = view; up && up != renderer.content(); up = up->parentWidget()) {
        at += up->pos();
        if (VornDocRowChunks::isChunk(up)) break;
    }
    return {at, view->size()};
}

// The renderer's chunks of rows, those standing in its content and those resting aside in its window.
QList<QWidget*> chunksOf(const VornDocRenderer& renderer)
{
    const QString chunk = QStringLiteral("vorndoc.renderer.chunk");
    QList<QWidget*> chunks = renderer.content()->findChildren<QWidget*>(chunk, Qt::FindDirectChildrenOnly);
    for (const QWidget* rest : renderer.window()->findChildren<QWidget*>(QStringLiteral("vorndoc.renderer.rest")))
        chunks += rest->findChildren<QWidget*>(chunk, Qt::FindDirectChildrenOnly);
    return chunks;
}

// Each row stands 16 points under the one before it, across the chunks too.
void expectStacked(const VornDocRenderer& renderer)
{
    for (int i = 1; i < renderer.drawnCount(); ++i)
        ASSERT_EQ(inContent(renderer, renderer.blockView(i)).top(),
                  inContent(renderer, renderer.blockView(i - 1)).bottom() + 1 + VornDocRenderer::spacing)
            << i;
}

// The seams of a renderer whose blocks `host` edits.
VornDocRenderer::Seams editedBy(EditingHost& host)
{
    VornDocRenderer::Seams seams;
    seams.editing = host.binding();
    return seams;
}

struct Shown {
    // The application comes before the first widget.
    bool app = (kitTestApp(), true);
    QWidget window;
    VornDocRenderer* renderer;

    explicit Shown(VornDocRenderer::Seams seams, const BlockRegistry& registry, int height = 900)
    {
        renderer = new VornDocRenderer(&window, std::move(seams), registry);
        renderer->resize(600, height);
        window.resize(600, height);
        window.show();
    }
    void settle() const
    {
        renderer->content()->layout()->activate();
        QCoreApplication::processEvents();
    }
};

TEST(Renderer, BlocksAloneHaveNoPencilsHeaderOrReportsAndTakeTheInheritedAccent)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    Shown shown({}, registry);
    VornDocEnvironment surroundings;
    surroundings.vornTheme.accent = QColor(0x12, 0x34, 0x56);
    VornDocEnvironment::set(&shown.window, surroundings);
    shown.renderer->show(dividers(3));
    shown.settle();
    EXPECT_EQ(shown.renderer->blockCount(), 3);
    EXPECT_EQ(shown.renderer->pencil(0), nullptr);
    EXPECT_EQ(shown.renderer->header(), nullptr);
    EXPECT_EQ(shown.renderer->content()->palette().color(QPalette::Highlight), QColor(0x12, 0x34, 0x56));
    // The paddings: 16 at the sides, 20 above the first block; 16 between blocks; full width.
    const QRect first = inContent(*shown.renderer, shown.renderer->blockView(0));
    const QRect second = inContent(*shown.renderer, shown.renderer->blockView(1));
    EXPECT_EQ(first.topLeft(), QPoint(16, 20));
    EXPECT_EQ(second.top() - first.bottom() - 1, 16);
    EXPECT_EQ(first.width(), shown.renderer->content()->width() - 32);
    EXPECT_EQ(shown.renderer->content()->height(), shown.renderer->scrollArea()->viewport()->height());
}

TEST(Renderer, PencilsOpenTheEditorCommitAndCancel)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    EditingHost host;
    int simpleCalls = 0;
    VornDocRenderer::Seams seams;
    seams.editing = host.binding();
    // With both seams, the editing one wins.
    seams.onEditBlock = [&](int, const NativeBlock&) { ++simpleCalls; };
    seams.pencilTint = QColor(Qt::red);
    Shown shown(seams, registry);
    std::vector<NativeBlock> blocks = dividers(4);
    blocks[2] = NativeBlock(block::Quote{});
    shown.renderer->show(blocks);
    shown.settle();

    for (int i = 0; i < 4; ++i) {
        VornDocPencilButton* pencil = shown.renderer->pencil(i);
        ASSERT_NE(pencil, nullptr);
        EXPECT_TRUE(pencil->isVisible());
        EXPECT_EQ(pencil->tint(), QColor(Qt::red));
        // Over the block's top-trailing corner, its symbol 4 points in.
        const QRect view = shown.renderer->blockView(i)->geometry();
        EXPECT_EQ(pencil->geometry().topRight(), view.topRight()) << i;
        EXPECT_EQ(pencil->size(), QSize(28, 28));
    }

    QWidget* third = shown.renderer->blockView(2);
    QTest::mouseClick(shown.renderer->pencil(2), Qt::LeftButton);
    shown.settle();
    EXPECT_EQ(host.active, 2);
    EXPECT_EQ(simpleCalls, 0);
    ASSERT_NE(shown.renderer->editor(), nullptr);
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(shown.renderer->pencil(2)->isVisible());
    auto* field = shown.renderer->editor()->findChild<QLineEdit*>(QStringLiteral("host.editor.field"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "source 2");
    // The editor stands in the block's row: 16 points under block 1.
    EXPECT_EQ(inContent(*shown.renderer, shown.renderer->editor()).top() -
                  inContent(*shown.renderer, shown.renderer->blockView(1)).bottom() - 1,
              16);

    // Another pencil moves the editor and commits nothing.
    QTest::mouseClick(shown.renderer->pencil(0), Qt::LeftButton);
    shown.settle();
    EXPECT_EQ(host.active, 0);
    EXPECT_TRUE(host.commits.isEmpty());
    EXPECT_TRUE(third->isVisible());
    EXPECT_FALSE(shown.renderer->blockView(0)->isVisible());

    QTest::mouseClick(shown.renderer->pencil(2), Qt::LeftButton);
    shown.settle();
    field = shown.renderer->editor()->findChild<QLineEdit*>(QStringLiteral("host.editor.field"));
    field->setText(QStringLiteral("> edited"));
    QTest::mouseClick(shown.renderer->editor()->findChild<QPushButton*>(QStringLiteral("host.editor.save")),
                      Qt::LeftButton);
    shown.settle();
    EXPECT_EQ(host.commits, QStringList{"2 quote > edited"});
    EXPECT_EQ(host.active, std::nullopt);
    EXPECT_EQ(shown.renderer->editor(), nullptr);
    EXPECT_TRUE(third->isVisible());
    EXPECT_TRUE(shown.renderer->pencil(2)->isVisible());

    QTest::mouseClick(shown.renderer->pencil(1), Qt::LeftButton);
    shown.settle();
    QTest::mouseClick(shown.renderer->editor()->findChild<QPushButton*>(QStringLiteral("host.editor.cancel")),
                      Qt::LeftButton);
    shown.settle();
    EXPECT_EQ(host.active, std::nullopt);
    EXPECT_EQ(host.commits.size(), 1);
    EXPECT_EQ(shown.renderer->editor(), nullptr);
    EXPECT_EQ(host.slices, (QStringList{"2", "0", "2", "1"}));
    EXPECT_EQ(simpleCalls, 0);

    // An index past the end opens no editor: every block keeps its pencil.
    host.active = 9;
    shown.renderer->refresh();
    shown.settle();
    EXPECT_EQ(shown.renderer->editor(), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown.renderer->pencil(i)->isVisible()) << i;
}

TEST(Renderer, TheSimpleSeamIsToldWhichBlock)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    QStringList told;
    VornDocRenderer::Seams seams;
    seams.onEditBlock = [&](int index, const NativeBlock& b) { told << QString::number(index) + blockKindName(b.kind()); };
    Shown shown(seams, registry);
    shown.renderer->show({NativeBlock(block::Divider{}), NativeBlock(block::Quote{})});
    shown.settle();
    EXPECT_EQ(shown.renderer->pencil(0)->tint(), QApplication::palette().color(QPalette::Highlight));
    QTest::mouseClick(shown.renderer->pencil(1), Qt::LeftButton);
    EXPECT_EQ(told, QStringList{"1quote"});
    EXPECT_EQ(shown.renderer->editor(), nullptr);
    EXPECT_TRUE(shown.renderer->blockView(1)->isVisible());
}

TEST(Renderer, HeaderStandsSixteenPointsAboveTheFirstBlock)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    Shown shown({}, registry);
    auto* header = new QWidget;
    header->setFixedHeight(30);
    shown.renderer->setHeader(header);
    shown.renderer->show(dividers(2));
    shown.settle();
    EXPECT_EQ(header->mapTo(shown.renderer->content(), QPoint(0, 0)), QPoint(16, 20));
    EXPECT_EQ(inContent(*shown.renderer, shown.renderer->blockView(0)).top(), 20 + 30 + 16);
    EXPECT_EQ(header->width(), shown.renderer->blockView(0)->width());
    shown.renderer->setHeader(nullptr);
    shown.settle();
    EXPECT_EQ(inContent(*shown.renderer, shown.renderer->blockView(0)).top(), 20);
}

TEST(Renderer, ScrollingReportsTheContentsTopEdge)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    std::vector<double> reports;
    VornDocRenderer::Seams seams;
    seams.onScrollOffsetChange = [&](double offset) { reports.push_back(offset); };
    Shown shown(seams, registry, 300);
    shown.renderer->show(dividers(20));
    shown.settle();
    EXPECT_TRUE(reports.empty());
    shown.renderer->scrollArea()->verticalScrollBar()->setValue(200);
    QCoreApplication::processEvents();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), -200);
    shown.renderer->scrollArea()->verticalScrollBar()->setValue(80);
    EXPECT_EQ(reports.back(), -80);
    shown.renderer->scrollArea()->verticalScrollBar()->setValue(0);
    EXPECT_EQ(reports.back(), 0);

    // Without the seam nothing is told (and nothing breaks).
    Shown silent({}, registry, 300);
    silent.renderer->show(dividers(20));
    silent.settle();
    silent.renderer->scrollArea()->verticalScrollBar()->setValue(200);
    EXPECT_EQ(silent.renderer->content()->y(), -200);
}

TEST(Renderer, ItsThemeReplacesTheSurroundingsForBlocksAndTint)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    Shown shown({}, registry);
    VornDocEnvironment surroundings;
    surroundings.vornTheme.accent = QColor(Qt::green);
    surroundings.depth = 2;
    VornDocEnvironment::set(&shown.window, surroundings);
    shown.renderer->show(dividers(1));
    EXPECT_EQ(VornDocEnvironment::of(shown.renderer->blockView(0)).vornTheme.accent, QColor(Qt::green));
    EXPECT_EQ(VornDocEnvironment::of(shown.renderer->blockView(0)).depth, 2);

    VornTheme own = VornTheme::vornSimple();
    own.accent = QColor(Qt::magenta);
    shown.renderer->show(dividers(1), own);
    EXPECT_EQ(VornDocEnvironment::of(shown.renderer->blockView(0)).vornTheme.accent, QColor(Qt::magenta));
    EXPECT_EQ(shown.renderer->content()->palette().color(QPalette::Link), QColor(Qt::magenta));
    EXPECT_EQ(shown.renderer->content()->palette().color(QPalette::Highlight), QColor(Qt::magenta));

    // Back to the surroundings, which changed meanwhile.
    surroundings.vornTheme.accent = QColor(Qt::blue);
    VornDocEnvironment::set(&shown.window, surroundings);
    shown.renderer->show(dividers(1));
    EXPECT_EQ(VornDocEnvironment::of(shown.renderer->blockView(0)).vornTheme.accent, QColor(Qt::blue));
    EXPECT_EQ(shown.renderer->content()->palette().color(QPalette::Highlight), QColor(Qt::blue));
}

TEST(Renderer, AnAnswerGrownInThreeHundredStepsKeepsBlocksStateAndScrollPosition)
{
    BlockRegistry registry;
    growing::registerCountingProse(registry);
    registerFixedBlocks(registry);
    Shown shown({}, registry, 400);
    VornDocViewModel model(std::make_shared<growing::ParagraphParser>());
    const QString answer = growing::fortyKilobyteAnswer();
    const int steps = 300;
    growing::CountingLabel* first = nullptr;
    int updatesWhileGrowing = 0;
    int scrolledTo = -1;
    for (int step = 1; step <= steps; ++step) {
        QFuture<void> run = model.parse(answer.left(answer.size() * step / steps));
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 10000));
        shown.renderer->show(model.blocks());
        if (!first && shown.renderer->blockCount() > 1) {
            first = static_cast<growing::CountingLabel*>(shown.renderer->blockView(0));
            first->expanded = true;
            updatesWhileGrowing = first->updates;
        }
        if (step == steps / 2) {
            shown.settle();
            QScrollBar* bar = shown.renderer->scrollArea()->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 300);
            bar->setValue(300);
            scrolledTo = bar->value();
        }
    }
    shown.settle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shown.renderer->blockView(0), first);
    EXPECT_TRUE(first->expanded);
    EXPECT_EQ(first->updates, updatesWhileGrowing);
    EXPECT_EQ(shown.renderer->scrollArea()->verticalScrollBar()->value(), scrolledTo);
    const int count = shown.renderer->blockCount();
    ASSERT_EQ(count, static_cast<int>(model.blocks().size()));
    EXPECT_EQ(static_cast<growing::CountingLabel*>(shown.renderer->blockView(count - 1))->text(),
              answer.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts).last());

    // A kind change at one index replaces only that widget.
    std::vector<NativeBlock> changed = model.blocks();
    std::vector<QWidget*> before;
    for (int i = 0; i < count; ++i) before.push_back(shown.renderer->blockView(i));
    changed[3] = NativeBlock(block::Divider{});
    shown.renderer->show(changed);
    for (int i = 0; i < count; ++i) {
        if (i == 3)
            EXPECT_NE(shown.renderer->blockView(i), before[3]);
        else
            EXPECT_EQ(shown.renderer->blockView(i), before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(shown.renderer->blockView(3)->objectName(), "vorndoc.divider");
    EXPECT_EQ(first->updates, updatesWhileGrowing);
}

} // namespace

namespace {

// Counts the moves of a renderer's rows: each pass over a column that places one more row moves the
// rows standing there.
struct RowMoves : QObject {
    const VornDocRenderer* renderer = nullptr;
    int moves = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Move || !watched->isWidgetType()) return false;
        for (int i = 0; i < renderer->drawnCount(); ++i)
            if (renderer->blockView(i) == watched) {
                ++moves;
                break;
            }
        return false;
    }
};

// A block whose deletion takes a few milliseconds, as a block of many parts does.
struct SlowToDelete : QWidget {
    using QWidget::QWidget;
    ~SlowToDelete() override
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5) {
        }
    }
};

// Dividers 20 points tall that each take a few milliseconds to delete.
void registerSlowToDeleteDividers(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::divider, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                  auto* view = new SlowToDelete(parent);
                                                  view->setFixedHeight(20);
                                                  return view;
                                              },
                                              {}});
}

} // namespace

TEST(Renderer, ADocumentArrivingOnScreenIsLaidOutOnceNotOncePerBlock)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    Shown shown({}, registry, 400);
    shown.settle();
    RowMoves count;
    count.renderer = shown.renderer;
    qApp->installEventFilter(&count);
    shown.renderer->show(dividers(300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.renderer->drawnCount() == 300; }, 60'000));
    shown.settle();
    qApp->removeEventFilter(&count);
    // Each row placed a few times at most (shown, then the content grown to the column's height), not
    // once more for every row after it.
    EXPECT_LE(count.moves, 5 * 300);
    // Every row shown in its chunk; the chunks far below the viewport rest hidden.
    for (int i = 0; i < shown.renderer->blockCount(); ++i) {
        const QWidget* row = shown.renderer->blockView(i);
        ASSERT_TRUE(row->isVisibleTo(row->parentWidget())) << i;
    }
    EXPECT_TRUE(shown.renderer->blockView(0)->isVisible());
    EXPECT_FALSE(shown.renderer->blockView(299)->isVisible());
    expectStacked(*shown.renderer);
}

TEST(Renderer, RowsReplacedAndDroppedOnScreenLeaveTheColumnInOrder)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    Shown shown({}, registry, 400);
    shown.renderer->show(dividers(300));
    ASSERT_NE(shown.renderer->blockView(299), nullptr);
    shown.settle();
    // Every other row changes kind, and the document ends at 120 rows.
    std::vector<NativeBlock> changed = dividers(120);
    for (std::size_t i = 0; i < changed.size(); i += 2) changed[i] = NativeBlock(block::Quote{});
    shown.renderer->show(changed);
    shown.settle();
    ASSERT_EQ(shown.renderer->blockCount(), 120);
    ASSERT_EQ(shown.renderer->drawnCount(), 120);
    // The chunks that held rows 128 to 299 went with them.
    EXPECT_EQ(chunksOf(*shown.renderer).size(),
              2);
    for (int i = 0; i < 120; ++i) {
        QWidget* row = shown.renderer->blockView(i);
        ASSERT_EQ(row->parentWidget()->layout()->itemAt(i % 64)->widget(), row) << i;
        EXPECT_EQ(row->height(), i % 2 == 0 ? 40 : 60) << i;
    }
    expectStacked(*shown.renderer);
}

TEST(Renderer, ALargeDocumentGoesASliceAtATimeWhileTheLoopRuns)
{
    kitTestApp();
    BlockRegistry registry;
    registerSlowToDeleteDividers(registry);
    auto window = std::make_unique<QWidget>();
    auto* renderer = new VornDocRenderer(window.get(), {}, registry);
    window->resize(600, 400);
    window->show();
    renderer->show(dividers(200));
    QCoreApplication::processEvents();
    QPointer<QWidget> first = renderer->blockView(0);
    QPointer<QWidget> last = renderer->blockView(199);
    window.reset();
    // A second of deleting does not happen in one go: the loop turns between slices.
    EXPECT_FALSE(first.isNull() && last.isNull());
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = !first.isNull() || !last.isNull(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && last.isNull(); }, 60'000));
    EXPECT_TRUE(turned);
}

TEST(Renderer, ALongDocumentDrawsItsTopAtOnceAndTheRestWhileTheLoopTurns)
{
    // Blocks that take a fifth of a millisecond each to make: the whole document is far more than a
    // slice of the loop's time, however fast the machine.
    BlockRegistry registry;
    registry.add(NativeBlock::Case::divider,
                 {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                      QElapsedTimer clock;
                      clock.start();
                      while (clock.nsecsElapsed() < 200'000) {
                      }
                      auto* view = new QWidget(parent);
                      view->setFixedHeight(60);
                      return view;
                  },
                  {}});
    Shown shown({}, registry, 400);
    RowMoves count;
    count.renderer = shown.renderer;
    qApp->installEventFilter(&count);
    shown.renderer->show(dividers(2000));
    // The first screens, not the whole document.
    const int drawnAtOnce = shown.renderer->drawnCount();
    EXPECT_GT(drawnAtOnce * 76, 400);
    EXPECT_LT(drawnAtOnce, 2000);
    EXPECT_EQ(shown.renderer->blockCount(), 2000);
    bool turnedBeforeTheEnd = false;
    QTimer::singleShot(0, [&] { turnedBeforeTheEnd = shown.renderer->drawnCount() < 2000; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.renderer->drawnCount() == 2000; }, 60'000));
    EXPECT_TRUE(turnedBeforeTheEnd);
    shown.settle();
    qApp->removeEventFilter(&count);
    // Each row placed once or twice, however many slices followed it: a pass in the content's old
    // height squeezed every row drawn so far and the scroll area's growing it moved them back.
    EXPECT_LE(count.moves, 2 * 2000);
    expectStacked(*shown.renderer);
}

TEST(Renderer, ABlockNotDrawnYetIsDrawnWhenAskedFor)
{
    BlockRegistry registry;
    registerFixedBlocks(registry);
    EditingHost host;
    Shown shown(editedBy(host), registry, 400);
    shown.renderer->show(dividers(1500));
    QWidget* last = shown.renderer->blockView(1499);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->objectName(), "vorndoc.divider");
    EXPECT_EQ(shown.renderer->blockView(1500), nullptr);
    EXPECT_NE(shown.renderer->pencil(1499), nullptr);
    // The host opens the editor on a block far down before it was drawn.
    shown.renderer->show(dividers(3000));
    host.active = 2500;
    shown.renderer->refresh();
    ASSERT_NE(shown.renderer->editor(), nullptr);
    EXPECT_FALSE(shown.renderer->blockView(2500)->isVisible());
    EXPECT_EQ(host.slices.last(), "2500");
}

TEST(Renderer, ALongDocumentsRowsStandInChunksOfAtMostSixtyFour)
{
    // A layout pass over a column, and each move of a row in it, walks every row standing beside it:
    // rows all standing in the content made each slice of a long document cost as much as the whole.
    BlockRegistry registry;
    registerFixedBlocks(registry);
    EditingHost host;
    Shown shown(editedBy(host), registry, 400);
    shown.renderer->show(dividers(2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.renderer->drawnCount() == 2000; }, 60'000));
    shown.settle();
    const QList<QWidget*> chunks = chunksOf(*shown.renderer);
    EXPECT_EQ(chunks.size(), 32);
    EXPECT_LE(shown.renderer->content()->children().size(), 40);
    for (const QWidget* chunk : chunks) EXPECT_LE(chunk->layout()->count(), 64);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(chunks.contains(shown.renderer->blockView(i)->parentWidget())) << i;
    expectStacked(*shown.renderer);
    // Every pencil over its own row's corner, in the later chunks too.
    for (const int i : {0, 63, 64, 1000, 1999}) {
        const VornDocPencilButton* pencil = shown.renderer->pencil(i);
        ASSERT_NE(pencil, nullptr);
        EXPECT_TRUE(pencil->isVisibleTo(pencil->parentWidget())) << i;
        EXPECT_EQ(inContent(*shown.renderer, pencil).topRight(), inContent(*shown.renderer, shown.renderer->blockView(i)).topRight())
            << i;
    }

    // The editor open in a chunk that goes with the rows it held: it closes, and the chunks, pencils
    // and rows left stand as before.
    QTest::mouseClick(shown.renderer->pencil(1990), Qt::LeftButton);
    shown.settle();
    ASSERT_NE(shown.renderer->editor(), nullptr);
    QPointer<QWidget> editor = shown.renderer->editor();
    shown.renderer->show(dividers(100));
    shown.settle();
    EXPECT_EQ(shown.renderer->editor(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(shown.renderer->pencil(100), nullptr);
    ASSERT_NE(shown.renderer->pencil(99), nullptr);
    EXPECT_EQ(chunksOf(*shown.renderer).size(),
              2);
    expectStacked(*shown.renderer);
}

TEST(Renderer, ATornDownDocumentGoesRowByRowNotAChunkAtOnce)
{
    kitTestApp();
    BlockRegistry registry;
    registerSlowToDeleteDividers(registry);
    // The host closes the document and keeps its window, or the window closes with it.
    for (const bool windowCloses : {false, true}) {
        SCOPED_TRACE(windowCloses ? "the window closes" : "the host closes the document");
        auto window = std::make_unique<QWidget>();
        auto* renderer = new VornDocRenderer(window.get(), {}, registry);
        window->resize(600, 400);
        window->show();
        renderer->show(dividers(128));
        ASSERT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == 128; }, 60'000));
        std::vector<QPointer<QWidget>> rows;
        for (int i = 0; i < 128; ++i) rows.emplace_back(renderer->blockView(i));
        const auto alive = [&] {
            return std::count_if(rows.begin(), rows.end(), [](const QPointer<QWidget>& row) { return !row.isNull(); });
        };
        QPointer<QWidget> content = renderer->content();
        if (windowCloses) window.reset();
        else delete renderer;
        // A slice of some 20 ms deletes at most 5 rows that take 5 ms each: a chunk of 64 would take 320 ms.
        std::vector<long> left{alive()};
        bool leftOnScreen = false;
        std::function<void()> count = [&] {
            left.push_back(alive());
            if (window)
                for (const QWidget* rest : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) leftOnScreen |= rest->isVisible();
            if (left.back() > 0) QTimer::singleShot(0, count);
        };
        QTimer::singleShot(0, count);
        ASSERT_TRUE(QTest::qWaitFor([&] { return content.isNull() && left.back() == 0; }, 60'000));
        EXPECT_GE(left.front(), 128 - 16);
        for (std::size_t turn = 1; turn < left.size(); ++turn) EXPECT_LE(left[turn - 1] - left[turn], 16) << turn;
        // What the document left in the window meanwhile went with the rows, and was never on screen.
        EXPECT_FALSE(leftOnScreen);
        if (window) EXPECT_TRUE(window->findChildren<QWidget*>().isEmpty());
    }
}

namespace {

// Rows of a document far taller than its viewport: dividers (60 points), and quotes drawn as a
// focusable link 40 points tall.
void registerLinkBlocks(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::divider, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                  auto* view = new QWidget(parent);
                                                  view->setFixedHeight(60);
                                                  return view;
                                              },
                                              {}});
    registry.add(NativeBlock::Case::quote, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                auto* link = new QPushButton(QStringLiteral("Read on"), parent);
                                                link->setFixedHeight(40);
                                                return link;
                                            },
                                            {}});
}

// Dividers with a link at each of `links`.
std::vector<NativeBlock> dividersWithLinks(int count, std::initializer_list<int> links)
{
    std::vector<NativeBlock> blocks = dividers(count);
    for (const int at : links) blocks[static_cast<std::size_t>(at)] = NativeBlock(block::Quote{});
    return blocks;
}

// A host window: a field above the document and a button below it, made once the document is drawn.
struct HostedDocument {
    bool app = (kitTestApp(), true);
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    VornDocRenderer* renderer;
    QPushButton* after = nullptr;

    // `grown`, when given, is shown once `blocks` are drawn: the same document with blocks added.
    HostedDocument(const BlockRegistry& registry, const std::vector<NativeBlock>& blocks, const std::vector<NativeBlock>& grown = {})
        : renderer(new VornDocRenderer(&window, {}, registry))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(renderer, 1);
        window.resize(600, 500);
        window.show();
        for (const std::vector<NativeBlock>* shown : {&blocks, &grown}) {
            if (shown->empty()) continue;
            renderer->show(*shown);
            EXPECT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == renderer->blockCount(); }, 60'000));
        }
        after = new QPushButton(QStringLiteral("Done"), &window);
        layout->addWidget(after);
        renderer->content()->layout()->activate();
        QCoreApplication::processEvents();
    }
    QScrollBar* bar() const { return renderer->scrollArea()->verticalScrollBar(); }
    // Turns the wheel over the middle of the document, `notches` towards its end. Qt hands a wheel event
    // it did not get from the window system to its receiver only: it goes to the viewport, where the
    // rows under the pointer (which take no wheel) would have passed it.
    void wheel(int notches)
    {
        QWidget* viewport = renderer->scrollArea()->viewport();
        const QPointF at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }
    // Turns it a screen at a time (back, for a negative `notches`) until `done`, or the document's end.
    void wheelUntil(const std::function<bool()>& done, int notches = 8)
    {
        while (!done() && bar()->value() != (notches > 0 ? bar()->maximum() : 0)) wheel(notches);
        QCoreApplication::processEvents();
    }
    // A click where `widget` stands, through the window, so that Qt finds what is under it.
    void click(const QWidget* widget)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, widget->rect().center()));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // The viewport's rectangle in the content.
    QRect inView() const
    {
        return {QPoint(0, -renderer->content()->y()), renderer->scrollArea()->viewport()->size()};
    }
    // Whether every chunk the viewport shows any of is shown.
    bool viewShown() const
    {
        for (QWidget* chunk : chunksOf(*renderer))
            if (chunk->geometry().intersects(inView()) && !chunk->isVisible()) return false;
        return true;
    }
    // Whether `view` is shown and stands wholly in the viewport.
    bool inSight(const QWidget* view) const
    {
        return view->isVisible() && inView().contains(QRect(view->mapTo(renderer->content(), QPoint(0, 0)), view->size()));
    }
};

} // namespace

TEST(Renderer, TabAndShiftTabReachTheLinksOfChunksFarFromTheViewport)
{
    BlockRegistry registry;
    registerLinkBlocks(registry);
    HostedDocument host(registry, dividersWithLinks(2000, {0, 1000, 1990}));
    QWidget* first = host.renderer->blockView(0);
    QWidget* middle = host.renderer->blockView(1000);
    QWidget* last = host.renderer->blockView(1990);
    // The middle and the end of the document rest hidden at first.
    ASSERT_FALSE(middle->isVisible());
    ASSERT_FALSE(last->isVisible());
    host.click(host.before);
    ASSERT_EQ(QApplication::focusWidget(), host.before);

    // Forwards: the scroll view (its keys scroll), the document's first link, then each far link in
    // turn, scrolled into sight, and out to the button below.
    QWidget* scroll = host.renderer->scrollArea();
    const QList<QWidget*> links{first, middle, last};
    for (QWidget* expected : {scroll, first, middle, last, static_cast<QWidget*>(host.after)}) {
        host.key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected) << links.indexOf(expected);
        if (links.contains(expected)) EXPECT_TRUE(host.inSight(expected)) << links.indexOf(expected);
        EXPECT_TRUE(host.viewShown());
    }
    // And back again, out of the document's top into the field above it.
    for (QWidget* expected : {last, middle, first, scroll, static_cast<QWidget*>(host.before)}) {
        host.key(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), expected) << links.indexOf(expected);
        if (links.contains(expected)) EXPECT_TRUE(host.inSight(expected)) << links.indexOf(expected);
    }

    // Scrolled to the end, where no link is in view: Tab from the field still enters at the first link.
    host.wheelUntil([] { return false; });
    ASSERT_EQ(host.bar()->value(), host.bar()->maximum());
    ASSERT_FALSE(first->isVisible());
    host.key(Qt::Key_Tab);
    host.key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(host.inSight(first));
    // Scrolled to the middle link, Shift+Tab from below still enters at the last one.
    host.wheelUntil([&] { return host.inSight(middle); });
    host.click(host.after);
    ASSERT_EQ(QApplication::focusWidget(), host.after);
    ASSERT_FALSE(first->isVisible());
    ASSERT_FALSE(last->isVisible());
    host.key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_TRUE(host.inSight(last));
}

TEST(Renderer, ShiftTabFromBelowReachesALinkDrawnIntoAParkedChunk)
{
    // A long answer grows while it is read at its top: the rows it gains are drawn into its last
    // chunk, parked far below the viewport, as happens too when a slice of the drawing ends inside a
    // chunk that is parked before the next. Shift+Tab from below still enters at the document's last link.
    BlockRegistry registry;
    registerLinkBlocks(registry);
    const int drawn = 2000, grown = 2003;
    static_assert(drawn % VornDocRowChunks::rowsPerChunk != 0, "the last chunk has room for the rows added");
    HostedDocument host(registry, dividersWithLinks(drawn, {0}), dividersWithLinks(grown, {0, grown - 1}));
    QWidget* added = host.renderer->blockView(grown - 1);
    ASSERT_FALSE(added->isVisible());
    host.click(host.after);
    ASSERT_EQ(QApplication::focusWidget(), host.after);
    host.key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), added);
    EXPECT_TRUE(host.inSight(added));
}

TEST(Renderer, ScrollingShowsTheChunksInViewAndTheDocumentKeepsItsHeight)
{
    // Wrapped prose: its height follows the width it is laid out at.
    BlockRegistry registry;
    registry.add(NativeBlock::Case::divider, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                  auto* prose = new QLabel(QStringLiteral("The low end sits under the kick; "
                                                                                          "keep the bass below 40 Hz and compare "
                                                                                          "with the reference before the bounce."),
                                                                           parent);
                                                  prose->setWordWrap(true);
                                                  return prose;
                                              },
                                              {}});
    HostedDocument host(registry, dividers(1500));
    const auto chunks = chunksOf(*host.renderer);
    const auto shownChunks = [&] { return std::count_if(chunks.begin(), chunks.end(), [](QWidget* chunk) { return chunk->isVisible(); }); };
    EXPECT_LE(shownChunks(), 2);
    // Down a screen at a time by the wheel and back up, at two widths: the chunks in view are shown
    // once the scroll lands, and nothing the reader passes changes the document's height.
    for (const QSize size : {QSize(600, 500), QSize(420, 500)}) {
        SCOPED_TRACE(size.width());
        host.window.resize(size);
        host.renderer->content()->layout()->activate();
        QCoreApplication::processEvents();
        const int height = host.renderer->content()->height();
        const int maximum = host.bar()->maximum();
        while (host.bar()->value() < maximum) {
            host.wheel(8);
            ASSERT_TRUE(host.viewShown()) << host.bar()->value();
            ASSERT_EQ(host.renderer->content()->height(), height);
            QCoreApplication::processEvents();
            ASSERT_EQ(host.bar()->maximum(), maximum);
        }
        EXPECT_LE(shownChunks(), 3);
        while (host.bar()->value() > 0) {
            host.wheel(-8);
            ASSERT_TRUE(host.viewShown()) << host.bar()->value();
            QCoreApplication::processEvents();
            ASSERT_EQ(host.renderer->content()->height(), height);
            ASSERT_EQ(host.bar()->maximum(), maximum);
        }
        // Every row laid out at the width the document now stands at.
        for (const int i : {0, 700, 1499}) EXPECT_EQ(host.renderer->blockView(i)->width(), host.renderer->content()->width() - 32) << i;
        expectStacked(*host.renderer);
    }
}

TEST(Renderer, ARowThatGrowsInAHiddenChunkGrowsTheDocumentAtOnce)
{
    BlockRegistry registry;
    registerLinkBlocks(registry);
    HostedDocument host(registry, dividers(2000));
    QWidget* far = host.renderer->blockView(1500);
    ASSERT_FALSE(far->isVisible());
    const int height = host.renderer->content()->height();
    // A picture arrives in a block far below, as a decoded thumbnail does.
    far->setFixedHeight(260);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.renderer->content()->height() != height; }, 10'000));
    EXPECT_EQ(host.renderer->content()->height(), height + 200);
    EXPECT_FALSE(far->isVisible());
    // It stands where the document said once the reader scrolls to it, and so do the rows below it.
    host.wheelUntil([&] { return far->isVisible(); });
    ASSERT_TRUE(far->isVisible());
    EXPECT_EQ(host.renderer->content()->height(), height + 200);
    EXPECT_EQ(far->height(), 260);
    for (int i = 1401; i < 1600; ++i)
        ASSERT_EQ(inContent(*host.renderer, host.renderer->blockView(i)).top(),
                  inContent(*host.renderer, host.renderer->blockView(i - 1)).bottom() + 1 + VornDocRenderer::spacing)
            << i;
}

TEST(Renderer, RowsThatGrowInHiddenChunksOfSeveralDocumentsGrowEachDocument)
{
    // A long chat holds a document for each answer, all watched by one filter: each grows where its
    // own row grew, and goes on doing so after another closes, or after all closed and one opened.
    BlockRegistry registry;
    registerLinkBlocks(registry);
    const auto grows = [](HostedDocument& host, int row) {
        QWidget* far = host.renderer->blockView(row);
        EXPECT_FALSE(far->isVisible()) << row;
        const int height = host.renderer->content()->height();
        far->setFixedHeight(far->height() + 200);
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.renderer->content()->height() == height + 200; }, 10'000))
            << row << ": " << height << " then " << host.renderer->content()->height();
    };
    auto first = std::make_unique<HostedDocument>(registry, dividers(1000));
    auto second = std::make_unique<HostedDocument>(registry, dividers(1000));
    grows(*first, 700);
    grows(*second, 800);
    first.reset();
    grows(*second, 900);
    second.reset();
    HostedDocument third(registry, dividers(1000));
    grows(third, 700);
}

TEST(Renderer, AParagraphEditedInAHiddenChunkGrowsTheDocumentAtOnce)
{
    // The kit's own prose, whose text stands in a view inside the row's cell: the cell, not the row,
    // is what learns of the new height first.
    kitTestApp();
    registerKitBlockViews();
    const auto paragraph = [](const QString& text) {
        block::Markdown payload;
        payload.content = text;
        return NativeBlock(std::move(payload));
    };
    std::vector<NativeBlock> blocks;
    for (int i = 0; i < 900; ++i) blocks.push_back(paragraph(QStringLiteral("Take %1 keeps the bass below 40 Hz.").arg(i)));
    HostedDocument host(BlockRegistry::shared(), blocks);
    QWidget* far = host.renderer->blockView(700);
    ASSERT_FALSE(far->isVisible());
    const int height = host.renderer->content()->height();
    blocks[700] = paragraph(QStringLiteral("The low end sits under the kick; compare with the reference before the bounce. ").repeated(20));
    host.renderer->show(blocks);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.renderer->content()->height() != height; }, 10'000));
    const int grown = host.renderer->content()->height();
    EXPECT_GT(grown, height + 100);
    EXPECT_FALSE(far->isVisible());
    // Scrolled to, the paragraph stands as tall as the document said, and so do the rows around it.
    host.wheelUntil([&] { return far->isVisible(); });
    ASSERT_TRUE(far->isVisible());
    EXPECT_EQ(host.renderer->content()->height(), grown);
    for (int i = 641; i < 768; ++i)
        ASSERT_EQ(inContent(*host.renderer, host.renderer->blockView(i)).top(),
                  inContent(*host.renderer, host.renderer->blockView(i - 1)).bottom() + 1 + VornDocRenderer::spacing)
            << i;
}

// 300 short paragraphs with `far` as the 281st block, far below the first screen.
std::vector<NativeBlock> paragraphsWithOneFarDown(NativeBlock far)
{
    std::vector<NativeBlock> blocks;
    for (int i = 0; i < 300; ++i) {
        block::Markdown paragraph;
        paragraph.content = QStringLiteral("Take %1 keeps the bass below 40 Hz.").arg(i);
        blocks.emplace_back(std::move(paragraph));
    }
    blocks[280] = std::move(far);
    return blocks;
}

TEST(Renderer, APictureFarDownALongDocumentLoadsWhenTheDocumentIsShown)
{
    // A picture that waited for the reader to come near it arrived as the reader read around it, and
    // its row grew from the placeholder's height to the picture's, moving the rows under the reader.
    kitTestApp();
    registerKitBlockViews();
    VornRemoteImageCache::shared().removeAll();
    LoopbackImageServer server;
    // Answered only once the document's height without the picture has been seen.
    server.holdAnswers = true;
    server.script = [](const QByteArray&) { return LoopbackAnswer{200, "image/png", png(300, 200)}; };
    block::Figure picture;
    picture.src = server.url(QStringLiteral("/far.png")).toString();
    HostedDocument host(BlockRegistry::shared(), paragraphsWithOneFarDown(NativeBlock(std::move(picture))));
    auto* figure = host.renderer->blockView(280)->findChild<VornFigure*>();
    ASSERT_NE(figure, nullptr);
    ASSERT_FALSE(figure->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 20'000));
    QWidget* content = host.renderer->content();
    const int waiting = content->height();
    server.releaseHeld();
    // The row takes the picture's height where it rests.
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->height() != waiting; }, 20'000));
    EXPECT_EQ(figure->currentPhase(), VornFigureStyle::Phase::loaded);
    EXPECT_FALSE(figure->isVisible());
    // The reader going there finds it drawn, and nothing moves on the way.
    const int height = content->height();
    while (host.bar()->value() < host.bar()->maximum()) {
        host.wheel(8);
        QCoreApplication::processEvents();
        ASSERT_EQ(content->height(), height) << host.bar()->value();
    }
    ASSERT_TRUE(figure->isVisible());
    const QWidget* drawn = figure->findChild<QWidget*>(QStringLiteral("figure.image"));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->height(), qRound(drawn->width() * 200.0 / 300.0));
    // Less the placeholder's 180 points.
    EXPECT_EQ(height - waiting, drawn->height() - 180);
    EXPECT_EQ(server.requests.size(), 1);
}


TEST(Renderer, AThumbnailFarDownALongDocumentIsLoadedWhenTheReaderComesToIt)
{
    // A thumbnail waited for the reader to come near it: the reader found it turning its spinner.
    kitTestApp();
    registerKitBlockViews();
    ThumbnailCache::shared().removeAll();
    LoopbackImageServer server;
    server.script = [](const QByteArray&) { return LoopbackAnswer{200, "image/png", png(40, 40)}; };
    block::InfoCard card;
    card.title = QStringLiteral("Release 2.4");
    card.image = server.url(QStringLiteral("/far-thumbnail.png")).toString();
    HostedDocument host(BlockRegistry::shared(), paragraphsWithOneFarDown(NativeBlock(std::move(card))));
    auto* shown = host.renderer->blockView(280)->findChild<VornInfoCard*>();
    ASSERT_NE(shown, nullptr);
    ThumbnailImage* thumbnail = shown->thumbnail();
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_FALSE(thumbnail->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail->image().has_value(); }, 20'000));
    EXPECT_FALSE(thumbnail->isVisible());
    while (host.bar()->value() < host.bar()->maximum()) {
        host.wheel(8);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(thumbnail->isVisible());
    EXPECT_FALSE(thumbnail->loading());
    EXPECT_EQ(server.requests.size(), 1);
}
TEST(Renderer, ViewsThatArrangeByTheirWidthKeepTheDocumentsHeightAcrossAWidthChange)
{
    // Columns stand side by side when wide and scroll when narrow, and a table's notes wrap: rows far
    // from the viewport kept the old width's arrangement, and the document changed its height as the
    // reader scrolled to them.
    kitTestApp();
    registerKitBlockViews();
    QString markup;
    for (int i = 0; i < 80; ++i)
        markup += QStringLiteral("Take %1.\n\n::columns\n:::column\n### Amp\n\nThe left guitar, panned hard.\n:::\n"
                                 ":::column\n### Cab\n\nRight.\n:::\n:::column\n### Room\n\nAlone.\n:::\n::\n\n"
                                 "| Take | Gain | Notes |\n|---|---|---|\n| 1 | -3 dB | The amp and its cabinet, close |\n\n")
                      .arg(i);
    HostedDocument host(BlockRegistry::shared(), DefaultVornDocParser().parseVornDoc(markup));
    QWidget* content = host.renderer->content();
    for (const int width : {900, 300, 900}) {
        SCOPED_TRACE(width);
        host.window.resize(width, 500);
        Platform::ViewKit::Testing::settleEvents();
        const int height = content->height();
        while (host.bar()->value() < host.bar()->maximum()) {
            host.wheel(8);
            Platform::ViewKit::Testing::settleEvents();
            ASSERT_EQ(content->height(), height) << host.bar()->value();
        }
        host.bar()->setValue(0);
        Platform::ViewKit::Testing::settleEvents();
    }
}

TEST(Renderer, TearingDownALongDocumentChangesNothingItsRowsInherit)
{
    // The rows wait for their slices outside the document: arriving in a place with another palette,
    // font, locale or enabled state, every widget of them was told of the change, one walk more over
    // the whole document in the destructor's turn.
    BlockRegistry registry;
    registerLinkBlocks(registry);
    auto host = std::make_unique<HostedDocument>(registry, dividersWithLinks(2000, {0, 1000, 1990}));
    QFont font = host->window.font();
    font.setPointSize(font.pointSize() + 3);
    host->window.setFont(font);
    host->window.setLocale(QLocale(QLocale::German));
    host->window.setEnabled(false);
    QCoreApplication::processEvents();
    QPointer<QWidget> firstChunk = host->renderer->blockView(0)->parentWidget();
    ASSERT_FALSE(host->renderer->blockView(1000)->isEnabled());
    struct ChangeCount : QObject {
        QSet<const QObject*> views;
        QList<QEvent::Type> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            static const QList<QEvent::Type> changes{QEvent::PaletteChange, QEvent::FontChange, QEvent::LocaleChange,
                                                     QEvent::EnabledChange, QEvent::LayoutDirectionChange};
            if (changes.contains(event->type()) && views.contains(watched)) seen << event->type();
            return false;
        }
    } count;
    for (const QWidget* view : host->renderer->content()->findChildren<QWidget*>()) count.views.insert(view);
    qApp->installEventFilter(&count);
    delete host->renderer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstChunk.isNull(); }, 20'000));
    qApp->removeEventFilter(&count);
    EXPECT_TRUE(count.seen.isEmpty()) << count.seen.size() << " changes, the first " << count.seen.value(0);
}

TEST(Renderer, TearingDownALongDocumentHidesOnlyTheChunksNearItsViewport)
{
    // Qt walks each shown widget as the document leaves the window: the teardown's first turn grew
    // with the document. Only the chunks near the viewport are walked now, wherever the reader is.
    BlockRegistry registry;
    registerLinkBlocks(registry);
    // At the top, and scrolled to the middle.
    for (const int offset : {0, 150'000}) {
        SCOPED_TRACE(offset);
        auto host = std::make_unique<HostedDocument>(registry, dividers(4000));
        host->wheelUntil([&] { return host->bar()->value() >= offset; });
        struct HideCount : QObject {
            int hides = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                hides += event->type() == QEvent::Hide;
                return false;
            }
        } count;
        qApp->installEventFilter(&count);
        delete host->renderer;
        qApp->removeEventFilter(&count);
        EXPECT_GT(count.hides, 0);
        EXPECT_LE(count.hides, 3 * (VornDocRowChunks::rowsPerChunk + 1) + 10);
    }
}

TEST(Renderer, ARowRestingFarDownReadsAndHearsTheDocumentsEnvironment)
{
    // The chunks far from the viewport rest outside the document's widgets: a view there that looked a
    // value up through its parents missed every value set above the document, and never heard one
    // change, so it was laid out and drawn with the window's values when the reader came to it.
    static const char* const key = "renderer.tests.reading";
    struct Reader : QWidget {
        using QWidget::QWidget;
        QVariant heard;
        bool event(QEvent* event) override
        {
            if (event->type() == Platform::ViewKit::Environment::changeEventType())
                heard = Platform::ViewKit::Environment::lookup(this, key);
            return QWidget::event(event);
        }
    };
    BlockRegistry registry;
    registry.add(NativeBlock::Case::divider, {[](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                  auto* view = new Reader(parent);
                                                  view->setFixedHeight(60);
                                                  return view;
                                              },
                                              {}});
    HostedDocument host(registry, dividers(1500));
    Platform::ViewKit::Environment::set(host.renderer, key, QStringLiteral("first"));
    auto* last = static_cast<Reader*>(host.renderer->blockView(1499));
    ASSERT_FALSE(last->isVisible());
    ASSERT_TRUE(VornDocChunkParking::restsParked(last));
    EXPECT_EQ(Platform::ViewKit::Environment::lookup(last, key), QStringLiteral("first"));
    Platform::ViewKit::Environment::set(host.renderer, key, QStringLiteral("second"));
    EXPECT_EQ(last->heard, QStringLiteral("second"));
    // And it reads the same once the reader is there.
    host.wheelUntil([&] { return last->isVisible(); });
    EXPECT_EQ(Platform::ViewKit::Environment::lookup(last, key), QStringLiteral("second"));
}
