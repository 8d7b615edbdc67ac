// The workbook: its values and export names, the adapter's sheets and labels, a parsed document opened
// as a workbook, the reader's actions through the toolbar, tabs, grid and drawer, exports kept or not
// by the host (and read back by Python), and pictures of its states.
#include "SheetTestSupport.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/MainThreadFiles.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookDocView.h"
#include "VornDocKit/Renderer/BlockPlaceholder.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"
#include "VornDocKit/Profiles/Workbook/WorkbookAdapter.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;
namespace block = VorndocRender::block;

namespace {

// Every workbook made by show() reads this as its clock, which is why the expected export names
// carry 2024-05-01 whatever day the tests run.
const QDateTime workbookDay(QDate(2024, 5, 1), QTime(10, 30));

// The rows are out of order in every column and the regions mix upper and lower case. That lets
// the tests tell sorted from stored order, and shows that a filter of "north" finds both north and
// North-east. Many expected values below depend on these exact cells.
VornSheet ordersSheet()
{
    return {"Orders",
            {"Order", "Region", "Total"},
            {{"PO-3", "north", "12"}, {"PO-1", "South", "40"}, {"PO-2", "North-east", "7"}, {"PO-4", "west", "19"}},
            true,
            std::nullopt};
}

VorndocRender::NativeBlock markdownBlock(const QString& text)
{
    block::Markdown m;
    m.content = text;
    return VorndocRender::NativeBlock(std::move(m));
}

// No caption and a blank caption are different inputs, which is why caption is optional. An empty
// total means the table has no total row.
VorndocRender::NativeBlock tableBlock(std::optional<QString> caption, std::vector<QString> total = {}, bool sortable = true)
{
    block::DataTable t;
    t.headers = {"A", "B"};
    t.rows = {{"1", "2"}, {"3", "4"}};
    t.caption = std::move(caption);
    t.total = std::move(total);
    t.sortable = sortable;
    return VorndocRender::NativeBlock(std::move(t));
}

QStringList sheetLabels(const QList<VornSheet>& sheets)
{
    QStringList out;
    for (const auto& s : sheets) out << s.label;
    return out;
}

}  // namespace

TEST(VornWorkbookState, IndexSetAndView)
{
    const QList<VornSheet> three{{"a", {}, {}, true, {}}, {"b", {}, {}, true, {}}, {"c", {}, {}, true, {}}};
    // The label must match exactly: "c" is found at 2, while "C" and "gone" fall back to the first
    // sheet, as does no selection. With no sheets there is no index at all, not 0.
    const std::pair<std::optional<QString>, std::optional<int>> cases[] = {
        {std::nullopt, 0}, {QString("c"), 2}, {QString("gone"), 0}, {QString("C"), 0}};
    for (const auto& [selected, index] : cases) EXPECT_EQ((VornWorkbookState{selected, {}, false, false}.index(three)), index);
    EXPECT_EQ((VornWorkbookState{QString("a"), {}, false, false}.index({})), std::nullopt);

    VornWorkbookState state;
    EXPECT_EQ(state.view("x"), SheetViewState::untouched());
    SheetViewState spaced;
    // A single space already differs from the untouched view, so an entry is stored for it.
    // Setting a view back to untouched removes its entry, and setting an unknown sheet to
    // untouched adds none, so the map holds only sheets the reader has changed.
    spaced.filter = " ";
    state.set(spaced, "x");
    EXPECT_EQ(state.sheets.size(), 1);
    state.set(SheetViewState::untouched(), "x");
    EXPECT_TRUE(state.sheets.isEmpty());
    state.set(SheetViewState::untouched(), "never");
    EXPECT_TRUE(state.sheets.isEmpty());

    EXPECT_EQ(sheetExportScope("view"), SheetExport::Scope::view);
    EXPECT_EQ(sheetExportScope("sheet"), SheetExport::Scope::sheet);
    // The names are matched by case, so "View" is no scope and gives nothing instead of a default.
    EXPECT_EQ(sheetExportScope("View"), std::nullopt);
    EXPECT_EQ(rawValue(SheetExport::Scope::sheet), "sheet");
}

TEST(VornSheet, SourceNoteAndEquality)
{
    VornSheet sheet{"s", {"h"}, SheetRows(200, QStringList{"x"}), true, 12400};
    EXPECT_EQ(sheet.sourceNote(), QString::fromUtf8("200 of 12,400 rows — the rest live on the server"));
    // The note appears only when the source holds more rows than the sheet: 12,400 against 200
    // gives one, while an equal total, a smaller one or none gives nothing.
    for (const std::optional<int> total : {std::optional<int>(200), std::optional<int>(150), std::optional<int>()}) {
        sheet.totalRows = total;
        EXPECT_EQ(sheet.sourceNote(), std::nullopt);
    }
    VornSheet other = sheet;
    EXPECT_EQ(other, sheet);
    // The loop above ended with no total, so this compares a total of 0 with an absent one, and
    // the two must count as different sheets.
    other.totalRows = 0;
    EXPECT_NE(other, sheet);
}

