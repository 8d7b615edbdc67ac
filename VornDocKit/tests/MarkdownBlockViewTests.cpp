#include "KitDocumentWindow.h"
#include "KitTestApp.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocFonts.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

const char* const everySegment = "# Title\n"
                                 "A paragraph with `code` and a [link](/guide).\n"
                                 "\n"
                                 "> quoted\n"
                                 "\n"
                                 "- one\n"
                                 "  - two\n"
                                 "1. first\n"
                                 "\n"
                                 "| a | b |\n|---|---|\n| 1 | 2 |\n"
                                 "\n"
                                 "```js\nlet x = 1;\n```\n"
                                 "![logo](img/logo.png)\n"
                                 "---\n"
                                 "## Later";

struct ShownProse {
    // The kit's views in the shared registry whichever test of the process runs first, so what the
    // dispatcher draws for a table, fence or image does not hang on the order.
    bool app = (kitTestApp(), registerKitBlockViews(), true);
    QWidget window;
    MarkdownBlockView* view = nullptr;

    ShownProse(const QString& text, VornDocReadingStyle style = VornDocReadingStyle::standard)
    {
        VornDocEnvironment environment;
        environment.readingStyle = style;
        VornDocEnvironment::set(&window, environment);
        view = new MarkdownBlockView(text, environment, &window);
        view->resize(600, 10);
        window.resize(600, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->setAlignment(Qt::AlignTop);
        window.show();
        layout->activate();
        QCoreApplication::processEvents();
    }
    VornDocProseText* prose(int segment) const { return dynamic_cast<VornDocProseText*>(view->segmentView(segment)); }
    QList<VornDocProseText*> proseIn(int segment) const
    {
        // The prose views have no meta-object of their own: find widgets and keep the prose ones.
        QList<VornDocProseText*> found;
        for (QWidget* child : view->segmentView(segment)->findChildren<QWidget*>())
            if (auto* prose = dynamic_cast<VornDocProseText*>(child)) found << prose;
        return found;
    }
};

TEST(MarkdownBlockView, EmptyTextDrawsAnEmptyStack)
{
    for (const char* text : {"", "\n\n  \n"}) {
        ShownProse shown(QString::fromUtf8(text));
        EXPECT_TRUE(shown.view->segments().isEmpty());
        EXPECT_EQ(shown.view->segmentCount(), 0);
        EXPECT_FALSE(shown.view->macSegments().has_value());
    }
}

TEST(MarkdownBlockView, DrawsEverySegmentInTheStandardLook)
{
    ShownProse shown(QString::fromUtf8(everySegment));
    // Fences are read because the text holds three backticks.
    ASSERT_TRUE(shown.view->macSegments().has_value());
    EXPECT_EQ(shown.view->segments().size(), 9);  // fences off: the fence lines are one paragraph
    EXPECT_EQ(shown.view->segments()[5], MarkdownSegment::paragraph("```js let x = 1; ```"));
    ASSERT_EQ(shown.view->segmentCount(), 9);
    EXPECT_EQ(shown.view->layout()->spacing(), 8);

    VornDocProseText* title = shown.prose(0);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->plainText(), "Title");
    EXPECT_EQ(title->contentsMargins().top(), 8);
    EXPECT_TRUE(title->style().selectable);
    EXPECT_EQ(title->style().font.pixelSize(), 28);

    VornDocProseText* paragraph = shown.prose(1);
    EXPECT_EQ(paragraph->plainText(), "A paragraph with code and a link.");
    EXPECT_EQ(paragraph->style().font.pixelSize(), 17);
    EXPECT_EQ(paragraph->style().lineSpacing, 0);
    EXPECT_TRUE(paragraph->style().selectable);

    VornDocProseText* quote = shown.prose(2);
    EXPECT_EQ(quote->plainText(), "quoted");
    EXPECT_TRUE(quote->style().font.italic());
    EXPECT_EQ(quote->style().ink, VornDocProseText::Ink::secondary);
    EXPECT_FALSE(quote->style().selectable);

