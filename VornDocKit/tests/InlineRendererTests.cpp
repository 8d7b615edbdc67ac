#include "GrowingAnswer.h"
#include "KitTestApp.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Catalog/VornBlockCatalog.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Renderer/VornDocDrawingSlices.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocSoftWrap.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

using growing::CountingLabel;
using growing::ParagraphParser;
using growing::registerCountingProse;

TEST(SoftWrap, Reflow)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"one\ntwo\nthree", "one two three"},
        {"one\n\ntwo", "one\n\ntwo"},
        {"one\n \t\ntwo", "one\n\ntwo"},
        {"  one\n\ttwo", "one two"},
        {"  - item\n  # not trimmed", "  - item\n  # not trimmed"},
        {"one  \ntwo", "one\ntwo"},
        {"one \ntwo", "one two"},
        {"one\\\ntwo", "one\\\ntwo"},
        {"# Head\none\ntwo", "# Head\none two"},
        {"> quote\nprose", "> quote\nprose"},
        {"1. a\n2) b", "1. a\n2) b"},
        {"1.a\nb", "1.a b"},
        {"1.\nnext", "1. next"},
        {"x\n- - -\ny", "x\n- - -\ny"},
        {"x\n***\ny", "x\n***\ny"},
        {"x\n___\ny", "x\n___\ny"},
        {"x\n--\ny", "x -- y"},
        {"*word\nmore", "*word more"},
        {"x\n* item", "x\n* item"},
        {"x\n-\ny", "x\n-\ny"},
        {"1234567890. ten\nnext", "1234567890. ten next"},
        {"end\n", "end\n"},
        {"no feed  ", "no feed  "},
        {"```\ncode\nmore\n```", "```\ncode more\n```"},
        {"| a |\n|---|", "| a |\n|---|"},
        {"::section\ntext", "::section\ntext"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(VornDocSoftWrap::reflow(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
}

TEST(InlineRenderer, AnAnswerGrownInThreeHundredStepsKeepsItsEarlierBlocks)
{
    kitTestApp();
    BlockRegistry registry;
    registerCountingProse(registry);
    QWidget window;
    auto* renderer = new VornDocInlineRenderer(&window, {}, registry);
    VornDocViewModel model(std::make_shared<ParagraphParser>());

    const QString answer = growing::fortyKilobyteAnswer();
    const int steps = 300;
    CountingLabel* first = nullptr;
    int updatesWhileGrowing = 0;
    for (int step = 1; step <= steps; ++step) {
        const QString prefix = answer.left(answer.size() * step / steps);
        QFuture<void> run = model.parse(prefix);
        ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 10000));
        renderer->show(model.blocks());
        if (!first && renderer->blockCount() > 1) {
            first = static_cast<CountingLabel*>(renderer->blockView(0));
            first->expanded = true;
            updatesWhileGrowing = first->updates;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer->blockView(0), first);
    EXPECT_TRUE(first->expanded);
    // The first paragraph was finished when it got a sibling: its equal payload was never pushed again.
    EXPECT_GT(updatesWhileGrowing, 0);
    EXPECT_EQ(first->updates, updatesWhileGrowing);
    ASSERT_EQ(renderer->blockCount(), static_cast<int>(model.blocks().size()));
    const auto* last = static_cast<CountingLabel*>(renderer->blockView(renderer->blockCount() - 1));
    EXPECT_EQ(last->text(), answer.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts).last());
}

