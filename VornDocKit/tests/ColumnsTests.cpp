/*
 * Checks a block that lays cards two to a row and turns to sideways scrolling when a pair no
 * longer fits. The first tests work on plain values: the style resolved from a count and a width,
 * then the gallery's state table and printed calls. The later ones put real widgets in a document
 * window or a bare frame and read geometry back after pending events have settled. Two numbers
 * link both halves: a card stays readable down to 140 and the gap is 12, so a pair needs 292.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Columns/ColumnsBlockView.h"
#include "VornDocKit/Blocks/Columns/VornColumnsCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Platform::ViewKit::Scheme;

namespace {

TEST(ColumnsStyle, TwoUpOrScrollingAtTheReadableFloor)
{
    // Widths a caller could pass before it has a real measurement. Zero, negative, infinite and
    // NaN widths must all resolve to the plain layout, never to scrolling.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limit is 140 + 12 + 140 = 292 with half a unit of slack: 291.5 still fits and 291.4
    // scrolls. A single cell has no neighbour to fit, so it stays unscrolled even at 40. The last
    // row is padded for odd counts above one.
    const struct {
        int count;
        double width;
        bool scrolls;
        qsizetype rows;
        bool pads;
    } cases[] = {
        {3, 520, false, 2, true}, {3, 260, true, 2, true},  {2, 520, false, 1, false}, {1, 40, false, 1, false},
        {3, -1, false, 2, true},  {2, 291.5, false, 1, false}, {2, 291.4, true, 1, false}, {2, 0, false, 1, false},
        {2, -5, false, 1, false}, {2, inf, false, 1, false}, {2, nan, false, 1, false}, {4, 520, false, 2, false},
        {5, 520, false, 3, true}, {0, 520, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " cells at " << c.width);
        const VornColumnsStyle style = VornColumnsStyle::resolve(c.count, c.width);
        EXPECT_EQ(style.scrolls, c.scrolls);
        // The width is fixed at 140 only while scrolling; otherwise it is unset and the cells
        // share the room there is.
        EXPECT_EQ(style.cellWidth, c.scrolls ? std::optional(140.0) : std::nullopt);
        EXPECT_EQ(style.rows.size(), c.rows);
        EXPECT_EQ(style.padsLastRow, c.pads);
        EXPECT_EQ(style.isEmpty, c.count == 0);
    }
    // Rows hold cell indexes in reading order, so five cells give two full pairs and a last row
    // with index 4 alone.
    EXPECT_EQ(VornColumnsStyle::resolve(5, 520).rows, (QList<QList<int>>{{0, 1}, {2, 3}, {4}}));
}

TEST(ColumnsGallery, StatesKnobsAndPrintedCalls)
{
    // One line set per gallery state, matched by position, so reordering the states means
    // reordering this table. An unset cell width prints as "shared".
    const QStringList expected[] = {
        {"scrolls=false", "cellWidth=shared", "rows=2", "padsLastRow=true", "isEmpty=false"},
        {"scrolls=true", "cellWidth=140", "rows=2", "padsLastRow=true", "isEmpty=false"},
        {"scrolls=false", "cellWidth=shared", "rows=1", "padsLastRow=false", "isEmpty=false"},
        {"scrolls=false", "cellWidth=shared", "rows=1", "padsLastRow=false", "isEmpty=false"},
        {"scrolls=false", "cellWidth=shared", "rows=2", "padsLastRow=true", "isEmpty=false"},
        {"scrolls=false", "cellWidth=shared", "rows=0", "padsLastRow=false", "isEmpty=true"},
    };
    // Stops the test on a size mismatch, because the loop below indexes the expected table by
    // state and would run past its end.
    ASSERT_EQ(Catalog::columnsStates().size(), std::size(expected));
    for (qsizetype i = 0; i < Catalog::columnsStates().size(); ++i)
        EXPECT_EQ(galleryValueLines(Catalog::columnsStates()[i].values), expected[i]) << i;
    EXPECT_EQ(Catalog::columns().codeUsage, HOST_CODE(VornColumns({.cells = VornBlockCatalog::columnsCells(3)})));
    // The pick is text read as a whole number: "+2" gives 2, while empty text and "two" are no
    // numbers and fall back to 3.
    const struct {
        const char* pick;
        int count;
    } picks[] = {{"1", 1}, {"5", 5}, {"+2", 2}, {"", 3}, {"two", 3}};
    for (const auto& c : picks) {
        EXPECT_EQ(Catalog::columnsKnobProps(knobs({}, {{"cells", c.pick}})).count, c.count) << c.pick;
        // The printed call uses the decoded count, not the raw pick, so "two" prints
        // columnsCells(3) and agrees with what is drawn.
        EXPECT_EQ(Catalog::columnsKnobCode(knobs({}, {{"cells", c.pick}})),
                  QStringLiteral("VornColumns({.cells = VornBlockCatalog::columnsCells(%1)})").arg(c.count));
    }
    EXPECT_EQ(Catalog::columnsCells(4).size(), 4);
    EXPECT_EQ(Catalog::columnsCells(0).size(), 0);
}

// Gives the tests a window 520 wide, comfortably above the 292 a pair of cards needs, so a
// document starts out unscrolled.
class ColumnsView : public KitDocumentWindow {
protected:
    ColumnsView() : KitDocumentWindow(520, 600) {}
};

// The block measures the width it is given and scrolls once the window narrows below two readable cards.
TEST_F(ColumnsView, ScrollsOnceTheWindowNarrows)
{
    drawDocument(QStringLiteral("::columns\n:::column\n### One\n\nLeft.\n:::\n:::column\n### Two\n\nRight.\n:::\n"
                                ":::column\n### Three\n\nAlone.\n:::\n::\n"));
    auto* columns = window->findChild<VornColumns*>();
    ASSERT_NE(columns, nullptr);
    // Confirms the starting condition. Were the block given less than a pair needs, the missing
    // scroll area on the next line would prove nothing.
    EXPECT_GT(columns->availableWidth(), 292);
    EXPECT_EQ(columns->scrollArea(), nullptr);
    const QList<QWidget*> cards = columns->cards();
    ASSERT_EQ(cards.size(), 3);
    // Two up, and the lone third card keeps the left column's width.
    EXPECT_EQ(cards[0]->y(), cards[1]->y());
    EXPECT_EQ(cards[2]->x(), cards[0]->x());
    EXPECT_EQ(cards[2]->width(), cards[0]->width());
    // The right card starts exactly one gap of 12 after the left card ends.
    EXPECT_EQ(cards[1]->x(), cards[0]->width() + 12);

    renderer->resize(260, 600);
    window->resize(260, 600);
    Platform::ViewKit::Testing::settleEvents();
    // The scroll area exists only while scrolling, so its presence is the sign of the switch. It
    // must be non-null here before the checks on the scrolled layout mean anything.
    ASSERT_NE(columns->scrollArea(), nullptr);
    EXPECT_TRUE(columns->style().scrolls);
    // The cards are asked for again instead of reusing the list taken before the resize.
    for (QWidget* card : columns->cards()) EXPECT_GE(card->width(), 140);
    // The grid must be wider than the block, or there would be nothing to scroll to.
    EXPECT_GT(columns->grid()->width(), columns->width());

    // The switch has to work both ways: back at 520 the scroll area is gone again.
    renderer->resize(520, 600);
    window->resize(520, 600);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(columns->scrollArea(), nullptr);
}

// The prose pieces under `root` (the class has no meta-object of its own to find it by).
QList<VornDocProseText*> proseIn(QWidget* root)
{
    QList<VornDocProseText*> found;
    // Searches all descendants as plain widgets and sorts out the prose by dynamic_cast. The
    // pointers still belong to the widget tree, so the list must not outlive it.
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* text = dynamic_cast<VornDocProseText*>(child)) found << text;
    return found;
}

// Prose that wraps where it is narrower than its natural width keeps every line: in a card of a narrow
// grid, and in a document narrower than a reading width.
TEST_F(ColumnsView, ProseThatWrapsKeepsEveryLine)
{
    const struct {
        const char* name;
        int width;
        const char* markup;
    } cases[] = {
        {"cards", 330,
         "::columns\n### Shoes Included\n\nEvery rental includes shoes, socks and a bag for the way home.\n---\n"
         "### Same-Day Service\n\nNeed it fast? Ask at the counter before noon.\n::\n"},
        {"document", 300,
         "A paragraph long enough to wrap onto three or four lines once the document is this narrow, "
         "so that its last words sit well below its first line.\n\nAnd a second one after it.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is set before the document is drawn, so the prose is laid out narrow from the
        // start.
        renderer->resize(c.width, 600);
        window->resize(c.width, 600);
        drawDocument(QString::fromUtf8(c.markup));
        const QList<VornDocProseText*> prose = proseIn(renderer);
        ASSERT_FALSE(prose.isEmpty());
        bool wrapped = false;
        for (VornDocProseText* text : prose) {
            SCOPED_TRACE(text->plainText().toStdString());
            const int needed = text->heightForWidth(text->width());
            // A text has wrapped if it needs more height at its own width than at 10000, which is
            // far wider than these texts run.
            wrapped |= needed > text->heightForWidth(10000);
            EXPECT_EQ(text->height(), needed);
            // Its whole height lies within the view that holds it.
            QWidget* holder = text->parentWidget();
            EXPECT_LE(text->geometry().bottom(), holder->contentsRect().bottom());
        }
        // Without at least one wrapped text the height checks would pass without testing what the
        // case is about.
        EXPECT_TRUE(wrapped);
        if (auto* columns = renderer->findChild<VornColumns*>()) {
            for (QWidget* card : columns->cards()) {
                // The area inside the card's layout margins, in the card's own coordinates. Prose
                // may sit deeper than a direct child, hence the mapTo below.
                const QRect inner = card->contentsRect().marginsRemoved(card->layout()->contentsMargins());
                for (VornDocProseText* text : proseIn(card))
                    EXPECT_TRUE(inner.contains(QRect(text->mapTo(card, QPoint(0, 0)), text->size())));
            }
        }
    }
}

TEST_F(ColumnsView, AnEmptyBlockTakesNoSpaceAndOneCardTheWholeWidth)
{
    VornColumns empty({});
    empty.show();
    // The block stays hidden although show() was just called, so a layout gives it no room or
    // spacing.
    EXPECT_TRUE(empty.isHidden());
    EXPECT_EQ(empty.heightForWidth(400), 0);

    VornColumns one(Catalog::columnsCells(1));
    one.resize(40, 200);
    one.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(one.scrollArea(), nullptr);
    EXPECT_EQ(one.cards()[0]->width(), 40);
}

// A block held narrower than its column scrolls, and the column still learns how tall it is; new cards
// while it scrolls replace the old ones in place.
TEST_F(ColumnsView, ANarrowBlockInAColumnReportsItsHeightAndTakesNewCards)
{
    QWidget frame;
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 0, 0, 0);
    // Starts without a parent; adding it to the column's layout hands it to the frame, which
    // deletes it.
    auto* columns = new VornColumns(Catalog::columnsCells(3));
    columns->setMaximumWidth(260);
    column->addWidget(columns);
    frame.resize(520, 600);
    frame.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(columns->scrollArea(), nullptr);
    // The column asks for the height at its own 520, while the block is held to 260 and scrolls.
    // The answer must cover the grid at 292, the width of two 140 cards and their gap, or the
    // cards would be cut off below.
    const int needed = column->totalHeightForWidth(520);
    EXPECT_GE(needed, columns->grid()->heightForWidth(292));
    EXPECT_EQ(columns->scrollArea()->pos(), QPoint(0, 0));
    EXPECT_EQ(columns->scrollArea()->width(), columns->width());

    columns->setCells(Catalog::columnsCells(5));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(columns->scrollArea(), nullptr);
    EXPECT_EQ(columns->cards().size(), 5);
    // Five cards make three rows where three cards made two, so the reported height has to grow.
    EXPECT_GT(column->totalHeightForWidth(520), needed);
}

TEST_F(ColumnsView, GalleryPictures) { grabGalleryPictures(Catalog::columns(), Catalog::columnsExampleWidth, true); }

} // namespace