    // The list: markers and texts, the second item one level in by 16 points, no list indent.
    const QList<VornDocProseText*> items = shown.proseIn(3);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->plainText(), "\u2022");
    EXPECT_EQ(items[1]->plainText(), "one");
    EXPECT_EQ(items[2]->plainText(), "\u25E6");
    EXPECT_EQ(items[4]->plainText(), "1.");
    EXPECT_FALSE(items[1]->style().selectable);
    EXPECT_EQ(shown.view->segmentView(3)->layout()->contentsMargins().left(), 0);
    EXPECT_EQ(items[2]->mapTo(shown.view, QPoint(0, 0)).x() - items[0]->mapTo(shown.view, QPoint(0, 0)).x(), 16);
    EXPECT_GE(items[0]->width(), 16);

    // Table, fence and image go through the dispatcher to the kit's own views.
    EXPECT_NE(shown.view->segmentView(4)->findChild<QWidget*>("vorndoc.dataTable"), nullptr);
    EXPECT_NE(shown.view->segmentView(5)->findChild<QWidget*>("vorndoc.code"), nullptr);
    EXPECT_NE(shown.view->segmentView(6)->findChild<QWidget*>("vorndoc.figure"), nullptr);
    EXPECT_EQ(shown.view->segmentView(4)->layout()->contentsMargins(), QMargins(0, 2, 0, 2));
    EXPECT_EQ(shown.view->segmentView(7)->height(), 9);
    EXPECT_EQ(shown.prose(8)->contentsMargins().top(), 4);

    // Segments stack 8 points apart, full width.
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(shown.view->segmentView(i)->y() - shown.view->segmentView(i - 1)->geometry().bottom() - 1, 8) << i;
        EXPECT_EQ(shown.view->segmentView(i)->width(), shown.view->width()) << i;
    }
}

TEST(MarkdownBlockView, TheMacLookUsesTheReadingMetricsAndPasses)
{
    ShownProse shown(QString::fromUtf8(everySegment), VornDocReadingStyle::dorIdu);
    EXPECT_EQ(shown.view->layout()->spacing(), 10);
    EXPECT_EQ(shown.prose(0)->contentsMargins(), QMargins(0, 0, 0, 10));
    EXPECT_EQ(shown.prose(0)->style().font.pixelSize(), 27);
    EXPECT_EQ(shown.prose(8)->contentsMargins(), QMargins(0, 22, 0, 10));
    EXPECT_EQ(shown.prose(8)->style().font.pixelSize(), 19);
    EXPECT_EQ(shown.prose(1)->style().font.pixelSize(), 14);
    EXPECT_DOUBLE_EQ(shown.prose(1)->style().lineSpacing, 14 * 1.45 - 14);
    EXPECT_EQ(shown.view->segmentView(3)->layout()->contentsMargins().left(), 20);
    // The inline code span was restyled for the Mac look.
    int restyled = 0;
    for (const auto& range : shown.prose(1)->attributedText().formats)
        if (range.format.background().style() != Qt::NoBrush) ++restyled;
    EXPECT_EQ(restyled, 1);

    // A hand line break is softened in the Mac look and kept in the standard one.
    ShownProse mac(QStringLiteral("one  \ntwo"), VornDocReadingStyle::dorIdu);
    EXPECT_EQ(mac.prose(0)->plainText(), "one two");
    ShownProse standard(QStringLiteral("one  \ntwo"));
    EXPECT_EQ(standard.prose(0)->plainText(), "one\ntwo");

    // Switching the look above draws again from the cached reading.
    VornDocEnvironment environment = VornDocEnvironment::of(&standard.window);
    environment.readingStyle = VornDocReadingStyle::dorIdu;
    VornDocEnvironment::set(&standard.window, environment);
    EXPECT_EQ(standard.prose(0)->plainText(), "one two");
}

