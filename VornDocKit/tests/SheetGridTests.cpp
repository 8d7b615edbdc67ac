// The sheet grid on screen: mouse, keys, copy, the near-end request, accessibility, the wrapper's
// pushes and wrapped heights, pixels where the bands and lines fall, and pictures of its states.
#include "InterSystemFont.h"
#include "SheetTestSupport.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Profiles/Workbook/VornSheetGrid.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;

namespace {

// Each cell spells out its own row and column, so a failed comparison shows at once where a value
// came from: row 3, column 1 holds "r3c1". `from` shifts the row numbers only; from 100 with a
// count of 2 gives rows 100 and 101.
SheetRows numberedRows(int count, int columns, int from = 0)
{
    SheetRows rows;
    rows.reserve(count);
    for (int i = from; i < from + count; ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c) row << QStringLiteral("r%1c%2").arg(i).arg(c);
        rows << row;
    }
    return rows;
}

QStringList headings(int count)
{
    QStringList headers;
    for (int c = 0; c < count; ++c) headers << QStringLiteral("Heading %1").arg(c);
    return headers;
}

// Holds one live grid at a time. A test calls show() first, because the helpers below dereference
// `sheet`, then sends events in the view's own coordinates, where the pinned headings and gutter
// stay put while the content scrolls.
class SheetGridTest : public LightSheetTest {
protected:
    // gtest destroys the fixture's members only after TearDown has returned, so the grid is
    // released by hand to be gone before the base class tears down.
    void TearDown() override
    {
        sheet.reset();
        LightSheetTest::TearDown();
    }
    // A grid whose visible area is `viewWidth` × `viewHeight` points.
    VornSheetGrid& show(VornSheetGrid::Props props, int viewWidth = 600, int viewHeight = 372)
    {
        // A second show() in one test replaces the grid, so references taken from the earlier one
        // dangle afterwards.
        sheet = std::make_unique<VornSheetGrid>(std::move(props));
        sheet->resize(viewWidth + 40, viewHeight + 40);
        sheet->show();
        Platform::ViewKit::Testing::settleEvents();
        QWidget* viewport = sheet->grid();
        // The first size is a guess with 40 points to spare. Once the layout has settled, the
        // difference between wanted and measured viewport is added: a viewport 630 wide where 600
        // is wanted shrinks the widget by 30. The tests' coordinates and page sizes count on the
        // exact result.
        sheet->resize(sheet->width() + viewWidth - viewport->width(), sheet->height() + viewHeight - viewport->height());
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_EQ(viewport->size(), QSize(viewWidth, viewHeight));
        return *sheet;
    }
    SheetGridView& grid() { return *sheet->grid(); }
    QScrollBar& vertical() { return *sheet->scrollView()->verticalScrollBar(); }
    QScrollBar& horizontal() { return *sheet->scrollView()->horizontalScrollBar(); }
    // The button stays down until release(), so drag() calls may follow.
    void press(QPoint at, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(&grid(), Qt::LeftButton, mods, at); }
    // The event is built by hand to carry the left button as held but not as the cause of the
    // move, which is how Qt reports a drag. It is sent synchronously, so the grid has handled it
    // on return, and the point may lie outside the view.
    void drag(QPoint to)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), grid().mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&grid(), &move);
    }
    void release(QPoint at) { QTest::mouseRelease(&grid(), Qt::LeftButton, {}, at); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&grid(), k, mods); }

    std::unique_ptr<VornSheetGrid> sheet;
};

// Total and loaded rows are equal, so nothing is left to ask for unless a test raises `totalRows`.
// With the default widths, column c starts at 56 + 120 × c, after the 56-point gutter; the tests
// compute their click points from that.
VornSheetGrid::Props sheetOf(int rows, int columns, QList<qreal> widths = {})
{
    VornSheetGrid::Props props;
    props.headers = headings(columns);
    props.rows = numberedRows(rows, columns);
    props.widths = widths.isEmpty() ? QList<qreal>(columns, 120) : widths;
    props.totalRows = rows;
    props.frozenColumns = 0;
    return props;
}

}  // namespace

