/*
 * Checks the data table from its arithmetic up to its drawn form: column widths and their cache,
 * reading sizes, the row preview, sort order, the widget and its catalog entry. The layout tests
 * feed in cells of known size, the widget tests read geometry, colours and text once events have
 * settled, and the document tests start from markup and reach the same table through its block
 * view. Several numbers recur between these levels and have to change together: the column floor
 * of 96, the column cap of 360, the preview of 20 rows and the zebra strength of 0.6. Sorting
 * changes the rows shown, while the request handed to a host keeps source order.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "ResidentMemory.h"
#include "VornDocKit/Blocks/DataTable/DataTableBlockView.h"
#include "VornDocKit/Blocks/DataTable/DataTablePreview.h"
#include "VornDocKit/Blocks/DataTable/TableGridLayout.h"
#include "VornDocKit/Blocks/DataTable/VornDataTableCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Rows = std::vector<std::vector<QString>>;

namespace {

// Cells of fixed ideal widths, one line each at any width, counting every measurement.
class FixedCells final : public TableGridLayout::Subviews {
public:
    // The widths are listed row by row. How many cells make a row is the grid's affair, so the
    // same list can serve grids of different column counts.
    explicit FixedCells(std::vector<double> widths, double height = 20) : widths_(std::move(widths)), height_(height) {}
    qsizetype count() const override { return static_cast<qsizetype>(widths_.size()); }
    // Without a width the cell answers with its ideal one; with a width it takes exactly that and
    // grows in height. A cell of 500 in a column of 360 needs ceil(500 / 360) = 2 lines and is 40
    // high at the default 20, while one of 80 in 200 stays on one line.
    QSizeF sizeThatFits(qsizetype index, std::optional<double> width) const override
    {
        // Counted on each call, with or without a width, so that a test can tell an answer from
        // the cache from a fresh measurement.
        ++measured;
        // A cell wider than its column wraps onto more lines.
        const double ideal = widths_[static_cast<size_t>(index)];
        const double lines = width && *width < ideal ? std::ceil(ideal / *width) : 1;
        return {width.value_or(ideal), height_ * lines};
    }
    // The overridden sizeThatFits is const, so the counter must be mutable to be raised there. It
    // is not set back, and tests therefore compare running totals.
    mutable int measured = 0;

private:
    std::vector<double> widths_;
    double height_;
};

// The tolerance of 0.05 lets expected widths be written to one decimal, such as 111.1 for 111.11.
// The size check is fatal because the loop indexes both lists, but it ends this helper only and
// the calling test goes on.
void expectWidths(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.05) << i;
}

TEST(TableGridLayout, FitsStretchesSqueezesOrScrolls)
{
    using Columns = VornDataTableStyle::Columns;
    // One call of columns(): the ideal widths and the offered width go in, the mode and the final
    // widths come out. An empty fit means that no width was offered.
    struct Case {
        std::vector<double> ideal;
        std::optional<double> fit;
        Columns::Case kind;
        std::vector<double> widths;
    };
    // Stretching keeps proportions: 100 and 200 in 600 both double. In the squeeze to 300, the
    // column of 50 keeps its ideal width and the other two share the remaining 250 as 200 to 250,
    // giving 111.1 and 138.9. Six columns of 100 cannot go below 96 each, so they scroll and keep
    // their ideal 100. An offer that is missing, zero, negative, infinite or NaN leaves the ideal
    // widths alone, and columns with no ideal width split the room evenly.
    const Case cases[] = {
        {{100, 200}, 600, Columns::Case::fill, {200, 400}},                 // room to spare: stretched
        {{100, 200}, 300, Columns::Case::fill, {100, 200}},                 // exact fit
        {{50, 200, 250}, 300, Columns::Case::fill, {50, 111.1, 138.9}},     // squeezed without floors
        {{100, 100, 100, 100, 100, 100}, 300, Columns::Case::scroll, {100, 100, 100, 100, 100, 100}},
        {{100, 200}, std::nullopt, Columns::Case::fill, {100, 200}},
        {{100, 200}, 0, Columns::Case::fill, {100, 200}},
        {{100, 200}, -5, Columns::Case::fill, {100, 200}},
        {{100, 200}, INFINITY, Columns::Case::fill, {100, 200}},
        {{100, 200}, NAN, Columns::Case::fill, {100, 200}},
        {{0, 0}, 300, Columns::Case::fill, {150, 150}},
        {{}, 300, Columns::Case::fill, {}},
    };
    for (const Case& c : cases) {
        const Columns columns = VornDataTableStyle::columns(c.ideal, c.fit);
        // The -1 only stands in for a missing width in the failure message; it is not passed to
        // the code under test.
        EXPECT_EQ(columns.kind, c.kind) << c.ideal.size() << " " << c.fit.value_or(-1);
        expectWidths(columns.widths, c.widths);
        EXPECT_EQ(columns.scrolls(), c.kind == Columns::Case::scroll);
    }
    // The squeeze raises each column to the floor: six in 300 ask 576.
    expectWidths(TableGridLayout::fitColumnWidths({100, 100, 100, 100, 100, 100}, 300), {96, 96, 96, 96, 96, 96});

    // The key is the width in half points, rounded: 400.24 doubles to 800.48 and gives 800, while
    // 400.25 doubles to 800.5 and gives 801. Widths that cannot be laid out share the key -1,
    // which no positive width can produce.
    const std::pair<std::optional<double>, int> keys[] = {{400.2, 800}, {400.3, 801}, {400.24, 800}, {400.25, 801},
                                                          {std::nullopt, -1}, {0, -1}, {-3, -1}, {INFINITY, -1}, {NAN, -1}};
    for (const auto& [width, key] : keys) EXPECT_EQ(TableGridLayout::widthKey(width), key) << width.value_or(-1);
}

TEST(TableGridLayout, MeasuresOncePerWidthAndPlacesRowMajor)
{
    // Two rows of three: the second row's middle cell is wide and is capped at 360.
    FixedCells cells({100, 50, 80, 60, 500, 40});
    TableGridLayout grid{3, std::nullopt};
    TableGridLayout::Cache cache = TableGridLayout::makeCache();
    // A column is as wide as its widest cell, up to the cap: max(100, 60) = 100, max(50, 500) cut
    // to 360, and max(80, 40) = 80. The cell of 500 wraps to two lines at 360, so the second row
    // is 40 high under a first row of 20.
    EXPECT_EQ(grid.sizeThatFits(std::nullopt, cells, cache), QSizeF(100 + 360 + 80, 20 + 40));
    EXPECT_EQ(cells.measured, 12);  // once unconstrained, once at its column width
    grid.sizeThatFits(std::nullopt, cells, cache);
    EXPECT_EQ(cells.measured, 12);
    // A new width measures each cell once more, never the ideal widths again; 540.2 and 540.24 share a key.
    grid.sizeThatFits(540.2, cells, cache);
    // Twelve plus six: the ideal widths come from the cache and only the heights at the new column
    // widths are measured. Both 540.2 and 540.24 round to the key 1080, so the second call adds
    // nothing.
    EXPECT_EQ(cells.measured, 18);
    grid.sizeThatFits(540.24, cells, cache);
    EXPECT_EQ(cells.measured, 18);

    std::vector<QRectF> placed;
    // Placing into 1080, twice the ideal total of 540, doubles the columns to 200, 720 and 160.
    // The cell of 500 now fits on one line, so both rows are 20 high. Boxes start at the
    // rectangle's own origin: the fifth cell lies at x = 10 + 200 and y = 5 + 20. The zero height
    // of the rectangle does not limit the rows.
    grid.placeSubviews(QRectF(10, 5, 1080, 0), cells, cache, [&](qsizetype index, const QRectF& box) {
        EXPECT_EQ(index, static_cast<qsizetype>(placed.size()));
        placed.push_back(box);
    });
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0], QRectF(10, 5, 200, 20));
    EXPECT_EQ(placed[4], QRectF(210, 25, 720, 20));
    EXPECT_EQ(placed[5], QRectF(930, 25, 160, 20));

    // Resetting has to drop both parts of the cache. Ideal widths kept from earlier cells would
    // give wrong columns, and sizes kept by width would give wrong heights.
    TableGridLayout::updateCache(cache);
    EXPECT_FALSE(cache.ideal.has_value());
    EXPECT_TRUE(cache.byWidth.empty());

    // A cell wider than its squeezed column wraps and makes its row taller.
    FixedCells wrapping({300, 300});
    TableGridLayout::Cache fresh;
    // The grid's own width of 200 applies when the call offers none. Two ideals of 300 are
    // squeezed to 100 each, so each cell wraps to 300 / 100 = 3 lines of 20.
    EXPECT_EQ((TableGridLayout{2, 200.0}).sizeThatFits(std::nullopt, wrapping, fresh), QSizeF(200, 60));
    // Nothing to place: no size.
    FixedCells none({});
    EXPECT_EQ((TableGridLayout{3, std::nullopt}).sizeThatFits(300, none, fresh), QSizeF(0, 0));
    EXPECT_EQ((TableGridLayout{0, std::nullopt}).sizeThatFits(300, cells, fresh), QSizeF(0, 0));
}

TEST(DataTableStyle, ReadingSizesBandsAndThePreviewFooter)
{
    kitTestApp();
    // The three flags are caption, total and sortable, followed by the number of rows. In the
    // standard reading style the four sizes stay empty, which means that a named text style is
    // used in place of a fixed point size.
    const VornDataTableStyle plain = VornDataTableStyle::resolve(VornDocReadingStyle::standard, false, false, false, 2);
    EXPECT_EQ(plain, (VornDataTableStyle{std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false, false, 2, std::nullopt}));
    EXPECT_EQ(plain.headerFont().weight(), QFont::DemiBold);
    const VornDataTableStyle dorIdu = VornDataTableStyle::resolve(VornDocReadingStyle::dorIdu, true, true, true, 3);
    EXPECT_EQ(dorIdu, (VornDataTableStyle{12.5, 14, 12.5, 12.5, true, true, true, 3, std::nullopt}));
    EXPECT_EQ(dorIdu.headerFont(), VornDocFonts::systemFont(12.5, QFont::DemiBold));
    EXPECT_EQ(dorIdu.cellFont(), VornDocFonts::systemFont(14));
    EXPECT_EQ(dorIdu.totalFont().weight(), QFont::DemiBold);

    // The footer appears only when rows are left out, so 20 rows have none and 21 are the first to
    // get one. It names the full number of rows, not the number hidden.
    const std::pair<qsizetype, std::optional<QString>> footers[] = {
        {0, std::nullopt}, {20, std::nullopt}, {21, "21 rows · open as spreadsheet"}, {24, "24 rows · open as spreadsheet"}};
    for (const auto& [rows, footer] : footers) {
        const VornDataTableStyle style = VornDataTableStyle::resolve(VornDocReadingStyle::standard, false, false, false, rows);
        EXPECT_EQ(style.footerText, footer) << rows;
        EXPECT_EQ(style.visibleRowCount, std::min<qsizetype>(rows, 20));
        // The preview type must word the footer exactly as the style does, since both describe the
        // same cut.
        EXPECT_EQ(DataTablePreview{rows}.footerText(), footer);
    }
}

TEST(DataTableSort, ClicksCycleAndCellsCompareInNaturalOrder)
{
    using Sort = VornDataTable::Sort;
    std::optional<Sort> sort;
    sort = VornDataTable::nextSort(sort, 1);
    EXPECT_EQ(sort, (Sort{1, true}));
    sort = VornDataTable::nextSort(sort, 1);
    EXPECT_EQ(sort, (Sort{1, false}));
    // The third click on a column returns to source order. A click on another column starts that
    // one ascending, whatever direction the old one had.
    EXPECT_EQ(VornDataTable::nextSort(sort, 1), std::nullopt);
    EXPECT_EQ(VornDataTable::nextSort(sort, 0), (Sort{0, true}));

    // Numbers by value; "b" and "B" compare equal and keep source order; a short row sorts as blank.
    const Rows rows{{"x", "10"}, {"y", "b"}, {"z", "9"}, {"w", "100"}, {"v"}, {"u", "B"}};
    // Reduces sorted rows to their first cells, which are unique and so reveal the order of rows
    // whose sorted cells compare equal. It reads row[0] unchecked, so each row needs at least one
    // cell, as the short row "v" has.
    const auto column = [](const Rows& sorted) {
        QStringList cells;
        for (const auto& row : sorted) cells << row[0];
        return cells;
    };
    EXPECT_EQ(column(VornDataTable::sorted(rows, Sort{1, true})), (QStringList{"v", "z", "x", "w", "y", "u"}));
    // Descending is not the ascending result reversed: "y" still comes before "u", because their
    // cells "b" and "B" are equal and ties keep source order in both directions.
    EXPECT_EQ(column(VornDataTable::sorted(rows, Sort{1, false})), (QStringList{"y", "u", "w", "x", "z", "v"}));
    EXPECT_EQ(VornDataTable::sorted(rows, std::nullopt), rows);
    // The first rows of the order are what a full sort would put first.
    EXPECT_EQ(VornDataTable::sortedFirst(rows, Sort{1, false}, 3), (std::vector<qsizetype>{1, 5, 3}));
    EXPECT_EQ(VornDataTable::sortedFirst(rows, std::nullopt, 20), (std::vector<qsizetype>{0, 1, 2, 3, 4, 5}));
}

// A table drawn by itself, at a width.
std::unique_ptr<VornDataTable> drawnTable(VornDataTable::Props props, int width)
{
    kitTestApp();
    auto table = std::make_unique<VornDataTable>(std::move(props));
    // The height depends on the width, so the table first gets its width with a provisional height
    // and then the height that it reports for that width. Events are settled after showing, so
    // that callers read finished geometry.
    table->resize(width, 100);
    table->resize(width, table->heightForWidth(width));
    table->show();
    Platform::ViewKit::Testing::settleEvents();
    return table;
}

TEST(DataTableView, BandsZebraFrameAndRaggedRows)
{
    // Grid row 0 is the header, the data rows follow from 1 and the total comes last, hence five
    // rows here. The cells missing from the header, from "Grace" and from the total are drawn as
    // blanks rather than left out.
    auto table = drawnTable({{"Name", "Role"}, {{"Ada", "Engineer"}, {"Grace"}, {"Lin", "Pilot", "Extra"}}, std::nullopt, {"Total", "3"}, false, {}}, 420);
    VornDataTableGrid* grid = table->grid();
    // The widest shown row widens the table: every drawn row has three cells.
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->cellText(0, 2), QString());
    EXPECT_EQ(grid->cellText(2, 1), QString());
    EXPECT_EQ(grid->band(0), VornDataTableGrid::Band::header);
    EXPECT_EQ(grid->band(4), VornDataTableGrid::Band::total);
    // Header and total on the inset band; the second and fourth shown rows tinted at 0.6 of the card colour.
    const QColor inset = vornTertiaryBackground.resolve(grid);
    QColor zebra = vornSecondaryBackground.resolve(grid);
    zebra.setAlphaF(zebra.alphaF() * 0.6f);
    EXPECT_EQ(grid->cellFill(0), inset);
    EXPECT_EQ(grid->cellFill(4), inset);
    // Zebra tinting counts shown data rows, not grid rows: the first and third have no fill of
    // their own and the second, grid row 2, is tinted.
    EXPECT_EQ(grid->cellFill(1).alpha(), 0);
    EXPECT_EQ(grid->cellFill(2), zebra);
    EXPECT_EQ(grid->cellFill(3).alpha(), 0);
    // The columns fill the frame exactly; no scroll bar, no footer for three rows.
    EXPECT_NEAR(grid->width(), 420, 1);
    EXPECT_FALSE(grid->scrolls());
    EXPECT_FALSE(table->footer()->isVisible());
    // The 0.5-point outline: the frame's edge pixel is lighter than a full line of the separator.
    const QImage frame = table->frame()->grab().toImage();
    const QColor edge = frame.pixelColor(frame.width() / 2, 0);
    const QColor inside = frame.pixelColor(frame.width() / 2, 3);
    EXPECT_NE(edge, inside);
    // Cells pad by 10 and 8 and the text sits inside.
    const QRectF first = grid->cellRect(1, 0);
    EXPECT_EQ(first.top(), grid->cellRect(0, 0).bottom());
    // The 16 is the vertical padding of 8 above and 8 below one line of text. One point is allowed
    // for rounding.
    EXPECT_GE(first.height(), 16 + QFontMetricsF(VornDataTableStyle{}.cellFont()).height() - 1);
}

TEST(DataTableView, NothingToDrawDrawsNothing)
{
    // Each input asks for something to be drawn: a caption, sorting, and 25 rows, which is past
    // the preview and would normally bring a footer. With no header and no cell in any row there
    // are no columns, and that has to win over all of them.
    auto table = drawnTable({{}, Rows(25, std::vector<QString>{}), QStringLiteral("Caption"), {}, true, {}}, 420);
    EXPECT_EQ(table->columnCount(), 0);
    EXPECT_EQ(table->heightForWidth(420), 0);
    EXPECT_EQ(table->caption(), nullptr);
    EXPECT_FALSE(table->frame()->isVisible());
    EXPECT_FALSE(table->footer()->isVisible());
}

TEST(DataTableView, SixWideColumnsScrollSidewaysInsideTheFrame)
{
    const Rows rows{Catalog::proseRows()};
    auto table = drawnTable({Catalog::proseHeaders(), rows, std::nullopt, {}, false, {}}, 300);
    EXPECT_EQ(table->offeredWidth(), 300);
    EXPECT_TRUE(table->grid()->scrolls());
    // Six columns at the floor of 96 need 576, nearly twice the 300 on offer. The grid keeps its
    // full width while the frame around it stays at the offered width.
    EXPECT_GT(table->grid()->width(), 576);
    EXPECT_EQ(table->frame()->width(), 300);
    QScrollBar* bar = table->strip()->horizontalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The scroll range is exactly the part of the grid outside the viewport, so the last column
    // can be brought fully into view and no empty space follows it.
    EXPECT_EQ(bar->maximum(), table->grid()->width() - table->strip()->viewport()->width());
    // The bar gets height of its own below the grid; otherwise it would cover the last row.
    EXPECT_EQ(table->strip()->height(), table->grid()->height() + bar->height());
}

// Draws markup into a window 420 wide, so these tests take in parsing and the block view as well
// as the table.
class DataTableDocument : public KitDocumentWindow {
protected:
    DataTableDocument() : KitDocumentWindow(420, 1200) {}
    // The result is null if the markup produced no table view, so callers assert on it before
    // using it. The view stays with the renderer that it was found in.
    DataTableBlockView* draw(const QString& markup)
    {
        registerKitBlockViews();
        drawDocument(markup);
        return renderer->findChild<DataTableBlockView*>();
    }
    static QString longTable()
    {
        // 24 rows whose second column runs against the first: sorting by it reverses the rows.
        QString markup = QStringLiteral("::data[sortable=true caption=\"Twenty-four rows\"]\n| Name | Rank |\n|---|---|\n");
        // Row n has rank 25 - n, so row 1 has rank 24 and row 24 has rank 1. The ranks 1 to 24 add
        // up to the 300 in the total line.
        for (int n = 1; n <= 24; ++n) markup += QStringLiteral("| row %1 | %2 |\n").arg(n).arg(25 - n);
        return markup + QStringLiteral("total: All | 300\n::\n");
    }
};

TEST_F(DataTableDocument, HeaderClicksCycleAndTheFooterHandsOverTheWholeTable)
{
    DataTableBlockView* view = draw(longTable());
    ASSERT_NE(view, nullptr);
    VornDataTable* table = view->table();
    const auto& buttons = table->grid()->sortButtons();
    ASSERT_EQ(buttons.size(), 2u);
    auto* accessible = QAccessible::queryAccessibleInterface(buttons[0]);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Sort by Name"));
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(table->shownRows().size(), 20u);
    EXPECT_EQ(table->grid()->cellText(1, 0), QStringLiteral("row 1"));

    // Taken before any click, as the reference for the header without a chevron.
    const QImage unsorted = table->grid()->grab().toImage();
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(table->sort(), (VornDataTable::Sort{1, true}));
    // The sort covers all 24 rows before the preview cuts them to 20. Had only the first 20 been
    // sorted, the top row would be row 20 with rank 5. The last shown row has rank 20 for the same
    // reason.
    EXPECT_EQ(table->grid()->cellText(1, 0), QStringLiteral("row 24"));  // rank 1
    EXPECT_EQ(table->grid()->cellText(20, 1), QStringLiteral("20"));
    // The chevron is drawn in the sorted header only.
    const QRectF header = table->grid()->cellRect(0, 1);
    // Cropped to one header cell, because the rows below change with the sort and would make whole
    // pictures differ whether or not a chevron was drawn.
    const auto headerPixels = [&](const QImage& image) { return image.copy(header.toAlignedRect()); };
    const QImage ascending = table->grid()->grab().toImage();
    EXPECT_NE(headerPixels(ascending), headerPixels(unsorted));
    QTest::mouseClick(table->grid()->sortButtons()[1], Qt::LeftButton);
    EXPECT_EQ(table->sort(), (VornDataTable::Sort{1, false}));
    EXPECT_EQ(table->grid()->cellText(1, 0), QStringLiteral("row 1"));
    EXPECT_NE(headerPixels(table->grid()->grab().toImage()), headerPixels(ascending));
    QTest::mouseClick(table->grid()->sortButtons()[1], Qt::LeftButton);
    EXPECT_EQ(table->sort(), std::nullopt);
    // Back in source order, the header must match the first picture pixel for pixel, so no trace
    // of the chevron may remain.
    EXPECT_EQ(headerPixels(table->grid()->grab().toImage()), headerPixels(unsorted));

    // Without a host the footer is words only.
    VornDataTableFooter* footer = table->footer();
    ASSERT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->text(), QStringLiteral("24 rows · open as spreadsheet"));
    EXPECT_FALSE(footer->isButton());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(footer)->role(), QAccessible::StaticText);

    // With one, a click hands over all 24 rows in source order, whatever the sort.
    std::vector<VornDocSpreadsheetRequest> requests;
    // The callback writes into the local list by reference, so the list has to outlive the clicks
    // below. Giving the document a host turns the existing footer into a button, and the pointer
    // taken earlier is still used.
    setHost([&](VornDocHostValues& host) {
        host.openAsSpreadsheet = VornDocOpenAsSpreadsheet([&](const VornDocSpreadsheetRequest& r) { requests.push_back(r); });
    });
    QTest::mouseClick(table->grid()->sortButtons()[1], Qt::LeftButton);
    grabOnSchemeGround(*window, "vorndockit-data", "document-sorted-ascending");
    ASSERT_TRUE(footer->isButton());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(footer)->role(), QAccessible::Button);
    QTest::mouseClick(footer, Qt::LeftButton, {}, QPoint(5, footer->height() / 2));
    ASSERT_EQ(requests.size(), 1u);
    // The table is sorted by rank here, which puts row 24 on top of the view. Row 1 at the front
    // of the request therefore proves source order, and 24 rows prove that the preview limit does
    // not reach the host.
    EXPECT_EQ(requests[0].headers, (std::vector<QString>{"Name", "Rank"}));
    ASSERT_EQ(requests[0].rows.size(), 24u);
    EXPECT_EQ(requests[0].rows.front(), (std::vector<QString>{"row 1", "24"}));
    EXPECT_EQ(requests[0].rows.back(), (std::vector<QString>{"row 24", "1"}));
    EXPECT_EQ(requests[0].total, (std::vector<QString>{"All", "300"}));
    EXPECT_EQ(requests[0].caption, QStringLiteral("Twenty-four rows"));
    EXPECT_EQ(DataTableBlockView::spreadsheetRequest({"A"}, {{"1"}}, {}, QString()),
              (VornDocSpreadsheetRequest{{"A"}, {{"1"}}, {}, QString()}));
    grabOnSchemeGround(*window, "vorndockit-data", "document-long-table");
}

TEST_F(DataTableDocument, APipeTableInsideProseDrawsTheTable)
{
    // A table written in plain prose has no block attributes that could ask for sorting, so it
    // must come out unsortable and without sort buttons.
    DataTableBlockView* view = draw(QStringLiteral("Some words first.\n\n| Take | Length |\n|---|---|\n| One | 3:12 |\n| Two | 2:58 |\n\nAnd after.\n"));
    ASSERT_NE(view, nullptr);
    VornDataTable* table = view->table();
    EXPECT_EQ(table->props().headers, (std::vector<QString>{"Take", "Length"}));
    EXPECT_EQ(table->props().rows.size(), 2u);
    EXPECT_FALSE(table->props().sortable);
    EXPECT_TRUE(table->grid()->sortButtons().empty());
    EXPECT_GT(table->height(), 0);
    grabOnSchemeGround(*window, "vorndockit-data", "document-pipe-table");
}

// Returns one field of the process status in MiB, or -1 if the file cannot be opened or the field
// is absent. The field name includes its colon. A line "VmRSS:  204800 kB" loses the name and the
// padding, is cut at the space to 204800 and gives 200.
long rssMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(static_cast<qsizetype>(qstrlen(field))).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// Guards the cost of a table far larger than its preview. The 20 shown rows span 100,000 columns,
// which makes two million body cells, and only the first in each row has text, so work or memory
// spent on each cell shows up at once.
TEST_F(DataTableDocument, AMegabyteBlockDrawsItsPreviewInBoundedTimeAndMemory)
{
    // 100,000 header cells and 100,000 one-cell rows, about a megabyte of markup.
    QString markup = QStringLiteral("::data\n|");
    for (int i = 0; i < 100000; ++i) markup += QStringLiteral("h|");
    markup += u'\n';
    // The delimiter row has a single cell against 100,000 in the header, and the block must still
    // be read as a table.
    markup += QStringLiteral("|-|\n");
    for (int i = 0; i < 100000; ++i) markup += QStringLiteral("|row %1|\n").arg(i);
    markup += QStringLiteral("::\n");
    // Read after the markup is built, so the text of the test itself does not count as growth.
    const long before = rssMiB("VmRSS:");
    // Processor time, not the wall clock: a loaded machine stretches the second, never the first.
    const qint64 cpuBefore = processCpuMs();
    DataTableBlockView* view = draw(markup);
    ASSERT_NE(view, nullptr);
    VornDataTable* table = view->table();
    // The preview as a reader sees it: the strip shows a frame's width of a grid some three million
    // points wide. (A picture of the whole grid would be gigabytes: that is the test's, not the view's.)
    const QImage preview = table->grab().toImage();
    // Taken after the grab, so the time covers parsing, layout and painting.
    const qint64 drawnMs = processCpuMs() - cpuBefore;
    EXPECT_EQ(preview.size(), table->size() * preview.devicePixelRatio());
    EXPECT_EQ(table->props().headers.size(), 100000u);
    EXPECT_EQ(table->columnCount(), 100000);
    EXPECT_EQ(table->shownRows().size(), 20u);
    EXPECT_TRUE(table->grid()->scrolls());
    const long grown = rssMiB("VmRSS:") - before;
    std::printf("[ measured ] 1 MB ::data block (%lld chars): parsed and drawn in %lld ms of processor time, RSS grew %ld MiB\n",
                static_cast<long long>(markup.size()), static_cast<long long>(drawnMs), grown);
    // Both limits are ceilings against runaway growth, not targets. The line printed above gives
    // the real figures of a run.
    EXPECT_LT(drawnMs, 20000);
    EXPECT_LT(grown, 600);
}

TEST(DataTableCatalog, EntryStatesMetricsKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::dataTable();
    EXPECT_EQ(entry.block, QStringLiteral("data"));
    EXPECT_EQ(entry.component, QStringLiteral("VornDataTable"));
    EXPECT_EQ(entry.adapter, QStringLiteral("DataTableBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornDataTableStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/DataTable"));
    EXPECT_EQ(entry.glyph, QStringLiteral("table"));
    EXPECT_EQ(entry.vornUsage.split(u'\n').size(), 6);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornDataTable({.headers = {"Name", "Role"}, .rows = {{"Ada", "Engineer"}, {"Grace", "Admiral"}}, .sortable = true})));
    // The titles are collected first and compared as one list, so an added, dropped or reordered
    // example fails here. The code checks below rely on that order.
    QStringList titles;
    for (const VornBlockExample& example : entry.examples) {
        titles << example.title;
        EXPECT_EQ(example.width, 420);
    }
    EXPECT_EQ(titles, (QStringList{"Sortable (the corpus)", "A cost table with a total (a plan doc)", "Wider than its frame: the scrolling form"}));
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornDataTable({.headers = {"Item", "Cost"}, .rows = {{"Deskflow", "Free (open source)"}, {"SSH / VNC", "Built into macOS"}, {"New hardware", "$0"}}, .caption = "What the desk setup costs", .total = {"Total", "$0"}})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornDataTable({.headers = VornBlockCatalog::proseHeaders(), .rows = VornBlockCatalog::proseRows()})));

    const QStringList names{"headerSize", "cellSize", "captionSize", "footerSize", "showsCaption", "showsTotal", "sortable", "visibleRowCount", "footerText"};
    // Each state lists its values in the order of the names above. Sizes print as text style names
    // in the standard style and as numbers under dorIdu, and a missing footer prints as nil. The
    // total row counts no rows of its own: that state shows 3 because it has three data rows.
    const QList<QPair<QString, QStringList>> states{
        {"plain", {"caption", "footnote", "caption", "caption", "false", "false", "false", "2", "nil"}},
        {"caption", {"caption", "footnote", "caption", "caption", "true", "false", "false", "2", "nil"}},
        {"total row", {"caption", "footnote", "caption", "caption", "false", "true", "false", "3", "nil"}},
        {"sortable", {"caption", "footnote", "caption", "caption", "false", "false", "true", "2", "nil"}},
        {"capped at the preview", {"caption", "footnote", "caption", "caption", "false", "false", "false", "20", "24 rows · open as spreadsheet"}},
        {"overflow (scrolls)", {"caption", "footnote", "caption", "caption", "false", "false", "false", "3", "nil"}},
        {"dorIdu reading", {"12.5", "14", "12.5", "12.5", "false", "false", "false", "2", "nil"}},
    };
    // Fatal, because the loop indexes the entry's states by the positions of this list.
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QStringList valueNames, values;
        for (const auto& value : entry.states[i].values) {
            valueNames << value.name;
            values << value.value;
        }
        EXPECT_EQ(valueNames, names);
        EXPECT_EQ(values, states[i].second) << i;
    }
    // These printed metrics are the numbers that the layout, style and widget tests work with, so
    // a changed constant fails here as well as there.
    EXPECT_EQ(metricWords(entry),
              (QStringList{"cellPaddingHorizontal=10 pt", "cellPaddingVertical=8 pt", "cornerRadius=8 pt", "borderWidth=0.5 pt",
                           "captionSpacing=6 pt", "minColumnWidth=96 pt", "maxColumnWidth=360 pt", "previewRows=20 rows",
                           "zebraAlpha=0.6 alpha", "widthSlack=0.5 pt", "sortGlyphSize=8 pt", "dorIduHeaderSize=12.5 pt",
                           "dorIduCellSize=14 pt", "dorIduCaptionSize=12.5 pt", "dorIduFooterSize=12.5 pt"}));
    ASSERT_EQ(entry.props.size(), 6);
    EXPECT_EQ(entry.props[5].provenance, VornBlockProp::Provenance::wiring());

    // Knobs: no toggles at all decode to a plain table although "sortable" starts on.
    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.knobs.size(), 4);
    EXPECT_EQ(Catalog::dataTableKnobProps({}), (Catalog::DataTableKnobProps{}));
    const VornBlockKnobValues start = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(panel.code(start), entry.codeUsage);
    // The reading choice does not become part of the decoded props. It shows up only as a second
    // statement in the printed code and in the style of the live table.
    const auto withTotal = knobs({{"sortable", false}, {"caption", true}, {"total", true}}, {{"reading", "dorIdu"}});
    EXPECT_EQ(Catalog::dataTableKnobProps(withTotal), (Catalog::DataTableKnobProps{"Two people, two roles", {"Total", "2"}, false}));
    EXPECT_EQ(panel.code(withTotal),
              HOST_CODE(VornDataTable({.headers = {"Name", "Role"}, .rows = {{"Ada", "Engineer"}, {"Grace", "Admiral"}}, .caption = "Two people, two roles", .total = {"Total", "2"}})) +
                  QStringLiteral("\n    setVornDocReadingStyle(view, VornDocReadingStyle::dorIdu);"));
    // Declared before the views that it parents, so they are destroyed first and detach
    // themselves. In the opposite order the host would delete them and their owning pointers would
    // delete them again.
    QWidget host;
    std::unique_ptr<QWidget> live(panel.view(withTotal, &host));
    auto* table = static_cast<VornDataTable*>(live.get());
    EXPECT_EQ(table->style().headerSize, 12.5);
    EXPECT_EQ(table->style().cellSize, 14);
    EXPECT_TRUE(table->style().showsTotal);

    // The capped state lays out 20 of its 24 rows with the plain footer; the overflow state scrolls.
    std::unique_ptr<QWidget> capped(entry.states[4].view(&host));
    EXPECT_EQ(static_cast<VornDataTable*>(capped.get())->shownRows().size(), 20u);
    EXPECT_FALSE(static_cast<VornDataTable*>(capped.get())->footer()->isButton());

    grabGalleryEntry(entry, 420, "vorndockit-data");
    grabGalleryStates(entry, 420, true);
}

} // namespace