TEST(SheetExport, NamesAndScopes)
{
    SheetViewState view;
    view.sortColumn = 2;
    view.hidden = {0};
    view.filter = "north";
    // The sheet scope ignores the whole view: the hidden column, the sort and the filter leave
    // both the text and the name untouched.
    const SheetExport whole = makeSheetExport(ordersSheet(), view, SheetExport::Scope::sheet, workbookDay);
    EXPECT_EQ(whole.suggestedName, "Orders-2024-05-01.csv");
    EXPECT_EQ(whole.text, SheetCSV::sheet(ordersSheet().headers, ordersSheet().rows));
    EXPECT_EQ(whole.scope, SheetExport::Scope::sheet);
    const SheetExport shown = makeSheetExport(ordersSheet(), view, SheetExport::Scope::view, workbookDay);
    EXPECT_EQ(shown.suggestedName, "Orders-2024-05-01-filtered.csv");
    // The view keeps PO-3 and PO-2, drops the hidden Order column and sorts by Total. 7 comes
    // before 12, so the totals are ordered as numbers; as text, "12" would come first.
    EXPECT_EQ(shown.text, "Region,Total\nNorth-east,7\nnorth,12");
    // A filter of nothing but white space does not count as one for the name, so the "-filtered"
    // ending goes away.
    view.filter = " \n ";
    EXPECT_EQ(makeSheetExport(ordersSheet(), view, SheetExport::Scope::view, workbookDay).suggestedName, "Orders-2024-05-01.csv");

    VornSheet unsortable = ordersSheet();
    unsortable.sortable = false;
    SheetViewState sorted;
    sorted.sortColumn = 0;
    // A sort column stored for a sheet that cannot be sorted is ignored. Sorting by Order would
    // have put PO-1 first, but the text keeps the stored order with PO-3 at the top.
    EXPECT_EQ(makeSheetExport(unsortable, sorted, SheetExport::Scope::view, workbookDay).text, SheetCSV::sheet(unsortable.headers, unsortable.rows));
}

TEST(WorkbookAdapter, LabelsAndHeadings)
{
    struct Case {
        const char* what;
        std::vector<VorndocRender::NativeBlock> blocks;
        QStringList labels;
        // The number of blocks expected in the about section, which are the ones that did not
        // become sheets.
        size_t about;
    };
    // A label comes from the trimmed caption, else from the last heading before the table, else
    // from the table's place among the tables: after "a" and "b" the third is Sheet3, not Sheet1.
    // A label already taken gets a number, so an unnamed second table after one called Sheet2
    // becomes "Sheet2 (2)". A heading stays in force for later tables but never names an earlier
    // one.
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"prose only", {markdownBlock("# A\ntext")}, {}, 1},
        {"one table", {tableBlock(std::nullopt)}, {"Sheet1"}, 0},
        {"trimmed caption", {tableBlock(QString("  Q1 \n"))}, {"Q1"}, 0},
        {"blank caption", {tableBlock(QString("   ")), tableBlock(QString("   "))}, {"Sheet1", "Sheet2"}, 0},
        {"last heading", {markdownBlock("# Overview\n\n## Revenue by region\n"), tableBlock(std::nullopt)}, {"Revenue by region"}, 1},
        {"same heading", {markdownBlock("# Revenue"), tableBlock(std::nullopt), tableBlock(std::nullopt)}, {"Revenue", "Revenue (2)"}, 1},
        {"same caption", {tableBlock(QString("Sales")), tableBlock(QString("Sales")), tableBlock(QString("Sales"))}, {"Sales", "Sales (2)", "Sales (3)"}, 0},
        {"numbered", {tableBlock(QString("a")), tableBlock(QString("b")), tableBlock(std::nullopt)}, {"a", "b", "Sheet3"}, 0},
        {"numbered clash", {tableBlock(QString("Sheet2")), tableBlock(std::nullopt)}, {"Sheet2", "Sheet2 (2)"}, 0},
        {"later heading", {tableBlock(std::nullopt), markdownBlock("# After")}, {"Sheet1"}, 1},
    };
    for (const auto& c : cases) {
        const auto made = WorkbookAdapter::workbook(c.blocks);
        EXPECT_EQ(sheetLabels(made.sheets), c.labels) << c.what;
        EXPECT_EQ(made.about.size(), c.about) << c.what;
    }
    // Headings are read loosely: the space after the marks may be missing, seven marks still
    // count, and leading spaces or a tab are allowed. Closing marks stay in the text, so "##
    // Totals ##" gives "Totals ##". A line of marks alone is skipped, and a mark in mid-line
    // starts nothing.
    const std::pair<const char*, QStringList> headingCases[] = {
        {"#Notes\n### Notes\n####### Notes", {"Notes", "Notes", "Notes"}},
        {"###\n  ## Totals ##  \ntext # not\n\t# Tabbed", {"Totals ##", "Tabbed"}},
        {"", {}},
    };
    for (const auto& [text, found] : headingCases) EXPECT_EQ(WorkbookAdapter::headings(text), found) << text;

    // The total joins the sheet as an ordinary last row, so two data rows become three. The
    // block's own sortable value of false does not reach the sheet, and totalRows stays unset
    // because nothing is held back elsewhere.
    const auto withTotal = WorkbookAdapter::workbook({tableBlock(QString("T"), {"All", "10"}, false)}).sheets.front();
    EXPECT_EQ(withTotal.rows.size(), 3);
    EXPECT_EQ(withTotal.rows.back(), (QStringList{"All", "10"}));
    EXPECT_TRUE(withTotal.sortable);
    EXPECT_EQ(withTotal.totalRows, std::nullopt);
}