// The edge of column 0 lies at x = 176. A press 7 points before it sorts, and one 6 points before
// it starts a resize. The y of 36 is the middle of the 32-point heading row, below the 20-point
// letters row.
TEST_F(SheetGridTest, HeadingRowSortsOrResizesByTheEdge)
{
    QList<int> sorts;
    QList<std::pair<int, qreal>> resizes;
    auto props = sheetOf(5, 3);
    props.onSort = [&](int c) { sorts << c; };
    props.onResize = [&](int c, qreal w) { resizes << std::pair{c, w}; };
    show(props);
    const int edge = 56 + 120; // the right edge of column 0
    const int headingY = 20 + 16;

    press({edge - 7, headingY});
    release({edge - 7, headingY});
    EXPECT_EQ(sorts, QList<int>{0});
    EXPECT_EQ(grid().selection(), (SheetSelection{{0, 0}, {0, 0}})) << "a heading click leaves the selection alone";
    press({edge - 7, headingY});
    // Checked before the release: sorting answers the press.
    EXPECT_EQ(sorts, (QList<int>{0, 0}));
    release({edge - 7, headingY});

    press({edge - 6, headingY});
    drag({edge - 6 - 100, headingY});
    drag({edge - 6 + 10, headingY});
    release({edge - 6 + 10, headingY});
    // The first move asks for 120 − 100 = 20 and is held at the least width, 48. The second gives
    // 120 + 10 = 130, so width is measured from where the press began and not from the clamped 48.
    // Two moves make two reports; the release adds none.
    EXPECT_EQ(resizes, (QList<std::pair<int, qreal>>{{0, 48}, {0, 130}}));
    EXPECT_EQ(sorts.size(), 2);

    // In the letters row a press selects the column, however close to its edge.
    press({edge - 1, 10});
    // Row −1 is the heading row, so a whole column runs from −1 to the last row, here 4.
    EXPECT_EQ(grid().selection(), (SheetSelection{{-1, 0}, {4, 0}}));
    EXPECT_TRUE(grid().showsResizeCursor({edge + 5.0, double(headingY)}));
    EXPECT_FALSE(grid().showsResizeCursor({edge + 7.0, double(headingY)}));
    EXPECT_FALSE(grid().showsResizeCursor({edge - 1.0, 10}));
}

TEST_F(SheetGridTest, ClicksDragsAndShiftExtend)
{
    QList<SheetSelection> changes;
    auto props = sheetOf(200, 8);
    props.onSelectionChange = [&](const SheetSelection& s) { changes << s; };
    show(props);
    // The centre of a cell while the grid is unscrolled: cell (1, 1) lies at x = 56 + 120 + 60 =
    // 236 and y = 52 + 32 + 16 = 100.
    const auto cellPoint = [](int row, int col) { return QPoint(56 + 120 * col + 60, 52 + 32 * row + 16); };

    press(cellPoint(1, 1));
    release(cellPoint(1, 1));
    EXPECT_EQ(grid().selection(), (SheetSelection{{1, 1}, {1, 1}}));
    press(cellPoint(3, 2), Qt::ShiftModifier);
    release(cellPoint(3, 2));
    // Shift keeps the anchor at (1, 1) and moves only the focus.
    EXPECT_EQ(grid().selection(), (SheetSelection{{1, 1}, {3, 2}}));
    press(cellPoint(3, 2), Qt::ShiftModifier);
    release(cellPoint(3, 2));
    EXPECT_EQ(changes.size(), 2) << "an unchanged selection is not reported again";

    // A drag extends; over the header or the gutter it changes nothing and does not scroll.
    press(cellPoint(2, 0));
    drag(cellPoint(4, 2));
    EXPECT_EQ(grid().selection(), (SheetSelection{{2, 0}, {4, 2}}));
    // x = 20 is inside the gutter, and on the next line y = 30 is inside the heading row. Neither
    // has a cell under it, so the focus stays at (4, 2).
    drag({20, 200});
    drag({200, 30});
    EXPECT_EQ(grid().selection(), (SheetSelection{{2, 0}, {4, 2}}));
    EXPECT_EQ(vertical().value(), 0);
    // Past the bottom edge it extends to the row under the pointer and scrolls it into view.
    drag({200, 372 + 40});
    EXPECT_GT(vertical().value(), 0);
    EXPECT_EQ(grid().selection().anchor, (SheetCell{2, 0}));
    // The row is found with the scroll offset from before the move, which was 0: (412 − 52) / 32 =
    // 11 in whole numbers. Only then does the view scroll.
    EXPECT_EQ(grid().selection().focus.row, (372 + 40 - 52) / 32);
    release({200, 372 + 40});

    // The row number selects the row; a plain click makes one cell of both ends.
    vertical().setValue(0);
    // The point is computed for an unscrolled grid, hence the scroll back to 0 just before. Eight
    // columns make the row end at column 7.
    press({20, cellPoint(5, 0).y()});
    EXPECT_EQ(grid().selection(), (SheetSelection{{5, 0}, {5, 7}}));
}

