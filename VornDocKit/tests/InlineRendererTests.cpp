#include "GrowingAnswer.h"
#include "KitTestApp.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocSoftWrap.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QLabel>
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