TEST(VornWorkbookStyleOfTheView, DrawnWidths)
{
    SheetViewState settings;
    // Stored widths are keyed by the column's place in the whole sheet, not among the shown ones:
    // with columns 0 and 2 shown, the 500 stored for 2 lands on the second drawn column. The
    // stored 20 is raised to 48, the narrowest width drawn.
    settings.widths = {{0, 20}, {2, 500}};
    const QList<qreal> widths = VornWorkbook::drawnWidths({"a", "c"}, {{"x", "y"}}, {0, 2}, settings);
    EXPECT_EQ(widths, (QList<qreal>{48, 500}));
    // Two columns are shown but there is only one heading and no row. The missing heading is not
    // an error; both columns get 96.
    EXPECT_EQ(VornWorkbook::drawnWidths({"a"}, {}, {0, 1}, {}), (QList<qreal>{96, 96}));
}

namespace {

class WorkbookTest : public LightSheetTest {
protected:
    // The view goes first, while the state it points to and the installed clock still exist.
    // Taking the clock away afterwards keeps a test's manual clock from stopping the animations of
    // the next one.
    void TearDown() override
    {
        view.reset();
        Platform::ViewKit::AnimationClock::install(nullptr);
        LightSheetTest::TearDown();
    }
    // Replaces any earlier workbook but leaves the state as it was, so a test can set the state
    // before calling this, or call it twice and carry the reader's choices over. The identifier
    // "book" starts the object names that find() and click() look up.
    VornWorkbook& show(QList<VornSheet> sheets, VornWorkbook::ExportHandler onExport = {}, bool withAbout = false)
    {
        VornWorkbook::Props props;
        props.sheets = std::move(sheets);
        props.onExport = std::move(onExport);
        props.identifier = "book";
        // An empty widget is enough here: whether the drawer is offered depends on there being a
        // builder, not on what it builds.
        if (withAbout) props.about = [](QWidget* parent) { return new QWidget(parent); };
        view = std::make_unique<VornWorkbook>(std::move(props), &state);
        view->setClock([] { return workbookDay; });
        view->resize(720, 420);
        view->show();
        Platform::ViewKit::Testing::settleEvents();
        return *view;
    }
    // Gives null when no child has that name or the child is not of type T, so a wrong name
    // crashes the callers that use the result unchecked.
    template <class T = QWidget>
    T* find(const QString& name) { return view->findChild<T*>(name); }
    void click(const QString& name)
    {
        auto* widget = find(name);
        // The assertion leaves only this helper, not the test that called it, so the test goes on
        // after a missed click and its later checks may fail as well.
        ASSERT_NE(widget, nullptr) << name.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        Platform::ViewKit::Testing::settleEvents();
    }
    QString status() { return view->statusText(); }
    // An export saved through the save panel, its write watched.
    ExportOutcome saved(const SheetExport& e)
    {
        // The outcome comes back before the write has finished. Its landing is kept so that
        // landed() can wait for it; an export that skips this helper is not waited for.
        ExportOutcome outcome = saveSheetExport(e);
        landings << outcome.landing;
        return outcome;
    }
    // Whether every export saved has landed or failed, and the workbook been told.
    bool landed()
    {
        // Waits with the event loop running, for up to 20 seconds. With no landings recorded this
        // is true at once, so a test whose exports are still to be asked for must first wait for
        // the list to fill.
        const bool all = QTest::qWaitFor(
            [&] { return std::all_of(landings.begin(), landings.end(), [](const QFuture<bool>& f) { return f.isFinished(); }); },
            20000);
        // A finished future does not mean the workbook has heard of it. The events still queued
        // are run here, so the status line is up to date when the caller reads it.
        Platform::ViewKit::Testing::settleEvents();
        return all;
    }

    // Declared before the view, and so destroyed after it, because the view holds a pointer to it.
    VornWorkbookStateBinding state;
    QList<QFuture<bool>> landings;
    std::unique_ptr<VornWorkbook> view;
};

}  // namespace

TEST_F(WorkbookTest, TabsAndDrawerSelectSheetsAndClearTheNote)
{
    VornSheet second = ordersSheet();
    second.label = "Second";
    VornSheet third = ordersSheet();
    third.label = "Third";
    show({ordersSheet(), second, third}, {}, true);
    EXPECT_NE(find("book.strip.2"), nullptr);
    EXPECT_NE(find("book.about.sheet.2"), nullptr);
    // Calls the workbook's copy handler directly, only to leave a note on the status line for the
    // next click to clear.
    view->copied({"x", 1, 0});
    EXPECT_TRUE(status().endsWith("Copied 1 row"));
    click("book.strip.2");
    EXPECT_EQ(state.value().selectedSheet, QString("Third"));
    EXPECT_EQ(view->note(), std::nullopt);

    click("book.about");
    EXPECT_TRUE(state.value().aboutOpen);
    EXPECT_TRUE(find("book.about.body")->isVisible());
    view->copied({"x", 1, 0});
    click("book.about.sheet.1");
    EXPECT_EQ(state.value().selectedSheet, QString("Second"));
    EXPECT_EQ(view->note(), std::nullopt);
    // The tab already selected clears the note too.
    view->copied({"x", 1, 0});
    click("book.strip.1");
    EXPECT_EQ(view->note(), std::nullopt);
}