TEST_F(SheetGridTest, KeysMoveAndPage)
{
    show(sheetOf(100, 6));
    grid().setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(grid().selection().focus, (SheetCell{1, 0}));
    EXPECT_EQ(grid().pageRows(), 10); // floor((372 − 52) / 32)
    key(Qt::Key_PageDown);
    // One page is ten rows, so the focus goes from row 1 to row 11.
    EXPECT_EQ(grid().selection().focus, (SheetCell{11, 0}));
    key(Qt::Key_End);
    EXPECT_EQ(grid().selection().focus, (SheetCell{11, 5}));
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(grid().selection(), (SheetSelection{{11, 5}, {11, 0}}));
    // Twelve steps lead from row 11 to the heading row, −1; the other three must change nothing.
    // Moving there also has to bring the view back to the top.
    for (int i = 0; i < 15; ++i) key(Qt::Key_Up);
    EXPECT_EQ(grid().selection().focus, (SheetCell{-1, 0}));
    EXPECT_EQ(vertical().value(), 0);
    for (int i = 0; i < 40; ++i) key(Qt::Key_Down);
    // The focus row is clear of the pinned header below the letters and headings.
    const QRectF visible = grid().visibleArea();
    // Both rectangles are in content coordinates. The pinned header covers the top 52 points of
    // the visible area, so being inside that area is not enough: a row hidden under the header
    // would pass.
    const QRectF focus = grid().gridGeometry().rect(39, 0);
    EXPECT_GE(focus.top(), visible.top() + 52);
    EXPECT_LE(focus.bottom(), visible.bottom());
}

TEST_F(SheetGridTest, PageOfALowViewIsOneRow)
{
    show(sheetOf(50, 2), 400, 60);
    // Only 60 − 52 = 8 points are left for rows, which is no whole row. The page is raised to one,
    // or the page keys would not move at all.
    EXPECT_EQ(grid().pageRows(), 1);
    grid().setFocus();
    key(Qt::Key_PageDown);
    EXPECT_EQ(grid().selection().focus, (SheetCell{1, 0}));
}

TEST_F(SheetGridTest, CopyHandsTheBlockToTheHost)
{
    QList<SheetTSV::Block> copies;
    auto props = sheetOf(10, 3);
    props.onCopy = [&](const SheetTSV::Block& b) { copies << b; };
    show(props);
    grid().setFocus();
    // The first cell is the anchor from the start, so two shifted arrows select rows 0–1 and
    // columns 0–1.
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_A, Qt::ControlModifier);
    // Both copy shortcuts reach the host, while the paste and select-all keys hand over nothing.
    ASSERT_EQ(copies.size(), 2);
    // The numbers after the text are the rows copied and the selected rows that were not loaded.
    // Lines are joined by a newline, with none after the last.
    EXPECT_EQ(copies[0], (SheetTSV::Block{"r0c0\tr0c1\nr1c0\tr1c1", 2, 0}));
    EXPECT_EQ(copies[1], copies[0]);
}