TEST(MarkdownBlockView, ACaseOfTextWithoutFencesHasNoFencedReading)
{
    ShownProse shown(QStringLiteral("``not a fence``\n\n# Head"));
    EXPECT_FALSE(shown.view->macSegments().has_value());
    const MarkdownBlockView::InlineCache cache = MarkdownBlockView::inlineCache(
        MarkdownSegment::parse(QStringLiteral("# h\n\n- a\n- b\n\n---\n\n| x |\n|---|"), false));
    ASSERT_EQ(cache.size(), 4);
    EXPECT_EQ(cache[0].size(), 1);
    EXPECT_EQ(cache[1].size(), 2);
    EXPECT_EQ(cache[2].size(), 0);
    EXPECT_EQ(cache[3].size(), 0);
    EXPECT_EQ(VornDocInlineMarkdown::plainText(MarkdownBlockView::inlineAttributed(QStringLiteral("*a*  b"))), "a  b");
}

TEST(MarkdownBlockView, LinksGoThroughTheOneLinkRule)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scope(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    ShownProse shown(QStringLiteral("[route](/docs/intro)\n\n[web](https://example.com/a)\n\n[file](file:///etc/passwd)\n\n"
                               "[app](zoommtg://join)"));
    const auto clickLink = [&](int segment) {
        VornDocProseText* prose = shown.prose(segment);
        const QPoint inside(prose->contentsRect().left() + 3, prose->contentsRect().center().y());
        EXPECT_FALSE(prose->linkAt(inside).isEmpty()) << segment;
        QTest::mouseClick(prose, Qt::LeftButton, {}, inside);
    };
    clickLink(0);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/docs/intro");
    clickLink(1);
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://example.com/a"));
    // A scheme the link policy refuses opens nothing, where the system's default action would open it.
    clickLink(2);
    clickLink(3);
    EXPECT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(navigations.size(), 1);
}

// A new text, as a stream grows one: read on from the last blank line the two texts share, it gives the
// segments of the whole text read at once, drawn as a fresh view draws them, and the segments that did
// not change keep their views.
TEST(MarkdownBlockView, ANewTextKeepsTheViewsOfTheSegmentsThatDidNotChange)
{
    const struct {
        const char* name;
        const char* before;
        const char* after;
        QList<int> kept;
    } cases[] = {
        {"the last paragraph grows", "# Title\n\nFirst one.\n\nSecond", "# Title\n\nFirst one.\n\nSecond grows on", {0, 1}},
        {"a paragraph after a blank line", "A.\n\nB.", "A.\n\nB.\n\nC.", {0, 1}},
        {"a line that joins the paragraph before it", "A.\n\nB.", "A.\n\nB.\nmore", {0}},
        {"a line that joins the list before it", "A.\n\n- one\n- two", "A.\n\n- one\n- two\n- three", {0, 1}},
        {"a change in the middle", "A.\n\nB.\n\nC.", "A.\n\nX.\n\nC.", {0, 2}},
        {"the text shrinks", "A.\n\nB.\n\nC.", "A.", {0}},
        {"a fence opened late", "A.\n\nB.", "A.\n\nB.\n\n```sh\nx\n\n# not a heading", {0, 1}},
        {"a fence closed late", "A.\n\n```\nx\n\ny", "A.\n\n```\nx\n\ny\n```\n\nZ.", {0, 1}},
        {"the fence goes", "A.\n\n```\nx\n```", "A.\n\nB.", {0}},
        {"a carriage return before the line feed", "A.\r", "A.\r\n\nB.", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShownProse shown(QString::fromUtf8(c.before));
        QList<QWidget*> before;
        for (int i = 0; i < shown.view->segmentCount(); ++i) before << shown.view->segmentView(i);
        const QString after = QString::fromUtf8(c.after);
        shown.view->setContent(after);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.view->segments(), MarkdownSegment::parse(after, false));
        if (after.contains(QStringLiteral("```")))
            EXPECT_EQ(shown.view->macSegments(), MarkdownSegment::parse(after, true));
        else
            EXPECT_FALSE(shown.view->macSegments());
        ShownProse fresh(after);
        ASSERT_EQ(shown.view->segmentCount(), fresh.view->segmentCount());
        for (int i = 0; i < fresh.view->segmentCount(); ++i) {
            QWidget* now = shown.view->segmentView(i);
            QWidget* drawn = fresh.view->segmentView(i);
            ASSERT_TRUE(now && drawn) << i;
            EXPECT_EQ(typeid(*now), typeid(*drawn)) << i;
            EXPECT_EQ(now->objectName(), drawn->objectName()) << i;
            if (auto* text = dynamic_cast<VornDocProseText*>(drawn))
                EXPECT_EQ(static_cast<VornDocProseText*>(now)->plainText(), text->plainText()) << i;
            EXPECT_EQ(now->geometry(), drawn->geometry()) << i;
            if (i < before.size()) EXPECT_EQ(now == before[i], c.kept.contains(i)) << i;
        }
    }
}