TEST_F(WorkbookTest, ANewlyChosenTabEasesToTheMiddleOfTheStrip)
{
    // Time stands still until the test moves it, so the strip can be checked halfway through its
    // ease.
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    QList<VornSheet> twenty;
    for (int n = 0; n < 20; ++n) {
        VornSheet sheet = ordersSheet();
        sheet.label = QStringLiteral("Sheet %1").arg(n);
        twenty << sheet;
    }
    // A later sheet chosen before the workbook first shows: nothing scrolls.
    state.setValue({QString("Sheet 12"), {}, true, false});
    show(twenty, {}, true);
    EXPECT_EQ(view->stripOffset(), 0);
    EXPECT_EQ(view->stripTarget(), std::nullopt);

    // Chosen from the drawer, since the last of twenty tabs may lie outside the visible part of
    // the strip, where a click on it would not land.
    click("book.about.sheet.19");
    const auto* tab = find("book.strip.19");
    const QScrollArea* scroller = nullptr;
    for (QScrollArea* area : find("book.strip")->findChildren<QScrollArea*>()) scroller = area;
    ASSERT_NE(scroller, nullptr);
    // The offset that puts the tab's middle at the viewport's middle, cut to the furthest the
    // strip can scroll. A tab at 1800 that is 100 wide, in a viewport of 700, asks for 1500; if
    // the strip ends at 1200, the target is 1200.
    const int wanted = std::min(tab->x() + tab->width() / 2 - scroller->viewport()->width() / 2, scroller->horizontalScrollBar()->maximum());
    ASSERT_GT(wanted, 0);
    EXPECT_EQ(view->stripTarget(), wanted);
    EXPECT_EQ(view->stripOffset(), 0) << "the ease starts where the strip stood";
    // Half of the 0.12 s ease, hence easeInOut(0.5) below. The offset is whole pixels, so the
    // expected value is rounded the same way. The wait is needed because the strip moves only when
    // the event loop runs, not when the clock is advanced.
    clock->advance(0.06);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->stripOffset() == int(std::lround(wanted * Platform::ViewKit::easeInOut(0.5))); }, 5000))
        << view->stripOffset();
    clock->advance(0.06);
    // The target is cleared once the ease is over, and that is how the test knows it has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->stripTarget(); }, 5000));
    EXPECT_EQ(view->stripOffset(), wanted) << "the tab stands in the middle after 0.12 s";
}

TEST_F(WorkbookTest, ReadersHearTheWorkbookTheSelectedTabAndWrapsValue)
{
    VornSheet second = ordersSheet();
    second.label = "Second";
    show({ordersSheet(), second});
    QAccessibleInterface* book = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->role(), QAccessible::Grouping);
    EXPECT_EQ(view->objectName(), "book.workbook");
    // indexOfChild gives -1 for something that is not a child, so 0 or more proves the strip is
    // reported directly under the workbook.
    EXPECT_GE(book->indexOfChild(QAccessible::queryAccessibleInterface(find("book.strip"))), 0) << "its parts are its children";

    const auto tab = [&](int n) { return QAccessible::queryAccessibleInterface(find(QStringLiteral("book.strip.%1").arg(n))); };
    click("book.strip.1");
    struct Case {
        int tab;
        bool selected;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        EXPECT_EQ(tab(c.tab)->role(), QAccessible::PageTab);
        EXPECT_EQ(tab(c.tab)->state().selected, c.selected) << c.tab;
    }
    EXPECT_EQ(tab(1)->text(QAccessible::Name), "Second");

    QAccessibleInterface* wrap = QAccessible::queryAccessibleInterface(find("book.wrap"));
    EXPECT_EQ(wrap->role(), QAccessible::Button);
    // Each pass checks the button and then clicks it, so the second pass sees what the first click
    // did. The last click turns wrap off again.
    for (const bool on : {false, true}) {
        EXPECT_EQ(wrap->text(QAccessible::Value), on ? "on" : "off");
        EXPECT_EQ(wrap->state().selected, on);
        click("book.wrap");
    }
}

TEST_F(WorkbookTest, WithoutAboutThereIsNoDrawer)
{
    // The state asks for an open drawer and a sheet that does not exist. Without an about section
    // the drawer stays hidden all the same, and the first tab is the one lit. Export is hidden
    // too, because show() was given no handler.
    state.setValue({QString("nothing"), {}, true, false});
    show({ordersSheet()});
    EXPECT_FALSE(find("book.about")->isVisible());
    EXPECT_FALSE(find("book.about.body")->isVisible());
    EXPECT_TRUE(find<VornWorkbookButton>("book.strip.0")->isOn());
    EXPECT_FALSE(find("book.export")->isVisible());
}