TEST_F(SheetGridTest, CornerOfAnEmptySheetSelectsItsHeadingRow)
{
    QList<SheetTSV::Block> copies;
    auto props = sheetOf(0, 2);
    props.onCopy = [&](const SheetTSV::Block& b) { copies << b; };
    show(props);
    press({10, 10});
    // With no rows, the heading row is both the first and the last that can be selected.
    EXPECT_EQ(grid().selection(), (SheetSelection{{-1, 0}, {-1, 1}}));
    grid().copy();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0], (SheetTSV::Block{"Heading 0\tHeading 1", 0, 0}));
    // The sentence goes by the count of data rows. The heading line was copied as text but does
    // not count, so it still says there was nothing.
    EXPECT_EQ(SheetTSV::sentence(copies[0]), "Nothing to copy.");

    show(sheetOf(7, 3));
    press({10, 10});
    EXPECT_EQ(grid().selection(), (SheetSelection{{-1, 0}, {6, 2}}));
}

TEST_F(SheetGridTest, AsksForRowsNearTheEndOfTheWindow)
{
    int asked = 0;
    int lastShown = -1;
    auto props = sheetOf(200, 3);
    props.totalRows = 1000;
    props.onNearEnd = [&] {
        // Only the first request notes the last row on screen. `upper` is one past the end, hence
        // the − 1.
        if (asked++ == 0) lastShown = grid().gridGeometry().rows(grid().visibleArea()).upper - 1;
    };
    show(props);
    grid().setFocus();
    while (asked == 0 && grid().selection().focus.row < 400) key(Qt::Key_Down);
    // Of the 200 loaded rows, 180 to 199 are still below the view when the request comes. The row
    // limit of 400 in the loop ends the test if no request is ever made.
    EXPECT_EQ(lastShown, 179);

    asked = 0;
    lastShown = -1;
    vertical().setValue(0);
    // Cleared once more because the jump to the top may itself have caused a request. With the
    // counter at zero, the next request writes `lastShown` afresh.
    asked = 0;
    // Steps of half a row bring in one new row at a time; larger ones could jump over row 179 and
    // make the check meaningless.
    for (int y = 0; asked == 0 && y < vertical().maximum(); y += 16) vertical().setValue(y);
    EXPECT_EQ(lastShown, 179);

    int never = 0;
    auto all = sheetOf(1000, 3);
    all.onNearEnd = [&] { ++never; };
    show(all);
    grid().setFocus();
    // A hundred pages of ten rows reach the last row by keyboard, and the scroll bar then does the
    // same. With all 1000 rows loaded, neither may ask for more.
    for (int i = 0; i < 1000; i += 10) key(Qt::Key_PageDown);
    vertical().setValue(vertical().maximum());
    EXPECT_EQ(never, 0);
}

TEST_F(SheetGridTest, ReadsAsOneTable)
{
    show(sheetOf(40, 5));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Sheet grid");
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 40);
    EXPECT_EQ(table->tableInterface()->columnCount(), 5);
    // The table reports 40 × 5 but offers no child objects for its cells, and the heading row is
    // not in the row count.
    EXPECT_EQ(table->childCount(), 0);
}

TEST_F(SheetGridTest, WrapperPushesInPlace)
{
    // Props that do not fit together: two widths for three columns, nine frozen columns, and a
    // total below the number of loaded rows. Frozen columns are cut to 3, and the row count is the
    // larger of the two, 3.
    auto props = sheetOf(3, 3, {100, 100});
    props.frozenColumns = 9;
    props.totalRows = 1;
    int sorted = 0;
    props.onSort = [&](int) { ++sorted; };
    show(props);
    // One width short: every column gets its automatic width.
    EXPECT_EQ(grid().gridGeometry().widths, VornWorkbookStyle::autoColumnWidths(props.headers, props.rows, 200));
    EXPECT_EQ(grid().gridGeometry().frozenColumns, 3);
    EXPECT_EQ(grid().gridGeometry().rowCount, 3);
    EXPECT_EQ(grid().contentSize(), grid().gridGeometry().contentSize());
    // y = 94 falls in row 1, which covers 84 to 116, and x = 20 in the gutter, so the whole of row
    // 1 is selected.
    press({20, 52 + 32 + 10});
    const SheetSelection selected = grid().selection();

    props.frozenColumns = -1;
    props.onSort = nullptr;
    props.rows = {};
    props.totalRows = 0;
    sheet->setProps(props);
    EXPECT_EQ(grid().gridGeometry().frozenColumns, 0);
    EXPECT_EQ(grid().gridGeometry().rowCount, 0);
    EXPECT_FALSE(grid().onSort);
    // The rows are gone by now, so the kept selection points at a row that the sheet no longer
    // has.
    EXPECT_EQ(grid().selection(), selected) << "a push keeps the selection";
    EXPECT_EQ(grid().cachedTextCount(), 0);
}