// A block of thousands of paragraphs: its top drawn at once, the rest on later turns of the loop, in
// chunks that stack the paragraphs as one column does.
TEST(MarkdownBlockView, ALongBlockIsDrawnASliceAtATime)
{
    // More than a fast machine draws within one turn's budget: an idle machine drew 2,000 in one.
    constexpr int paragraphs = 12000;
    QString text;
    for (int p = 0; p < paragraphs; ++p) text += QStringLiteral("Paragraph %1 of a long essay on the verse tone.\n\n").arg(p);
    ShownProse shown(text);
    MarkdownBlockView* view = shown.view;
    ASSERT_EQ(view->segmentCount(), paragraphs);
    EXPECT_GT(view->drawnCount(), 0);
    EXPECT_LT(view->drawnCount(), paragraphs) << "drawn in one turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->drawnCount() == paragraphs; }, 60'000));
    // Out of the window's column, which squeezes it into the window: at the height it needs.
    shown.window.layout()->removeWidget(view);
    view->resize(view->width(), view->heightForWidth(view->width()));
    QCoreApplication::processEvents();
    int bottom = -1;
    for (int i = 0; i < paragraphs; ++i) {
        auto* prose = shown.prose(i);
        ASSERT_TRUE(prose) << i;
        EXPECT_TRUE(prose->plainText().startsWith(QStringLiteral("Paragraph %1 ").arg(i))) << i;
        const QRect at(prose->mapTo(view, QPoint()), prose->size());
        if (bottom >= 0) EXPECT_EQ(at.top() - bottom, MarkdownBlockView::standardSpacing) << i;
        EXPECT_EQ(at.width(), view->width()) << i;
        bottom = at.bottom() + 1;
    }
    EXPECT_EQ(bottom, view->height());
}

// A list of hundreds of items: numbered, with items one level in, between two paragraphs.
QString longList(int items, bool closed = true)
{
    QString text = QStringLiteral("The setlist, song by song.\n\n");
    for (int i = 1; i <= items; ++i)
        text += i % 5 == 0 ? QStringLiteral("  - a capo on the %1th fret, the bridge played softer than the verse\n").arg(i)
                           : QStringLiteral("%1. Song %1: drive at six, a delay of 380 ms\n").arg(i);
    return closed ? text + QStringLiteral("\nThat is the whole night.") : text;
}

// The markers and texts of a list's items, in the order they stand.
QList<VornDocProseText*> itemTexts(QWidget* list)
{
    QList<VornDocProseText*> found;
    for (QWidget* child : list->findChildren<QWidget*>())
        if (auto* prose = dynamic_cast<VornDocProseText*>(child)) found << prose;
    return found;
}