TEST_F(WorkbookTest, FilterColumnsWrapAndSort)
{
    VornSheet sheet = ordersSheet();
    // A column with a blank heading is listed in the menu by its letter, so the third one appears
    // as C.
    sheet.headers[2] = QString();
    show({sheet});
    auto* filter = find<QLineEdit>("book.filter");
    QTest::keyClicks(filter, "nor");
    EXPECT_EQ(state.value().view("Orders").filter, "nor");
    EXPECT_EQ(view->projection().second.size(), 2);
    // Emptying the filter brings the sheet back to its untouched view, so its entry disappears
    // from the state instead of staying with an empty filter.
    for (int i = 0; i < 3; ++i) QTest::keyClick(filter, Qt::Key_Backspace);
    EXPECT_TRUE(state.value().sheets.isEmpty());

    QMenu* menu = view->columnsMenu();
    // The menu is filled when it is about to show. The signal is sent by hand, and again after
    // each change, so that the actions read next match the current columns.
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Order", "Region", "C"}));
    menu->actions()[0]->trigger();
    emit menu->aboutToShow();
    menu->actions()[1]->trigger();
    emit menu->aboutToShow();
    menu->actions()[2]->trigger(); // the last visible column stays
    EXPECT_EQ(state.value().view("Orders").hidden, (QSet<int>{0, 1}));
    emit menu->aboutToShow();
    // The refused click must not leave the entry unticked: after a refill it still shows the
    // column as visible. "Show every column" is listed only while something is hidden, which is
    // why the menu is back to three entries afterwards.
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    EXPECT_EQ(menu->actions().back()->text(), "Show every column");
    menu->actions().back()->trigger();
    EXPECT_TRUE(state.value().sheets.isEmpty());
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 3);

    view->copied({"x", 1, 0});
    click("book.wrap");
    EXPECT_TRUE(state.value().wrap);
    EXPECT_EQ(view->note(), std::nullopt);
    EXPECT_TRUE(status().endsWith("wrapped"));
    click("book.wrap");

    // Three clicks on one heading go through ascending, descending and unsorted, which leaves the
    // state empty again. The fourth starts over with ascending.
    for (int i = 0; i < 3; ++i) view->grid()->props().onSort(1);
    EXPECT_TRUE(state.value().sheets.isEmpty());
    view->grid()->props().onSort(1);
    EXPECT_TRUE(status().contains("sorted by Region asc"));
    EXPECT_EQ(view->grid()->props().sortColumn, 1);
    // Hidden, the sort column keeps ordering the rows and the status line, and loses its mark.
    emit menu->aboutToShow();
    menu->actions()[1]->trigger();
    EXPECT_EQ(view->grid()->props().sortColumn, std::nullopt);
    EXPECT_TRUE(status().contains("sorted by Region asc"));
}

TEST_F(WorkbookTest, UnsortableSheetKeepsWidths)
{
    VornSheet sheet = ordersSheet();
    sheet.sortable = false;
    show({sheet});
    view->grid()->props().onSort(0);
    EXPECT_TRUE(state.value().sheets.isEmpty());
    view->grid()->props().onResize(0, 20);
    view->grid()->props().onResize(1, 500);
    // The state keeps the widths as they were asked for, 20 included; the limit of 48 is applied
    // only when the grid is drawn.
    EXPECT_EQ(state.value().view("Orders").widths, (QMap<int, qreal>{{0, 20}, {1, 500}}));
    EXPECT_EQ(view->grid()->grid()->gridGeometry().widths.mid(0, 2), (QList<qreal>{48, 500}));
}

TEST_F(WorkbookTest, CopyPutsTheBlockOnTheClipboard)
{
    show({ordersSheet()});
    // Known text goes in first, so a copy that did nothing cannot pass on what an earlier test
    // left on the clipboard.
    QApplication::clipboard()->setText("before");
    SheetGridView* grid = view->grid()->grid();
    grid->setFocus();
    // Up moves from the first row to the headings. Three presses of Shift and Down then stretch
    // the block over three rows, so the heading is copied with them but not counted: four lines,
    // "Copied 3 rows".
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Order\nPO-3\nPO-1\nPO-2");
    EXPECT_TRUE(status().endsWith("· Copied 3 rows"));
    // An empty copy says so on the status line and leaves the clipboard's text alone.
    view->copied({"", 0, 0});
    EXPECT_EQ(QApplication::clipboard()->text(), "Order\nPO-3\nPO-1\nPO-2");
    EXPECT_TRUE(status().endsWith("· Nothing to copy."));
}

TEST_F(WorkbookTest, ExportNotesOnlyWhatTheHostKept)
{
    QList<SheetExport> handed;
    bool keep = false;
    // The handler reads keep by reference, so the same workbook is refused first and accepted
    // later. Its answer decides whether the export is noted.
    show({ordersSheet()}, [&](const SheetExport& e) {
        handed << e;
        return keep;
    });
    EXPECT_TRUE(find("book.export")->isVisible());
    view->setFilter("north");
    const QString before = status();
    view->exportMenu()->actions()[0]->trigger();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].suggestedName, "Orders-2024-05-01-filtered.csv");
    EXPECT_EQ(handed[0].scope, SheetExport::Scope::view);
    EXPECT_EQ(status(), before) << "a refused export leaves the status line as it was";
    keep = true;
    // The first menu item exports the view and the second the whole sheet. The filter is still set
    // here, yet the name has no "-filtered", because the sheet scope pays no heed to it.
    view->exportMenu()->actions()[1]->trigger();
    EXPECT_EQ(handed[1].scope, SheetExport::Scope::sheet);
    EXPECT_TRUE(status().endsWith(QString::fromUtf8("· Exported Orders-2024-05-01.csv")));
}

