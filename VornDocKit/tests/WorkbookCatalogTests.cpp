// The workbook's gallery page: the profile entry, its printed calls, the named states and their
// values, the knob decoding and code, and pictures of every example and state.
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Catalog/VornProfileCatalog.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookCatalog.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Profiles = VornDocKit::VornProfileCatalog;


// Checks one catalog entry in three passes: its printed fields, the states and knobs that are
// plain data, then a live view made from the knob panel. Several checks reach into lists by
// position (examples[4], props[4]), so adding, dropping or reordering an item in the catalog means
// changing them here as well.
TEST(WorkbookCatalog, EntryCallsStatesAndKnobs)
{
    kitTestApp();
    VornWorkbookStateBinding state;
    const VornBlockEntry& entry = Profiles::workbook();
    EXPECT_EQ(Profiles::all().size(), 1);
    EXPECT_EQ(entry.block, "spreadsheet");
    EXPECT_EQ(entry.kind, VornComponentKind::profile);
    EXPECT_EQ(entry.folder, "Profiles/Workbook");
    EXPECT_TRUE(entry.summary.contains("a hand-drawn grid"));
    EXPECT_EQ(entry.vornUsage.split(u'\n').size(), 6);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornWorkbook({.sheets = {VornSheet{"Request sheet", VornProfileCatalog::requestHeaders(), VornProfileCatalog::requestRows()}, VornSheet{"Development and deployment status (2026-09-21)", VornProfileCatalog::statusHeaders(), VornProfileCatalog::statusRows()}}, .onExport = [](const SheetExport&) { return true; }}, &state)));
    QStringList titles;
    for (const auto& example : entry.examples) {
        titles << example.title;
        EXPECT_EQ(example.width, 620);
    }
    EXPECT_EQ(titles, (QStringList{"The tracker's two sheets", QString::fromUtf8("60,000 rows × 12 columns (the freeze law)"), "One column",
                                   "A sheet-typed doc with no table", "Long sheet names (180-pt tabs) with Wrap on"}));
    // The indexes follow the title order checked just above: 0 is the tracker, 1 the 60,000 rows,
    // 2 the single column and 4 the long names.
    EXPECT_EQ(entry.examples[0].code, HOST_CODE(VornWorkbook({.sheets = VornProfileCatalog::trackerSheets(), .onExport = [](const SheetExport&) { return true; }}, &state)));
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornWorkbook({.sheets = {VornProfileCatalog::syntheticSheet(60000, 12)}}, &state)));
    EXPECT_EQ(entry.examples[2].code, "VornWorkbook({.sheets = {VornSheet{\"VINs\", {\"VIN\"}, {/* twelve rows */}}}}, &state)");
    EXPECT_EQ(entry.examples[4].code, HOST_CODE(VornWorkbook({.sheets = VornProfileCatalog::longNameSheets()}, &state)) + "  // state.wrap is on");

    // Each row gives its values in the order of the column names in the first list. In the status
    // text the first number counts the sheet's rows and the range counts those left after
    // filtering, so the filtered state still says 18 rows while showing 1–3.
    expectStateTable(entry, {"showsStrip", "showsAbout", "showsEmptyState", "statusText"},
                     {{"two sheets, no prose", {"true", "false", "false", QString::fromUtf8("18 rows · showing 1–18 · unsorted")}},
                      {"sorted", {"true", "false", "false", QString::fromUtf8("18 rows · showing 1–18 · sorted by Area asc")}},
                      {"filtered", {"true", "false", "false", QString::fromUtf8("18 rows · showing 1–3 · unsorted · filtered by “Reports”")}},
                      {"columns hidden", {"true", "false", "false", QString::fromUtf8("18 rows · showing 1–18 · unsorted · 2 columns hidden")}},
                      {"rows out of line (source=)",
                       {"true", "false", "false",
                        QString::fromUtf8("4,120 rows · showing 1–20 · unsorted · 20 of 4,120 rows — the rest live on the server")}},
                      {"no sheet in the doc", {"false", "false", "true", QString::fromUtf8("0 rows · showing 0–0 · unsorted")}}});
    EXPECT_EQ(entry.metrics.size(), 19);
    EXPECT_EQ(entry.props.size(), 7);
    EXPECT_TRUE(entry.props[4].provenance.isAppOnly());

    // Knobs, decoded and printed.
    const VornBlockKnobs& panel = *entry.knobs;
    const VornBlockKnobValues start = VornBlockKnobValues::defaults(panel.knobs);
    EXPECT_EQ(Profiles::workbookKnobProps(start), (Profiles::WorkbookKnobProps{true, 1, "", false}));
    // With no values at all sortable reads as false, though its default is true; frozenColumns
    // falls back to 1 either way.
    EXPECT_EQ(Profiles::workbookKnobProps({}), (Profiles::WorkbookKnobProps{false, 1, "", false}));
    // A pick that reads as a whole number is taken, sign included, so "+2" gives 2 and "0" stays
    // 0. Empty text, a word and "1.5" fall back to 1.
    const std::pair<QString, int> picks[] = {{"0", 0}, {"2", 2}, {"+2", 2}, {"", 1}, {"two", 1}, {"1.5", 1}};
    for (const auto& [pick, frozen] : picks)
        EXPECT_EQ(Profiles::workbookKnobProps(knobs({}, {{"frozenColumns", pick}})).frozenColumns, frozen) << pick.toStdString();
    EXPECT_EQ(panel.code(start),
              HOST_CODE(VornWorkbook({.sheets = {VornSheet{"Request sheet", VornProfileCatalog::requestHeaders(), VornProfileCatalog::requestRows()}}}, &state)));
    // Each knob prints differently: sortable off becomes the sheet's trailing false, frozenColumns
    // becomes a property, wrap becomes a note because it lives in the state, and the filter leaves
    // no mark in the code.
    const auto turned = knobs({{"sortable", false}, {"filter", true}, {"wrap", true}}, {{"frozenColumns", "2"}});
    EXPECT_EQ(panel.code(turned),
              HOST_CODE(VornWorkbook({.sheets = {VornSheet{"Request sheet", VornProfileCatalog::requestHeaders(), VornProfileCatalog::requestRows(), false}}, .frozenColumns = 2}, &state)) +
                  "  // state.wrap is on");

    // The filter knob opens the request sheet filtered to G1, R1 and R3; unsortable, headings do not sort.
    QWidget host;
    // Only the filter is given, so sortable reads as false and the onSort call below must change
    // nothing. The pointer is declared after host, so the view is deleted first and host cannot
    // delete it a second time as its child.
    std::unique_ptr<QWidget> live(panel.view(knobs({{"filter", true}}), &host));
    host.show();
    Platform::ViewKit::Testing::settleEvents();
    VornWorkbook* book = static_cast<Profiles::WorkbookExample*>(live.get())->workbook();
    QStringList shown;
    for (const auto& row : book->projection().second) shown << row.value(0);
    EXPECT_EQ(shown, (QStringList{"G1", "R1", "R3"}));
    book->grid()->props().onSort(0);
    EXPECT_FALSE(book->viewState().sortColumn.has_value());

    const VornSheet big = Profiles::syntheticSheet(60000, 12);
    EXPECT_EQ(big.label, "Synthetic 60,000");
    EXPECT_EQ(big.headers.front(), "Column A");
    // Twelve columns run from A to L. Rows and columns count from zero in the cell text, so
    // rows[42][3] holds r42c3.
    EXPECT_EQ(big.headers.back(), "Column L");
    EXPECT_EQ(big.rows[1][0], "PO-26-00001");
    EXPECT_EQ(big.rows[42][3], "r42c3");
}

TEST(WorkbookCatalog, Pictures)
{
    kitTestApp();
    // The fonts are registered before anything is drawn, so that the pictures can use them.
    VornDocFonts::registerBundledFonts();
    grabGalleryEntry(Profiles::workbook(), 620, "vorndockit-spreadsheet");
}