// A long list is drawn over turns, as a long block's paragraphs are, and stands as the list drawn at
// once stood: each item 4 points below the one above, numbered, one level in by 16 points, and the
// prose after it one segment's spacing below.
TEST(MarkdownBlockView, ALongListIsDrawnOverTurnsAndStandsAsOneList)
{
    constexpr int items = 5000; // more than a fast machine draws within one turn's budget
    ShownProse shown(longList(items));
    MarkdownBlockView* view = shown.view;
    ASSERT_EQ(view->segmentCount(), 3);
    ASSERT_EQ(view->segments()[1].kind, MarkdownSegment::Kind::list);
    EXPECT_LT(view->drawnCount(), 3) << "the whole list drawn in one turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->drawnCount() == 3; }, 60'000));
    shown.window.layout()->removeWidget(view);
    view->resize(view->width(), view->heightForWidth(view->width()));
    QCoreApplication::processEvents();

    QWidget* list = view->segmentView(1);
    const QList<VornDocProseText*> texts = itemTexts(list);
    ASSERT_EQ(texts.size(), 2 * items);
    int bottom = -1;
    for (int i = 1; i <= items; ++i) {
        VornDocProseText* marker = texts[2 * (i - 1)];
        VornDocProseText* text = texts[2 * (i - 1) + 1];
        const bool nested = i % 5 == 0;
        EXPECT_EQ(marker->plainText(), nested ? QStringLiteral("\u25E6") : QStringLiteral("%1.").arg(i)) << i;
        EXPECT_TRUE(text->plainText().startsWith(nested ? QStringLiteral("a capo on the %1th").arg(i) : QStringLiteral("Song %1:").arg(i))) << i;
        EXPECT_EQ(marker->mapTo(view, QPoint()).x(), nested ? 16 : 0) << i;
        const QRect row(text->parentWidget()->mapTo(view, QPoint()), text->parentWidget()->size());
        if (bottom >= 0) EXPECT_EQ(row.top() - bottom, 4) << "item " << i;
        EXPECT_EQ(row.width(), view->width()) << i;
        bottom = row.bottom() + 1;
    }
    EXPECT_EQ(list->mapTo(view, QPoint()).y() + list->height(), bottom);
    EXPECT_EQ(view->segmentView(2)->mapTo(view, QPoint()).y() - bottom, MarkdownBlockView::standardSpacing);
}

// A long list that grows, as a stream grows it, keeps the rows of the runs of items it had, and ends
// as the same list drawn at once, whether prose follows it or the text ends with it.
TEST(MarkdownBlockView, ALongListThatGrowsKeepsItsRunsAndEndsAsTheListDrawnAtOnce)
{
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "prose after the list" : "the text ends with the list");
        ShownProse shown(longList(200, closed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.view->drawnCount() == shown.view->segmentCount(); }, 60'000));
        const QList<VornDocProseText*> before = itemTexts(shown.view->segmentView(1));
        shown.view->setContent(longList(260, closed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.view->drawnCount() == shown.view->segmentCount(); }, 60'000));
        ShownProse fresh(longList(260, closed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fresh.view->drawnCount() == fresh.view->segmentCount(); }, 60'000));
        for (ShownProse* prose : {&shown, &fresh}) {
            prose->window.layout()->removeWidget(prose->view);
            prose->view->resize(prose->view->width(), prose->view->heightForWidth(prose->view->width()));
        }
        QCoreApplication::processEvents();
        const QList<VornDocProseText*> now = itemTexts(shown.view->segmentView(1));
        const QList<VornDocProseText*> drawn = itemTexts(fresh.view->segmentView(1));
        ASSERT_EQ(now.size(), 2 * 260);
        ASSERT_EQ(drawn.size(), now.size());
        for (qsizetype i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i]->plainText(), drawn[i]->plainText()) << i;
            EXPECT_EQ(QRect(now[i]->mapTo(shown.view, QPoint()), now[i]->size()),
                      QRect(drawn[i]->mapTo(fresh.view, QPoint()), drawn[i]->size())) << i;
        }
        // Three whole runs of 64 items, 384 texts, stand as they were.
        for (qsizetype i = 0; i < 2 * 192; ++i) EXPECT_EQ(now[i], before[i]) << i;
        EXPECT_EQ(shown.view->height(), fresh.view->height());
    }
}