TEST_F(WorkbookTest, SavedExportsThroughTheSavePanel)
{
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    const QDir dir(QStringLiteral(OXB_TEST_TMP));
    const QString viewPath = dir.filePath("orders-view.csv");
    const QString sheetPath = dir.filePath("orders-sheet.csv");
    // A file left by an earlier run would let the reading below pass without anything having been
    // written.
    QFile::remove(viewPath);
    QFile::remove(sheetPath);
    VornSheet sheet = ordersSheet();
    // One row with a formula-like cell, quotes with a comma, and a line break inside a cell: the
    // cases where the written text has to differ from the plain cell.
    sheet.rows << QStringList{"=1+1", "quote \"q\", comma", "multi\nline"};
    show({sheet}, [this](const SheetExport& e) { return saved(e); });
    // Every row holds an "o" in some cell, since case does not matter and the order numbers begin
    // with PO, so nothing is filtered out. The name still ends in "-filtered", because that
    // follows from the filter's text and not from the rows it removes.
    view->setFilter("o");
    view->grid()->props().onSort(0);
    const QString before = status();

    // Each export opens one save panel, which takes the next of these answers, so an answer has to
    // be added before the menu item is triggered.
    presenter->saveAnswers.push_back(std::nullopt); // cancelled
    view->exportMenu()->actions()[0]->trigger();
    EXPECT_EQ(status(), before);
    EXPECT_EQ(presenter->savePanels.back().suggestedName, "Orders-2024-05-01-filtered.csv");
    presenter->saveAnswers.push_back(dir.filePath("no-such-folder/x.csv")); // the write fails
    view->exportMenu()->actions()[0]->trigger();
    // The failed write is waited for before the status line is compared; otherwise the check could
    // pass only because the failure had not been reported yet.
    ASSERT_TRUE(landed());
    EXPECT_EQ(status(), before);

    presenter->saveAnswers.push_back(viewPath);
    view->exportMenu()->actions()[0]->trigger();
    ASSERT_TRUE(landed());
    EXPECT_TRUE(status().endsWith("Exported Orders-2024-05-01-filtered.csv"));
    presenter->saveAnswers.push_back(sheetPath);
    view->exportMenu()->actions()[1]->trigger();
    ASSERT_TRUE(landed());

    // Read while the filter and the sort are still in force, so these are the rows the view export
    // held, in the same order.
    const auto [headers, rows] = view->projection();
    SheetRows shown{headers};
    shown << rows;
    SheetRows whole{sheet.headers};
    whole << sheet.rows;
    // The formula-like cell comes back behind its apostrophe.
    for (SheetRows* rows : {&shown, &whole})
        for (QStringList& row : *rows)
            for (QString& cell : row)
                if (SheetCSV::startsFormula(cell)) cell.prepend(u'\'');
    // Index 0 holds the headings, so this is the first data row: sorted by Order, "=1+1" comes
    // before the PO numbers.
    EXPECT_EQ(shown[1][0], "'=1+1");
    EXPECT_EQ(readWithPython(viewPath), shown);
    EXPECT_EQ(readWithPython(sheetPath), whole);
}