TEST(InlineRenderer, ThemeCodeBuilderAndSurroundings)
{
    kitTestApp();
    BlockRegistry registry;
    QStringList built;
    VornDocEnvironment seen;
    registry.add(NativeBlock::Case::divider, {[&](const NativeBlock&, const VornDocEnvironment& environment, QWidget* parent) {
                                                 seen = environment;
                                                 return new QWidget(parent);
                                             },
                                             {}});
    QWidget window;
    VornDocEnvironment surroundings;
    surroundings.depth = 3;
    surroundings.vornTheme.radiusCard = 7;
    VornDocEnvironment::set(&window, surroundings);
    auto* renderer = new VornDocInlineRenderer(
        &window,
        [&](const std::optional<QString>& language, const std::optional<QString>& path, const QString& content,
            QWidget* parent) -> QWidget* {
            built << language.value_or("-") + u'|' + path.value_or("-") + u'|' + content;
            return new QLabel(content, parent);
        },
        registry);

    block::Code code;
    code.language = QStringLiteral("js");
    code.content = QStringLiteral("x()");
    renderer->show({NativeBlock(code), NativeBlock(block::Divider{})});
    EXPECT_EQ(built, QStringList{"js|-|x()"});
    EXPECT_EQ(renderer->blockView(0)->objectName(), "vorndoc.code");
    EXPECT_EQ(seen.depth, 3);
    EXPECT_EQ(seen.vornTheme.radiusCard, 7);

    VornTheme own = VornTheme::vornSimple();
    own.radiusCard = 21;
    renderer->show({NativeBlock(code), NativeBlock(block::Divider{})}, own);
    EXPECT_EQ(VornDocEnvironment::of(renderer->blockView(1)).vornTheme.radiusCard, 21);

    // Without a builder the dispatcher draws the code block (here: a placeholder naming it).
    VornDocInlineRenderer plain(nullptr, {}, registry);
    plain.show({NativeBlock(code)});
    EXPECT_EQ(plain.blockView(0)->objectName(), "vorndoc.placeholder.code");
}

TEST(InlineRenderer, AChangeAboveReachesTheKeptBlocks)
{
    kitTestApp();
    QWidget window;
    auto* renderer = new VornDocInlineRenderer(&window);
    renderer->show({NativeBlock(block::Divider{})});
    QWidget* kept = renderer->blockView(0);
    VornDocEnvironment environment;
    environment.host.chatInputEnabled = false;
    VornDocEnvironment::set(&window, environment);
    EXPECT_EQ(renderer->blockView(0), kept);
    EXPECT_FALSE(VornDocEnvironment::of(kept).host.chatInputEnabled);
}

} // namespace

namespace {

// A painted block that asks for its own width and remembers every width it was laid out at.
class WidthRecordingView final : public VornDocPaintedView {
public:
    WidthRecordingView(int preferred, QWidget* parent) : VornDocPaintedView(parent), preferred_(preferred) {}
    mutable QList<int> widths;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override
    {
        widths << width;
        auto layout = std::make_unique<VornDocPaintedLayout>();
        layout->height = 24000 / width;
        return layout;
    }
    int preferredWidth() const override { return preferred_; }

private:
    int preferred_;
};

} // namespace

TEST(InlineRenderer, BlocksAreLaidOutOnlyAtTheirOwnWidthAndTheDocumentsWidth)
{
    kitTestApp();
    BlockRegistry registry;
    QList<WidthRecordingView*> views;
    const int preferred[] = {200, 600};
    registry.add(NativeBlock::Case::divider, {[&](const NativeBlock&, const VornDocEnvironment&, QWidget* parent) {
                                                 views << new WidthRecordingView(preferred[views.size() % 2], parent);
                                                 return views.back();
                                             },
                                             {}});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* renderer = new VornDocInlineRenderer(&window, {}, registry);
    column->addWidget(renderer);
    renderer->show({NativeBlock(block::Divider{}), NativeBlock(block::Divider{})});
    ASSERT_EQ(views.size(), 2);

    const int width = 480;
    const int height = column->totalHeightForWidth(width);
    EXPECT_EQ(height, 24000 / width * 2 + VornDocInlineRenderer::spacing);
    window.resize(width, height);
    column->activate();
    QCoreApplication::processEvents();
    (void)window.grab();
    // The widest block's width is no width the narrow one is ever shown at.
    for (int index = 0; index < 2; ++index) {
        for (int laid : views[index]->widths) EXPECT_TRUE(laid == preferred[index] || laid == width) << index << " at " << laid;
        EXPECT_EQ(views[index]->width(), width);
    }
    // Placed, the document asks for its height at the width it has.
    EXPECT_EQ(renderer->sizeHint(), QSize(600, height));
}