// Pictures of a long list, numbered and nested, in both appearances: vorndockit-markdown/long-list.
TEST(MarkdownBlockView, PicturesOfALongList)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    ShownProse shown(longList(90));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.view->drawnCount() == shown.view->segmentCount(); }, 60'000));
    // Out of the window's column, which squeezes it into the window: the window as tall as the list.
    shown.window.layout()->removeWidget(shown.view);
    shown.view->resize(shown.view->width(), shown.view->heightForWidth(shown.view->width()));
    shown.window.setFixedHeight(shown.view->height());
    Platform::ViewKit::Testing::settleEvents();
    grabOnSchemeGround(shown.window, "vorndockit-markdown", "long-list");
}

// Long prose blocks of one answer share the turn's drawing budget, one after the other: each drawing on
// its own, K blocks drew K slices in a turn. A block is drawn on from its first screens only once every
// block above it is drawn whole.
TEST(MarkdownBlockView, LongBlocksOfOneAnswerAreDrawnOneAfterTheOtherWithinOneBudget)
{
    kitTestApp();
    registerKitBlockViews();
    QString text;
    // Drawn whole, more than a few turns' budget on any machine: at 400 paragraphs a block the whole
    // answer took about one budget here, and now and then went in one turn, with nothing left to see.
    constexpr int blocks = 6;
    constexpr int paragraphs = 1600;
    for (int b = 0; b < blocks; ++b) {
        for (int p = 0; p < paragraphs; ++p) text += QStringLiteral("Block %1, paragraph %2 on the verse tone.\n\n").arg(b).arg(p);
        text += QStringLiteral("::divider\n::\n\n");
    }
    QWidget window;
    auto* renderer = new VornDocInlineRenderer(&window);
    renderer->resize(600, 900);
    window.resize(600, 900);
    window.show();
    renderer->show(DefaultVornDocParser().parseVornDoc(text));
    QList<MarkdownBlockView*> views;
    for (int i = 0; i < renderer->blockCount(); ++i)
        if (auto* view = dynamic_cast<MarkdownBlockView*>(renderer->blockView(i))) views << view;
    ASSERT_EQ(views.size(), blocks);
    const auto whole = [](const MarkdownBlockView* view) { return view->drawnCount() == view->segmentCount(); };
    int turns = 0;
    while (!std::all_of(views.begin(), views.end(), whole)) {
        ASSERT_LT(++turns, 100'000);
        QCoreApplication::processEvents();
        const auto firstUnfinished = std::find_if_not(views.begin(), views.end(), whole);
        for (auto later = firstUnfinished + (firstUnfinished == views.end() ? 0 : 1); later < views.end(); ++later)
            ASSERT_LE((*later)->drawnCount(), int(VornDocDrawingSlices::firstDrawn))
                << "block " << (later - views.begin()) << " drawn on before block " << (firstUnfinished - views.begin())
                << " was whole";
    }
    EXPECT_GT(turns, 1);
}

TEST(MarkdownBlockView, TheDispatcherDrawsMarkdownBlocksWithIt)
{
    kitTestApp();
    block::Markdown payload;
    payload.content = QStringLiteral("# Hi\n\ntext");
    QWidget parent;
    QWidget* view = BlockRegistry::shared().create(NativeBlock(payload), VornDocEnvironment{}, &parent);
    EXPECT_EQ(view->objectName(), "vorndoc.markdown");
    auto* prose = dynamic_cast<MarkdownBlockView*>(view);
    ASSERT_NE(prose, nullptr);
    EXPECT_EQ(prose->content(), payload.content);
    EXPECT_EQ(prose->segmentCount(), 2);
    payload.content = QStringLiteral("one");
    EXPECT_TRUE(BlockRegistry::shared().update(view, NativeBlock(payload), VornDocEnvironment{}));
    EXPECT_EQ(prose->segmentCount(), 1);
}

} // namespace