TEST_F(SheetGridTest, WrappedHeights)
{
    const QString longText = QString("word ").repeated(200);
    const QString twoLines = QString("several words that wrap onto a second line of the cell");
    auto props = sheetOf(4, 2, {120, 120});
    props.rows = {{"one", "line"}, {twoLines, "x"}, {"short", ""}, {"a", "b"}};
    props.wrap = true;
    show(props);
    // Dereferences the optional heights, so it may be called only while wrap is on.
    const auto heights = [&] { return *grid().gridGeometry().rowHeights; };
    const QList<qreal> first = heights();
    EXPECT_EQ(first[0], 32);
    EXPECT_GT(first[1], 32);
    EXPECT_LT(first[1], 112);
    EXPECT_EQ(first[2], 32);
    EXPECT_EQ(first[3], 32);

    // The middle rows swap, the first and last stay: the heights follow the rows.
    std::swap(props.rows[1], props.rows[2]);
    sheet->setProps(props);
    // Row count, first row and last row are the same as before. A check for changes that compared
    // only those would leave the tall height at index 1.
    EXPECT_EQ(heights(), (QList<qreal>{32, 32, first[1], 32}));

    props.rows[0] = {longText};
    props.rows[3] = {"a", "b", longText}; // past the last width: not measured
    sheet->setProps(props);
    // Two hundred words need far more lines than fit; 112 is the most a wrapped row gets.
    EXPECT_EQ(heights()[0], 112);
    EXPECT_EQ(heights()[3], 32);

    // Rows outside the loaded window keep the least height; turning wrap off makes every row uniform.
    props.rowOffset = 2;
    props.totalRows = 8;
    sheet->setProps(props);
    // The four loaded rows sit at indexes 2 to 5. Indexes 0, 1, 6 and 7 have no text to measure
    // and take 32.
    EXPECT_EQ(heights(), (QList<qreal>{32, 32, 112, 32, first[1], 32, 32, 32}));
    props.wrap = false;
    sheet->setProps(props);
    EXPECT_TRUE(grid().gridGeometry().isUniform());
}

namespace {
QColor pixel(const QImage& image, qreal x, qreal y) { return image.pixelColor(static_cast<int>(x), static_cast<int>(y)); }
// `top` painted over an opaque `bottom`.
QColor paintedOver(const QColor& top, const QColor& bottom)
{
    // A weighted mean by the top colour's alpha: white at alpha 0.25 over black gives 0.25 in each
    // channel. The bottom's own alpha is ignored, so it has to be opaque.
    const auto mix = [&](float t, float b) { return t * top.alphaF() + b * (1 - top.alphaF()); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()), mix(top.blueF(), bottom.blueF()));
}
// Blending and rounding may differ by a step per channel, so the three differences may add up to
// 3: (100, 100, 100) matches (101, 101, 101) but not (102, 102, 101).
void expectNear(const QColor& got, const QColor& want, const std::string& where)
{
    EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 3)
        << where << ": " << got.name().toStdString() << " for " << want.name().toStdString();
}
}  // namespace