namespace {

// What a screen reader finds under `node`, in its reading order: each shown element's role, name,
// value, the states that say what is lit, selected or open, and where it stands in `origin`.
void describeHeard(QAccessibleInterface* node, const QPoint& origin, int depth, QString& out)
{
    if (!node || !node->isValid()) return;
    const QAccessible::State state = node->state();
    if (state.invisible) return;
    const QRect at = node->rect().translated(-origin);
    out += QString(depth * 2, u' ')
           + QStringLiteral("%1 \"%2\" =\"%3\"%4%5%6%7 %8,%9 %10x%11\n")
                 .arg(int(node->role()))
                 .arg(node->text(QAccessible::Name), node->text(QAccessible::Value))
                 .arg(state.checked ? " checked" : "", state.selected ? " selected" : "", state.expanded ? " open" : "",
                      state.collapsed ? " closed" : "")
                 .arg(at.x())
                 .arg(at.y())
                 .arg(at.width())
                 .arg(at.height());
    for (int i = 0; i < node->childCount(); ++i) describeHeard(node->child(i), origin, depth + 1, out);
}

// The renderer once every slice, deferred show and deletion has run.
std::string settled(VornDocInlineRenderer& renderer)
{
    for (int i = 0; i < 50 && (renderer.drawnCount() < renderer.blockCount() || i < 3); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // As tall as its blocks need, as the reply that holds it places it.
    const int height = renderer.heightForWidth(renderer.width());
    renderer.resize(renderer.width(), height > 0 ? height : renderer.sizeHint().height());
    QCoreApplication::processEvents();
    QString out;
    describeHeard(QAccessible::queryAccessibleInterface(&renderer), renderer.mapToGlobal(QPoint()), 0, out);
    return out.toStdString();
}

// Every kind of block the kit draws, and prose whose pieces a stream cuts anywhere (between the halves
// of an astral character too), ends streamed in pieces of one and of seven characters as it ends given
// at once: what is lit, selected and open, what a screen reader reads and in what order, and where.
TEST(InlineRenderer, AStreamedAnswerEndsAsTheSameAnswerGivenAtOnce)
{
    kitTestApp();
    registerKitBlockViews();
    QStringList answers;
    for (const VornBlockEntry& entry : VornBlockCatalog::all())
        if (!entry.vornUsage.trimmed().isEmpty()) answers << entry.vornUsage.trimmed();
    answers << QStringLiteral("| Pedal | Gain |\n| --- | --- |\n| Drive | 6 |\n\n<!-- :: -->\n\nThe rig after the table.")
            << QStringLiteral("Tone \U0001F3B8 with **drive** at six, \U0001F39B\uFE0F the delay at `380 ms`.\n\n- one\n- two");
    DefaultVornDocParser parser;
    const auto drawn = [](QWidget& window, const std::vector<NativeBlock>& blocks) {
        auto* renderer = window.findChild<VornDocInlineRenderer*>();
        renderer->show(blocks);
        return renderer;
    };
    const auto window = [] {
        auto shown = std::make_unique<QWidget>();
        (new VornDocInlineRenderer(shown.get()))->resize(640, 0);
        shown->resize(640, 2000);
        shown->show();
        return shown;
    };
    for (const QString& answer : answers) {
        const std::vector<NativeBlock> whole = parser.parseVornDoc(answer);
        auto atOnceWindow = window();
        const std::string atOnce = settled(*drawn(*atOnceWindow, whole));
        for (const int piece : {1, 7}) {
            auto streamedWindow = window();
            VornDocInlineRenderer* renderer = nullptr;
            for (qsizetype end = piece; end < answer.size() + piece; end += piece)
                renderer = drawn(*streamedWindow, parser.parseVornDoc(answer.left(end)));
            EXPECT_EQ(settled(*renderer), atOnce) << "in pieces of " << piece << ":\n" << answer.toStdString();
        }
    }
}

} // namespace

namespace {

// Prose whose every update takes a while, as a long table of contents does.
constexpr qint64 slowUpdateNs = 4'000'000;

void registerSlowProse(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::markdown,
                 {[](const NativeBlock& b, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new CountingLabel(b.get_if<block::Markdown>()->content, parent);
                  },
                  [](QWidget* view, const NativeBlock& b, const VornDocEnvironment&) {
                      QElapsedTimer spent;
                      spent.start();
                      while (spent.nsecsElapsed() < slowUpdateNs) {
                      }
                      auto* label = static_cast<CountingLabel*>(view);
                      label->setText(b.get_if<block::Markdown>()->content);
                      ++label->updates;
                  }});
}

std::vector<NativeBlock> roundOfProse(int blocks, int round)
{
    std::vector<NativeBlock> answer;
    for (int i = 0; i < blocks; ++i) {
        block::Markdown payload;
        payload.content = QStringLiteral("Block %1 of round %2").arg(i).arg(round);
        answer.emplace_back(std::move(payload));
    }
    return answer;
}

// A streamed answer's new payload that changes every drawn block (each table of contents gains the new
// heading): the block at the end, where the answer grows, is brought in line at once, the others
// within the turn's budget, the rest on the turns after, until the answer is the one given.
TEST(InlineRenderer, ANewPayloadChangingEveryDrawnBlockIsBroughtInLineOverTurnsTheLastFirst)
{
    kitTestApp();
    BlockRegistry registry;
    registerSlowProse(registry);
    QWidget window;
    auto* renderer = new VornDocInlineRenderer(&window, {}, registry);
    renderer->resize(600, 900);
    window.resize(600, 900);
    window.show();
    constexpr int blocks = 40;
    renderer->show(roundOfProse(blocks, 0));
    ASSERT_EQ(renderer->drawnCount(), blocks);
    const auto label = [&](int i) { return static_cast<CountingLabel*>(renderer->blockView(i)); };
    const auto updated = [&] {
        int count = 0;
        for (int i = 0; i < blocks; ++i) count += label(i)->updates;
        return count;
    };

    renderer->show(roundOfProse(blocks, 1));
    EXPECT_EQ(label(blocks - 1)->text(), QStringLiteral("Block 39 of round 1"));
    // However slow the machine, no more updates fit in one budget than it holds.
    const int mostInOneTurn = int(VornDocDrawingSlices::turnBudgetNs / slowUpdateNs) + 2;
    EXPECT_LE(updated(), mostInOneTurn);
    int turns = 0;
    while (updated() < blocks) {
        ASSERT_LT(++turns, 10'000);
        const int before = updated();
        // One turn of the loop.
        QCoreApplication::processEvents();
        EXPECT_LE(updated() - before, mostInOneTurn);
    }
    EXPECT_GT(turns, 1);
    for (int i = 0; i < blocks; ++i) {
        EXPECT_EQ(label(i)->updates, 1) << "block " << i;
        EXPECT_EQ(label(i)->text(), QStringLiteral("Block %1 of round 1").arg(i));
    }
}

} // namespace

namespace {

// Which widgets hear the window go inactive and active again.
struct ActivationHeard final : QObject {
    QSet<QObject*> heard;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) heard.insert(watched);
        return false;
    }
};