// Linux names are bytes: an export chosen into a folder whose name is not UTF-8, over a file there
// so named, replaces that very file, whole, and keeps who may read it; nothing else is left there.
TEST_F(WorkbookTest, AnExportReplacesTheFileChosenByItsBytes)
{
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    // Neither byte can occur in UTF-8, so a path that passed through ordinary text would no longer
    // name this folder. A hex escape takes in every hex digit after it, so a digit or a letter
    // from a to f must not follow one directly.
    const std::string folder = std::string(OXB_TEST_TMP) + "/workbook-bad\xff\xfe";
    const std::string chosen = folder + "/orders\xff.csv";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the old text is in the file
    // before its permissions are changed.
    std::ofstream(chosen) << "the export before";
    ::chmod(chosen.c_str(), 0600);
    QString written;
    show({ordersSheet()}, [&](const SheetExport& e) {
        written = e.text;
        return saved(e);
    });
    // The answer is made from the raw bytes, since decoding them as UTF-8 text would lose the \xff
    // in both names.
    presenter->saveAnswers.push_back(Platform::ViewKit::LocalPath::fromBytes(QByteArray::fromStdString(chosen)));
    view->exportMenu()->actions()[1]->trigger();
    ASSERT_TRUE(landed());
    EXPECT_TRUE(status().endsWith("Exported Orders-2024-05-01.csv")) << status().toStdString();

    std::ifstream in(chosen, std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(onDisk, written.toUtf8().toStdString());
    struct stat made {};
    ASSERT_EQ(::stat(chosen.c_str(), &made), 0);
    // Owner read and write only, as set before the export. A new file put in its place with
    // default permissions would usually be readable by others.
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Just the one name, byte for byte: no temporary file, and no second file under a repaired
    // spelling.
    EXPECT_EQ(names, std::vector<std::string>{"orders\xff.csv"});
    std::filesystem::remove_all(folder);
}

// On a disk where each sync takes 400 ms and each look at the exports' folder 200 ms (the slow-disk
// preload, in a program of the test's own), three exports asked for one after another, as the menu's
// clicks ask for them: the view, the whole sheet into the same file, then the view into a folder that
// is not there. The window's thread makes no file call in the folder and no turn of it waits for the
// disk; the file holds the whole sheet, the later export, whole, with nothing left beside it; the
// export that failed says nothing.
TEST_F(WorkbookTest, ExportsAreWrittenAwayFromTheWindowOneAfterAnother)
{
    const QString exports = qEnvironmentVariable("OXB_EXPORT_FOLDER");
    // The body runs in two processes. The first finds no folder in its environment, prepares one
    // and starts the test again in a program of its own; that one finds the folder and does the
    // real work below. The second process is needed because a preload takes effect only when a
    // program starts.
    if (exports.isEmpty()) {
        // This belongs to the first process, which waits for the other to end, so the folder and
        // the logs outlive the checks and are removed afterwards.
        QTemporaryDir scratch(QStringLiteral(OXB_TEST_TMP "/workbook-slow-disk-XXXXXX"));
        ASSERT_TRUE(scratch.isValid());
        const QString folder = scratch.filePath(QStringLiteral("Exports"));
        ASSERT_TRUE(QDir().mkpath(folder));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("OXB_EXPORT_FOLDER"), folder);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OXB_TEST_SLOW_SYNC));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_MS"), QStringLiteral("400"));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_LOG"), scratch.filePath(QStringLiteral("main-thread-syncs")));
        environment.insert(QStringLiteral("OXB_SLOW_FOLDERS"), folder);
        environment.insert(QStringLiteral("OXB_SLOW_LOOK_MS"), QStringLiteral("200"));
        environment.insert(QStringLiteral("OXB_MAIN_THREAD_FILES"), scratch.filePath(QStringLiteral("main-thread-files")));
        ASSERT_NO_FATAL_FAILURE(Platform::ViewKit::Testing::runInAProgramOfItsOwn(environment));
        return;
    }
    // The logs lie beside the exports' folder and not in it, so they do not show up in its listing
    // at the end.
    const QString scratch = QFileInfo(exports).path();
    const QString calls = scratch + QStringLiteral("/main-thread-files"), syncs = scratch + QStringLiteral("/main-thread-syncs");
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    const QString file = exports + QStringLiteral("/orders.csv");
    presenter->saveAnswers = {file, file, exports + QStringLiteral("/gone/orders.csv")};
    QList<SheetExport> handed;
    show({ordersSheet()}, [&](const SheetExport& e) {
        handed << e;
        return saved(e);
    });
    view->setFilter("o");
    // Clears what was logged while the window was being set up, so that only calls made during the
    // exports are counted.
    QFile::remove(calls);
    QFile::remove(syncs);
    {
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works());
        // Each request is queued as an event of its own and none runs until the wait below, so the
        // first export cannot be waited out before the second is asked for.
        for (const int item : {0, 1, 0})
            QTimer::singleShot(0, view.get(), [this, item] { view->exportMenu()->actions()[item]->trigger(); });
        // Waits for all three to be recorded first, because landed() is content with however many
        // it finds, even none.
        ASSERT_TRUE(QTest::qWaitFor([&] { return landings.size() == 3; }, 20000));
        ASSERT_TRUE(landed()) << "the exports never landed";
        const double longest = turns.longestHeld().held;
        std::printf("three exports on a disk of 400 ms syncs: the window's longest turn %.1f ms\n", longest);
        // The limit lies below both delays, so one look at the folder (200 ms) or one sync (400
        // ms) on the window's thread is enough to fail.
        EXPECT_LT(longest, 150.0) << "a turn of the window was held " << longest << " ms";
    }
    EXPECT_EQ(Platform::ViewKit::Testing::mainThreadCallsUnder(calls, exports).join(u'\n').toStdString(), "")
        << "the window's thread looked at the exports' folder";
    QFile synced(syncs);
    EXPECT_FALSE(synced.exists() && synced.size() > 0) << "the window's thread waited for the disk's sync";

    // The name without "-filtered" can only be the second export's, as the filter is on and the
    // other two are views. So the first one's note was replaced and the failed third did not
    // replace it.
    EXPECT_TRUE(status().endsWith(QStringLiteral("Exported Orders-2024-05-01.csv"))) << status().toStdString();
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed[1].scope, SheetExport::Scope::sheet);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Both successful exports went to this file. Finding the second one's text shows that they
    // were written in the order they were asked for.
    EXPECT_EQ(written.readAll().toStdString(), handed[1].text.toUtf8().toStdString());
    EXPECT_EQ(QDir(exports).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("orders.csv")})
        << "a temporary file was left beside the export";
}

TEST_F(WorkbookTest, EmptyPlacard)
{
    // Wrap is on in this state, but with no sheet the status line leaves out "wrapped".
    state.setValue({std::nullopt, {}, false, true});
    show({}, {}, true);
    EXPECT_TRUE(find("book.empty")->isVisible());
    EXPECT_FALSE(find("book.grid")->isVisible());
    EXPECT_TRUE(find("book.about")->isVisible());
    EXPECT_EQ(status(), QString::fromUtf8("0 rows · showing 0–0 · unsorted"));
    // With no sheet open, exporting and filtering must do nothing: no crash, and no entry stored
    // in the state under some made-up label.
    view->exportSheet(SheetExport::Scope::view);
    view->setFilter("x");
    EXPECT_TRUE(state.value().sheets.isEmpty());
}

