/*
 * Checks the comparison matrix at four levels: the pure style rule, a live table under changing
 * widths, blocks drawn from a markup document, and the gallery entry. The style cases need no
 * widget, while the width and gallery tests call kitTestApp() before they make one and the
 * document tests get their window from the ComparisonDocument fixture. Document tests hand markup
 * to drawDocument and then find the resulting ComparisonBlockView under the renderer, so they
 * cover parsing and drawing together. Column numbers count from 0 with the feature column
 * included, and row -1 in cellRect is the header row.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Comparison/ComparisonBlockView.h"
#include "VornDocKit/Blocks/Comparison/VornComparisonCatalog.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The order matters: "VornDoc" must stay at index 1 and "Other" at 2, because the expected
// highlight indices and spoken labels are written against these positions.
const QStringList corpusHeaders{"Feature", "VornDoc", "Other"};

TEST(ComparisonStyle, PlacardCountsAndThePickedColumn)
{
    struct Case {
        QStringList headers;
        QList<QStringList> rows;
        std::optional<QString> highlight;
        // The braces read placard shown, column count, row count, highlighted column. The column
        // count comes from the headers alone, so the row holding just "Ragged" still counts as one
        // row of a four-column table.
        VornComparisonStyle style;
    };
    const QList<QStringList> oneRow{{"One source", "Yes", "No"}};
    // A highlight is matched after trimming and without regard to case: " \n vorndoc\t" finds
    // index 1, while a blank or unknown name picks nothing. The placard depends on missing rows,
    // not on missing headers, and a pick survives it: no rows with "Other" still gives index 2.
    const Case cases[] = {
        {corpusHeaders, oneRow, "VornDoc", {false, 3, 1, 1}},
        {corpusHeaders, oneRow, "Nothing", {false, 3, 1, std::nullopt}},
        {corpusHeaders, oneRow, " \n vorndoc\t", {false, 3, 1, 1}},
        {corpusHeaders, oneRow, "   ", {false, 3, 1, std::nullopt}},
        {corpusHeaders, oneRow, std::nullopt, {false, 3, 1, std::nullopt}},
        {{"Feature", "Column A", "Column B", "Column C"}, {{"Offline", "Yes", "Yes", "No"}, {"Price", "$0", "**$9**", "$19"}, {"Ragged"}},
         "Column B", {false, 4, 3, 2}},
        {corpusHeaders, {}, std::nullopt, {true, 3, 0, std::nullopt}},
        {corpusHeaders, {}, "Other", {true, 3, 0, 2}},
        {{}, oneRow, "Yes", {false, 0, 1, std::nullopt}},
        // The leftmost of equal headers wins, whatever spaces and case the headers carry.
        {{"A", " b ", "B"}, oneRow, "b", {false, 3, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(VornComparisonStyle::resolve(c.headers, c.rows, c.highlight), c.style) << c.highlight.value_or("(none)").toStdString();

    // Padding only adds. One cell asked to fill 4 columns gains three empty strings, and three
    // cells asked for 2 columns stay three.
    EXPECT_EQ(VornComparisonStyle::paddedRow({"Ragged"}, 4), (QStringList{"Ragged", "", "", ""}));
    EXPECT_EQ(VornComparisonStyle::paddedRow({"a", "b", "c"}, 2), (QStringList{"a", "b", "c"})) << "extra cells are kept";
    EXPECT_EQ(VornComparisonStyle::paddedRow({}, 0), QStringList{});

    const VornComparisonStyle picked{false, 3, 1, 1};
    EXPECT_EQ(picked.accessibilityLabel(1, "Yes", corpusHeaders), "VornDoc highlighted: Yes");
    EXPECT_EQ(picked.accessibilityLabel(1, "**Yes**", corpusHeaders), "VornDoc highlighted: **Yes**") << "the raw text, marks and all";
    EXPECT_EQ(picked.accessibilityLabel(2, "No", corpusHeaders), "No");
    // Column 5 is the highlighted one here, yet the list has three headers, so there is no name to
    // announce and the label falls back to the bare cell text.
    EXPECT_EQ(VornComparisonStyle({false, 4, 3, 5}).accessibilityLabel(5, "x", corpusHeaders), "x") << "a column past the headers";
}

// The threshold is 608 because four columns of at least 140 with three gaps of 16 need 4 * 140 + 3
// * 16 = 608.
TEST(ComparisonWidth, FourColumnsFitAt608AndScrollBelow)
{
    kitTestApp();
    QWidget host;
    host.resize(800, 400);
    // The host is the parent and deletes the table, so the raw pointer needs no cleanup.
    auto* table = new VornComparison({{"Feature", "A", "B", "C"}, {{"Offline", "Yes", "Yes", "No"}}, std::nullopt}, &host);
    // -1 marks a width not yet measured. It must not be read as a real width, or the table would
    // start out scrolling.
    EXPECT_EQ(table->availableWidth(), -1);
    EXPECT_FALSE(table->overflow().isScrolling()) << "unmeasured, the grid fits";
    host.show();
    struct Step {
        int width;
        bool scrolls;
    };
    // The steps cross the threshold in both directions. 608 comes once before any scrolling and
    // once after it, which proves that the table leaves scroll mode again at the same width.
    for (const Step step : {Step{800, false}, Step{608, false}, Step{607, true}, Step{300, true}, Step{608, false}, Step{1200, false}}) {
        // widthWrites() is a running total, so each step compares against its own starting value.
        const int writesBefore = table->widthWrites();
        table->setGeometry(0, 0, step.width, table->heightForWidth(step.width));
        // Layout work has to run before the reads below, or they could see the state of the
        // previous step.
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_LT(table->widthWrites() - writesBefore, 10) << "no layout loop at " << step.width;
        EXPECT_EQ(table->availableWidth(), step.width);
        // This has to be an ASSERT, since the scrolling branch dereferences scrollArea().
        ASSERT_EQ(table->scrollArea() != nullptr, step.scrolls) << step.width;
        if (!step.scrolls) {
            // Without scrolling the grid is a direct child of the table. After the 300 step this
            // also shows that it was moved back out of the scroll area.
            EXPECT_EQ(table->grid()->parentWidget(), table);
            continue;
        }
        // A scrolling grid stays at its minimum of 608 however narrow the view is, at 607 as well
        // as at 300.
        EXPECT_EQ(table->grid()->width(), 4 * 140 + 3 * 16);
        for (int column = 0; column < 4; ++column) EXPECT_GE(table->grid()->cellRect(0, column).width(), 140);
        EXPECT_TRUE(table->scrollArea()->horizontalScrollBar()->isVisible()) << step.width;
        EXPECT_EQ(table->heightForWidth(step.width), table->scrollArea()->height()) << "the block is as high as the grid and its bar";
    }
    // Half a point of slack: 607.5 still fits, 607.4 scrolls.
    table->widthProbe()->report(607.5);
    // Reporting to the probe directly gives the table a fractional width, which whole-number
    // widget geometry cannot. With the slack, 607.5 + 0.5 reaches exactly 608.
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(table->availableWidth(), 607.5);
    EXPECT_FALSE(table->overflow().isScrolling());
    EXPECT_EQ(table->scrollArea(), nullptr);
    table->widthProbe()->report(607.2);
    EXPECT_EQ(table->availableWidth(), 607.5) << "a move of less than half a point writes nothing";
    // Asked of the rule itself, because the table would drop a report of 607.4 as a move of only
    // 0.1 from 607.5. Here 607.4 + 0.5 = 607.9 falls short of 608.
    EXPECT_EQ(VornDocGridOverflow::resolve(4, 607.4, 140, 16), VornDocGridOverflow::scrolls(140));
    // The stored width is still 607.5, so this is a move of 0.6 and gets written. 606.9 + 0.5 =
    // 607.4 is under 608, and the table scrolls.
    table->widthProbe()->report(606.9);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(table->overflow().isScrolling());
    EXPECT_NE(table->scrollArea(), nullptr);

    auto* single = new VornComparison({{"Only"}, {{"one"}, {"two"}}, "only"}, &host);
    // 40 is far below the 140 minimum of a column, so only the single-header rule keeps the scroll
    // area away.
    single->setGeometry(0, 0, 40, single->heightForWidth(40));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(single->scrollArea(), nullptr) << "one header never scrolls";
    // The row has five cells but the column count is taken from the headers, which makes it 0 and
    // leaves nothing to overflow.
    auto* headless = new VornComparison({{}, {{"a", "b", "c", "d", "e"}}, std::nullopt}, &host);
    headless->setGeometry(0, 0, 100, headless->heightForWidth(100));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(headless->scrollArea(), nullptr) << "rows without headers never scroll";
    EXPECT_EQ(headless->grid()->cellRect(-1, 0).height(), 0) << "the header row is empty";
}

// TEST_F derives a class from this fixture for each test, so a protected constructor is enough,
// and each test starts with its own fixture object.
class ComparisonDocument : public KitDocumentWindow {
protected:
    ComparisonDocument() : KitDocumentWindow(520, 900) {}
};

// Four tables in the order the test indexes them: a picked column, a ragged row with a padded
// highlight name, an unmatched highlight with link and tag cells, and headers without rows. Moving
// one shifts the shown[] indices.
const QString corpus = QStringLiteral("::comparison[highlight=\"VornDoc\"]\n| Feature | VornDoc | Other |\n|---------|---------|-------|\n"
                                      "| One source | Yes | No |\n::\n\n"
                                      "::comparison[highlight=\" column b \"]\n| Feature | Column A | Column B | Column C |\n|---|---|---|---|\n"
                                      "| Offline | Yes | Yes | No |\n| Price | $0 | **$9** | $19 |\n| Ragged |\n::\n\n"
                                      "::comparison[highlight=Nothing]\n| Feature | VornDoc | Other |\n|---|---|---|\n| Docs | [Read](/docs) | <b>no</b> |\n::\n\n"
                                      "::comparison\n| Feature | VornDoc | Other |\n|---|---|---|\n::\n");

// Children are numbered headers first, then the cells row by row, so a cell sits at columns + row
// * columns + column. In a three-column table row 0, column 1 is child 3 + 0 + 1 = 4.
QString cellName(QAccessibleInterface* table, int index) { return table->child(index)->text(QAccessible::Name); }

TEST_F(ComparisonDocument, TheMatrixItsPickedColumnAndWhatIsRead)
{
    drawDocument(corpus);
    const QList<ComparisonBlockView*> shown = renderer->findChildren<ComparisonBlockView*>();
    ASSERT_EQ(shown.size(), 4);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(shown[0]);
    EXPECT_EQ(first->role(), QAccessible::Table);
    // Three headers plus one row of three cells.
    ASSERT_EQ(first->childCount(), 6);
    EXPECT_EQ(first->child(1)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(cellName(first, 1), "VornDoc");
    EXPECT_EQ(cellName(first, 3), "One source");
    EXPECT_EQ(cellName(first, 4), "VornDoc highlighted: Yes");
    EXPECT_EQ(cellName(first, 5), "No");

    QAccessibleInterface* ragged = QAccessible::queryAccessibleInterface(shown[1]);
    EXPECT_EQ(shown[1]->style().highlightIndex, 2);
    ASSERT_EQ(ragged->childCount(), 4 + 3 * 4) << "the short row padded to the headers";
    // Row 2, column 2 is a cell the padding added. It is still announced as part of the picked
    // column, with nothing after the colon.
    EXPECT_EQ(cellName(ragged, 4 + 8 + 2), "Column B highlighted: ");
    EXPECT_EQ(cellName(ragged, 4 + 4 + 2), "Column B highlighted: **$9**");
    // Drawing strips the marks and turns them into a bold format, while the spoken name of the
    // same cell keeps the raw "**$9**".
    const VornDocAttributedText bold = VornComparison::attributed("**$9**");
    EXPECT_EQ(bold.text, "$9");
    ASSERT_EQ(bold.formats.size(), 1);
    EXPECT_EQ(bold.formats[0].format.fontWeight(), QFont::Bold);

    QAccessibleInterface* unpicked = QAccessible::queryAccessibleInterface(shown[2]);
    EXPECT_EQ(cellName(unpicked, 4), "[Read](/docs)");
    EXPECT_EQ(cellName(unpicked, 5), "<b>no</b>") << "tags stay text";
    EXPECT_EQ(VornComparison::attributed("<b>no</b>").text, "<b>no</b>");

    // With no rows the placard takes the place of the grid, so grid() is null and must not be used
    // for this block.
    ASSERT_NE(shown[3]->placard(), nullptr);
    EXPECT_EQ(shown[3]->grid(), nullptr);
    EXPECT_EQ(shown[3]->height(), 60);
    EXPECT_EQ(VornComparisonPlacard::text(), "No comparison rows");

    // A link in a cell goes through the link rule.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    const QRectF readCell = shown[2]->grid()->cellRect(0, 1);
    // The point lies 12 across and 14 down from the cell's corner. linkAt confirms that it hits
    // the link before the click depends on it.
    const QPoint onLink = readCell.topLeft().toPoint() + QPoint(8 + 4, 8 + 6);
    EXPECT_EQ(shown[2]->grid()->linkAt(onLink), "/docs");
    QTest::mouseClick(shown[2]->grid(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), "/docs");
    grabOnSchemeGround(*window, "vorndockit-comparison", "document");
}

// Expected colours are computed from the live accent colour and compared with rendered pixels, so
// the test follows the theme instead of fixed values.
TEST_F(ComparisonDocument, TheHighlightTintAndItsEdge)
{
    drawDocument(QStringLiteral("::comparison[highlight=VornDoc]\n| Feature | VornDoc | Other |\n|---|---|---|\n| One source | Yes | No |\n::\n"));
    auto* table = renderer->findChild<ComparisonBlockView*>();
    ASSERT_NE(table, nullptr);
    VornComparisonGrid* grid = table->grid();
    QImage picture(grid->size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    // DrawChildren alone leaves out the widget's window background, so the white fill stays as the
    // known ground under the tint.
    grid->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor accent = VornDocEnvironment::of(grid).vornTheme.accent;
    // Plain alpha blending for each channel: a ground of 1.0 under an ink of 0.0 at alpha 0.08
    // gives 0.92.
    const auto over = [](QColor ground, QColor ink, double alpha) {
        return QColor::fromRgbF(float(ground.redF() * (1 - alpha) + ink.redF() * alpha), float(ground.greenF() * (1 - alpha) + ink.greenF() * alpha),
                                float(ground.blueF() * (1 - alpha) + ink.blueF() * alpha));
    };
    const QRectF cell = grid->cellRect(0, 1);
    const QColor tinted = over(Qt::white, accent, 0.08);
    // The edge is painted over the tint, so its expected colour starts from tinted and not from
    // white.
    const QColor edged = over(tinted, accent, 0.35);
    // A difference of 2 out of 255 in each channel allows for rounding in the blend.
    const auto near = [](QColor a, QColor b) { return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2; };
    const QPoint inside(int(cell.right()) - 4, int(cell.bottom()) - 3);
    EXPECT_TRUE(near(picture.pixelColor(inside), tinted)) << picture.pixelColor(inside).name().toStdString() << " vs " << tinted.name().toStdString();
    const QPoint edge(qRound(cell.left()), int(cell.center().y()));
    EXPECT_TRUE(near(picture.pixelColor(edge), edged)) << picture.pixelColor(edge).name().toStdString() << " vs " << edged.name().toStdString();
    EXPECT_TRUE(near(picture.pixelColor(edge + QPoint(2, 0)), tinted)) << "the edge is one point wide";
    const QRectF plain = grid->cellRect(0, 2);
    // Compared exactly, without the tolerance, because nothing at all may be painted here.
    EXPECT_EQ(picture.pixelColor(QPoint(int(plain.right()) - 4, int(plain.bottom()) - 3)), QColor(Qt::white)) << "other columns are clear";
    const QRectF header = grid->cellRect(-1, 1);
    EXPECT_TRUE(near(picture.pixelColor(QPoint(int(header.right()) - 4, int(header.top()) + 3)),
                     over(vornTertiaryBackground.resolve(grid), accent, 0.08)))
        << "the tint reaches the header row";
}

// The second document changes only the paragraph. The same pointer shows that the block was
// reused, and the unchanged write count shows that it was not measured again.
TEST_F(ComparisonDocument, EditingAnotherBlockKeepsTheMatrixAndItsMeasuredWidth)
{
    const QString table = QStringLiteral("::comparison[highlight=B]\n| A | B | C | D |\n|---|---|---|---|\n| 1 | 2 | 3 | 4 |\n::\n");
    drawDocument(QStringLiteral("Before.\n\n") + table);
    auto* shown = renderer->findChild<ComparisonBlockView*>();
    ASSERT_NE(shown, nullptr);
    const double measured = shown->availableWidth();
    EXPECT_GT(measured, 0);
    const int writes = shown->widthWrites();
    drawDocument(QStringLiteral("After, edited.\n\n") + table);
    EXPECT_EQ(renderer->findChild<ComparisonBlockView*>(), shown);
    EXPECT_EQ(shown->availableWidth(), measured);
    EXPECT_EQ(shown->widthWrites(), writes);
}

TEST(ComparisonGallery, TheEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::comparison();
    EXPECT_EQ(entry.glyph, "layout");
    EXPECT_EQ(entry.vornUsage, "::comparison[highlight=\"VornDoc\"]\n| Feature | VornDoc | Other |\n|---------|---------|-------|\n| One source | Yes | No |\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornComparison({.headers = {"Feature", "VornDoc", "Other"}, .rows = {{"One source", "Yes", "No"}}, .highlight = "VornDoc"})));
    // Examples are picked by position: 1 is the ragged table and 3 the one without rows, whose
    // call leaves out both rows and highlight.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornComparison({.headers = VornBlockCatalog::raggedComparisonHeaders(),
                                                                .rows = VornBlockCatalog::raggedComparisonRows(), .highlight = "Column B"})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornComparison({.headers = {"Feature", "VornDoc", "Other"}})));
    expectStateTable(entry, {"showsPlaceholder", "columnCount", "rowCount", "highlightIndex"},
                     {{"highlighted column", {"false", "3", "1", "1"}},
                      {"a header nobody named", {"false", "3", "1", "nil"}},
                      {"four columns, a ragged row", {"false", "4", "3", "2"}},
                      {"no rows", {"true", "3", "0", "nil"}}});
    // These checks pin positions and the total, so a metric inserted earlier in the list has to be
    // reflected here.
    EXPECT_EQ(metricWords(entry)[4], "borderWidth=0.5 pt");
    EXPECT_EQ(metricWords(entry)[5], "highlightFillOpacity=0.08 alpha");
    EXPECT_EQ(metricWords(entry).size(), 9);

    const VornBlockKnobs& panel = *entry.knobs;
    // The knob panel in its default setting must print the very call the entry advertises.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    EXPECT_EQ(panel.code(knobs({}, {{"matrix", "ragged"}, {"highlight", "Column B"}})), entry.examples[1].code);
    EXPECT_EQ(panel.code(knobs({}, {{"matrix", "empty"}, {"highlight", "none"}})), entry.examples[3].code);
    EXPECT_EQ(panel.code(knobs({}, {{"matrix", "empty"}, {"highlight", "VornDoc"}})),
              HOST_CODE(VornComparison({.headers = {"Feature", "VornDoc", "Other"}, .highlight = "VornDoc"})));
    // A missing highlight pick prints an empty string, whereas the pick "none" above leaves the
    // field out of the call.
    EXPECT_EQ(panel.code(knobs({}, {{"matrix", "ragged"}})),
              HOST_CODE(VornComparison({.headers = VornBlockCatalog::raggedComparisonHeaders(), .rows = VornBlockCatalog::raggedComparisonRows(), .highlight = ""})));
    QWidget host;
    // Declared after host, so it is destroyed first and detaches from its parent, which prevents a
    // second delete. The ragged headers contain no "VornDoc", hence no highlight.
    std::unique_ptr<QWidget> raggedPick(panel.view(knobs({}, {{"matrix", "ragged"}, {"highlight", "VornDoc"}}), &host));
    EXPECT_EQ(static_cast<VornComparison*>(raggedPick.get())->style(), (VornComparisonStyle{false, 4, 3, std::nullopt}));
    std::unique_ptr<QWidget> bare(panel.view({}, &host));
    EXPECT_EQ(static_cast<VornComparison*>(bare.get())->props().rows, Catalog::corpusComparisonRows()) << "no matrix pick draws the corpus";
    grabGalleryPictures(entry, Catalog::comparisonExampleWidth, false);
}

} // namespace