// A long answer in a chat's scroll view: the views on screen hear the window go inactive when another
// window takes the keyboard, and active again, as does the focus far down the answer; those far from
// the view are left out (every row of a megabyte's answer heard it, each handing it on to all its own
// widgets).
TEST(InlineRenderer, TheViewsOnScreenHearTheWindowsActivationThoseFarFromItAreLeftOut)
{
    kitTestApp();
    BlockRegistry registry;
    registerCountingProse(registry);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    column->addWidget(scroll);
    auto* renderer = new VornDocInlineRenderer(nullptr, {}, registry);
    scroll->setWidget(renderer);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    constexpr int blocks = 600;
    renderer->show(roundOfProse(blocks, 0));
    for (int turn = 0; turn < 10'000 && renderer->drawnCount() < blocks; ++turn) QCoreApplication::processEvents();
    ASSERT_EQ(renderer->drawnCount(), blocks);
    // A link far down holds the focus.
    auto* focused = new QLineEdit(renderer->blockView(400));
    focused->show();
    focused->setFocus();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget(), focused);

    ActivationHeard heard;
    qApp->installEventFilter(&heard);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    qApp->removeEventFilter(&heard);

    EXPECT_TRUE(heard.heard.contains(renderer->blockView(0)));
    EXPECT_TRUE(heard.heard.contains(renderer->blockView(400)));
    EXPECT_TRUE(heard.heard.contains(focused));
    EXPECT_FALSE(heard.heard.contains(renderer->blockView(300)));
    EXPECT_FALSE(heard.heard.contains(renderer->blockView(blocks - 1)));
}

} // namespace