TEST(WorkbookDocument, ParsedDocumentOpensAsSheets)
{
    kitTestApp();
    // Three tables, each labelled another way: the first by its caption, the second by the "##
    // Revenue" heading above it, the third by "## Costs". The third is a plain Markdown table and
    // becomes a sheet like the others. The total line ends up as the third row of Orders.
    const QString markup = QStringLiteral(
        "# Quarterly report\n\nThe figures below come from the order system.\n\n## Revenue\n\n"
        "::data[caption=\"Orders\"]\n| Order | Total |\n|---|---|\n| PO-1 | 4 |\n| PO-2 | 6 |\ntotal: All | 10\n::\n\n"
        "::data\n| Region | Share |\n|---|---|\n| north | 60 |\n::\n\n"
        "## Costs\n\n| Item | Cost |\n|---|---|\n| rent | 3 |\n");
    VornWorkbookStateBinding state;
    VornWorkbookDocView doc(DefaultVornDocParser().parseVornDoc(markup), std::nullopt, &state, {}, "book");
    doc.resize(720, 500);
    doc.show();
    Platform::ViewKit::Testing::settleEvents();
    VornWorkbook* book = doc.workbook();
    EXPECT_EQ(sheetLabels(book->sheets()), (QStringList{"Orders", "Revenue", "Costs"}));
    EXPECT_EQ(book->sheets()[0].rows.size(), 3);
    EXPECT_EQ(book->sheets()[0].rows.back(), (QStringList{"All", "10"}));
    EXPECT_TRUE(book->hasAbout());
    ASSERT_NE(doc.aboutRenderer(), nullptr);
    EXPECT_GT(doc.aboutRenderer()->blockCount(), 0);
    EXPECT_EQ(VornDocEnvironment::of(doc.aboutRenderer()).vornTheme, VornTheme::vornSimple());

    SheetViewState sorted;
    sorted.sortColumn = 0;
    // The value is copied, changed and set back as a whole, so the workbook gets both sorts in one
    // change.
    VornWorkbookState value = state.value();
    value.set(sorted, "Orders");
    value.set(sorted, "Costs");
    state.setValue(value);
    QString renamed = markup;
    renamed.replace("caption=\"Orders\"", "caption=\"Purchase orders\"");
    doc.setBlocks(DefaultVornDocParser().parseVornDoc(renamed));
    EXPECT_EQ(sheetLabels(book->sheets()), (QStringList{"Purchase orders", "Revenue", "Costs"}));
    // Views are kept by label, so the renamed sheet starts untouched although its rows are the
    // same, while Costs keeps its sort through the new blocks.
    EXPECT_EQ(state.value().view("Purchase orders"), SheetViewState::untouched());
    EXPECT_EQ(state.value().view("Costs"), sorted);
}

// Run alone (as CTest runs every case), nothing else in the process has registered the kit's views.
TEST(WorkbookDocument, TheAboutSectionDrawsTheKitsOwnViews)
{
    kitTestApp();
    const QString markup = QStringLiteral(
        "# Quarterly report\n\n::callout[type=info title=\"Source\"]\nThe order system.\n::\n\n"
        "::tasks\n- [x] Close the quarter\n::\n\n::data\n| Region | Share |\n|---|---|\n| north | 60 |\n::\n");
    VornWorkbookStateBinding state;
    VornWorkbookDocView doc(DefaultVornDocParser().parseVornDoc(markup), std::nullopt, &state, {}, "book");
    doc.resize(720, 500);
    doc.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(doc.aboutRenderer(), nullptr);
    // The heading, the callout and the task list; the table has become a sheet and is not counted.
    ASSERT_EQ(doc.aboutRenderer()->blockCount(), 3);
    // A placeholder anywhere in the section would mean that a block was drawn without its own
    // view.
    EXPECT_EQ(doc.aboutRenderer()->content()->findChild<BlockPlaceholder*>(), nullptr);
}

TEST_F(WorkbookTest, Pictures)
{
    using Platform::ViewKit::Testing::grabBothAppearances;
    const std::string folder = "vorndockit-workbook";
    VornSheet big{"Synthetic 60,000", {}, {}, true, std::nullopt};
    for (int c = 0; c < 12; ++c) big.headers << QStringLiteral("Column ") + SheetColumnLetters::letter(c);
    for (int i = 0; i < 60000; ++i) {
        // The number is padded to five digits, so row 7 is PO-26-00007; the other cells name their
        // row and column from zero, as r7c1 does.
        QStringList row{QStringLiteral("PO-26-%1").arg(i, 5, 10, QChar(u'0'))};
        for (int j = 1; j < 12; ++j) row << QStringLiteral("r%1c%2").arg(i).arg(j);
        big.rows << row;
    }
    VornSheet longName = ordersSheet();
    longName.label = QString::fromUtf8("4 — Engagement phases and acceptance gates for the pilot programme");
    show({ordersSheet(), big, longName}, [](const SheetExport&) { return true; }, true);
    grabBothAppearances(*view, folder, "orders");
    view->setFilter("north");
    view->grid()->props().onSort(2);
    // The menu has to be filled before its first action can be taken. That action hides the Order
    // column.
    emit view->columnsMenu()->aboutToShow();
    view->columnsMenu()->actions()[0]->trigger();
    grabBothAppearances(*view, folder, "sorted-filtered-hidden");
    view->toggleAbout();
    view->selectSheet(2);
    view->toggleWrap();
    grabBothAppearances(*view, folder, "drawer-open-long-name-wrap");
    // The drawer and wrap stay on from the picture before, so the long sheet is drawn with both.
    view->selectSheet(1);
    grabBothAppearances(*view, folder, "sixty-thousand-rows");
    // The state still has the drawer open and wrap on, but this workbook has no about section, so
    // the picture shows no drawer.
    show({}, {}, false);
    grabBothAppearances(*view, folder, "no-sheet");
}