TEST_F(SheetGridTest, BandsLinesAndPinnedPanelsFallWhereTheyShould)
{
    auto props = sheetOf(300, 12);
    props.frozenColumns = 1;
    props.rows[0][2] = QString(); // an empty cell shows its ground
    props.rows[1][2] = QString();
    show(props);
    VornDocEnvironment environment = VornDocEnvironment::of(sheet.get());
    environment.vornChrome = VornChrome::darker();
    VornDocEnvironment::set(sheet.get(), environment);
    Platform::ViewKit::Testing::settleEvents();
    // Read after the theme has been set and the events have settled, since the pixels below are
    // compared with these colours.
    const SheetGridView::Colors colors = grid().colors();
    ASSERT_EQ(grid().chrome(), VornChrome::darker());

    const auto check = [&](const char* where) {
        const QImage image = grid().grab().toImage();
        const QRectF v = grid().visibleArea();
        const SheetGridGeometry& g = grid().gridGeometry();
        // The middle of the first scrolled column clear of the pinned panel, in view coordinates.
        int c = 2;
        while (g.x(c) - v.left() < g.frozenWidth()) ++c;
        // At the top this is column 2. Scrolled by 300, column 3 starts at view x 116, under the
        // 176-point panel, so column 4 is taken and x becomes 236 + 60 = 296.
        const qreal x = g.x(c) + 60 - v.left();
        // One point below the pinned header lies row 0 at the top and row 101 after scrolling.
        // Starting once on an even and once on an odd row shows that the bands belong to the rows
        // and not to the screen.
        const int firstRow = *g.row(v.top() + 52 + 1);
        for (int r = firstRow; r < firstRow + 4; ++r) {
            const std::string row = std::string(where) + " row " + std::to_string(r);
            const QColor ground = r % 2 == 1 ? paintedOver(colors.band, colors.ground) : colors.ground;
            expectNear(pixel(image, x, g.y(r) + 16 - v.top()), ground, row);
            // The line at the row's bottom − 0.5 fills the last pixel row of the row.
            expectNear(pixel(image, x, g.y(r) + 32 - 1 - v.top()), paintedOver(colors.line, ground), row + " line");
        }
        // Header band and gutter are pinned: the corner and the gutter are the panel colour.
        expectNear(pixel(image, 3, 3), colors.panel, std::string(where) + " corner");
        expectNear(pixel(image, 3, 52 + 40), colors.panel, std::string(where) + " gutter");
        // The line under the heading row, and the panel's right edge after the frozen column.
        expectNear(pixel(image, 300, 51), paintedOver(colors.line, colors.panel), std::string(where) + " heading line");
        expectNear(pixel(image, g.frozenWidth() - 1, 200), paintedOver(colors.line, colors.panel), std::string(where) + " panel edge");
    };
    check("at the top");
    horizontal().setValue(300);
    // A whole number of rows, so a row boundary lies exactly at the header's lower edge. The
    // corner and gutter checks use fixed view points, which makes this second pass the proof that
    // they are pinned.
    vertical().setValue(32 * 101);
    Platform::ViewKit::Testing::settleEvents();
    check("scrolled");
}

TEST_F(SheetGridTest, SchemeSwitchFollowsThePaletteOnlyWithoutATheme)
{
    show(sheetOf(3, 2));
    // Kept by value, so it still holds the old colours after the switch.
    const SheetGridView::Colors light = grid().colors();
    Platform::ViewKit::ColorScheme::shared().force(Scheme::dark);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(grid().scheme(), Scheme::dark);
    EXPECT_NE(grid().colors().text, light.text);
    EXPECT_EQ(grid().colors().text, VornChromePalette::dark().text.color());

    VornDocEnvironment environment = VornDocEnvironment::of(sheet.get());
    environment.vornChrome = VornChrome::vornDark();
    VornDocEnvironment::set(sheet.get(), environment);
    Platform::ViewKit::Testing::settleEvents();
    const SheetGridView::Colors themedDark = grid().colors();
    Platform::ViewKit::ColorScheme::shared().force(Scheme::light);
    Platform::ViewKit::Testing::settleEvents();
    // The scheme is light again, yet the colours set by the theme must stay as they were under
    // dark.
    EXPECT_EQ(grid().colors().text, themedDark.text);
    EXPECT_EQ(grid().colors().ground, themedDark.ground);
    EXPECT_EQ(grid().colors().selectionOutline, themedDark.selectionOutline);
}

// Row numbers are written in digits of one width: right-aligned, the numbers 10 to 19 all begin at
// the same column of the gutter, as the tens of a count do.
TEST_F(SheetGridTest, RowNumbersAreWrittenInDigitsOfOneWidth)
{
    // Named so that it lives from before the grid is built until the last picture; an unnamed
    // temporary would be gone at the end of this line.
    const InterSystemFont inter;
    // The height leaves room for exactly 13 whole rows, so those measured below are all in the
    // image.
    show(sheetOf(40, 3), 600, 52 + 32 * 13);
    const QImage image = grid().grab().toImage();
    const SheetGridGeometry& g = grid().gridGeometry();
    const QColor panel = grid().colors().panel;
    // The first column of the gutter, from the left, where row r's number leaves ink.
    const auto inkLeft = [&](int r) {
        // Goes column by column from the left, so the first hit is the leftmost ink. Two points
        // are left out at the top and bottom of the row to keep its lines from being taken for a
        // digit.
        for (int x = 0; x < int(g.gutterWidth); ++x)
            for (int y = int(g.y(r)) + 2; y < int(g.y(r) + g.height(r)) - 2; ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - panel.red()) + std::abs(c.green() - panel.green()) + std::abs(c.blue() - panel.blue()) > 60) return x;
            }
        return -1;
    };
    const int ten = inkLeft(9);
    // Index 9 carries the number 10. A row without ink gives −1, and this check keeps the loop
    // below from passing on equal −1s.
    EXPECT_GT(ten, 0);
    // The numbers 11 and 12. With digits of differing widths, a narrow 1 would shift the start of
    // a right-aligned 11.
    for (int r = 10; r < 12; ++r) EXPECT_EQ(inkLeft(r), ten) << "row " << r + 1;
    Platform::ViewKit::Testing::grabBothAppearances(*sheet, "vorndockit-tabular-figures", "sheet-row-numbers");
}

TEST_F(SheetGridTest, Pictures)
{
    using Platform::ViewKit::Testing::grabBothAppearances;
    const std::string folder = "vorndockit-sheet-grid";
    auto props = sheetOf(120, 14);
    props.frozenColumns = 1;
    props.sortColumn = 2;
    props.sortAscending = false;
    props.rows[3][3] = QStringLiteral("A much longer cell text that is cut at the end of its column");
    props.headers[4] = QStringLiteral("A long heading that loses its tail");
    show(props, 640, 360);
    // From cell (1, 1) to cell (4, 3), so the picture shows a block with its edges away from the
    // frozen column.
    press({56 + 120 + 60, 52 + 32 + 10});
    drag({56 + 120 * 3 + 60, 52 + 32 * 4 + 10});
    release({56 + 120 * 3 + 60, 52 + 32 * 4 + 10});
    grabBothAppearances(*sheet, folder, "top-sorted-selection");
    horizontal().setValue(500);
    // Row 40 comes to lie directly under the header.
    vertical().setValue(32 * 40);
    grabBothAppearances(*sheet, folder, "scrolled-right-and-down");

    VornDocEnvironment environment = VornDocEnvironment::of(sheet.get());
    environment.vornChrome = VornChrome::darker();
    VornDocEnvironment::set(sheet.get(), environment);
    grabBothAppearances(*sheet, folder, "chrome-theme-scrolled");

    auto wrapped = sheetOf(30, 4, {110, 160, 120, 120});
    wrapped.frozenColumns = 1;
    wrapped.wrap = true;
    wrapped.rows[1][1] = QStringLiteral("Wrapped text runs onto a second and a third line inside its cell");
    wrapped.rows[2][2] = QString("Six lines at most, and then the rest is cut with an ellipsis. ").repeated(4);
    show(wrapped, 640, 360);
    grabBothAppearances(*sheet, folder, "wrapped-rows");
}
