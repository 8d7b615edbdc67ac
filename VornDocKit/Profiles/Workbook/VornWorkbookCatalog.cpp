/*
 * Describes the workbook to a component gallery: sample sheets, a framed live example, named
 * states, tables of props and metrics, knobs, and code text to show beside them. The heading and
 * row functions feed the sample sheets, these feed WorkbookExample, and workbook() gathers the
 * lists into one entry. The shared tables are function-local statics, built on first call and
 * handed out by const reference, so one table may call another without regard to start-up order.
 * Code text is put together as plain strings by the small helpers at the top, apart from the
 * widgets it describes, so a change to an example has to be made in both.
 */
#include "VornDocKit/Profiles/Workbook/VornWorkbookCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornChrome.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace VornDocKit::VornProfileCatalog {

namespace Words = VornBlockCatalog;
namespace M = VornWorkbookMetrics;

namespace {

// Shared by the painted border and the mask in resizeEvent; with two different radii the line
// would leave the cut edge at the corners.
constexpr qreal exampleCorner = 8;

// The name goes in as text, so the compiler does not notice when the function it stands for is
// renamed. member("trackerSheets") gives VornProfileCatalog::trackerSheets().
QString member(const QString& name) { return QStringLiteral("VornProfileCatalog::") + name + QStringLiteral("()"); }
// Only the label is turned into a string literal; headers and rows are pasted as they come and
// must already be C++ expressions. A sortable sheet leaves the flag out, an unsortable one ends in
// ", false".
QString sheetCode(const QString& label, const QString& headers, const QString& rows, bool sortable = true)
{
    return QStringLiteral("VornSheet{") + Words::codeString(label) + QStringLiteral(", ") + headers + QStringLiteral(", ") + rows +
           (sortable ? QString() : QStringLiteral(", false")) + u'}';
}
// With "{}" as sheets and nothing else the result is VornWorkbook({.sheets = {}}, &state). A
// remark is added as a line comment after the closing parenthesis, so it has to be one line and no
// code can be joined on behind it.
QString workbookCode(const QString& sheets, const QStringList& more = {}, const QString& comment = {})
{
    // Designated initializers must follow the order of declaration, so the entries in more have to
    // keep the order of VornWorkbook::Props: onExport before frozenColumns, for instance.
    QStringList arguments{QStringLiteral(".sheets = ") + sheets};
    arguments << more;
    return QStringLiteral("VornWorkbook({") + arguments.join(QStringLiteral(", ")) + QStringLiteral("}, &state)") +
           (comment.isEmpty() ? QString() : QStringLiteral("  // ") + comment);
}
// The bool in the sample is enough for an ExportHandler, because ExportOutcome converts from bool
// and holds it as an already finished future.
QString keptExport() { return QStringLiteral(".onExport = [](const SheetExport&) { return true; }"); }
QString wrapComment() { return QStringLiteral("state.wrap is on"); }

// The border over the example, drawn above the workbook's own children.
class ExampleBorder final : public QWidget {
public:
    // The border covers the whole example and lies on top; without this attribute it would take
    // the clicks meant for the tabs, toolbar and grid.
    explicit ExampleBorder(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(this), 0.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half of the 0.5 pen, so the full width of the line falls inside the widget
        // instead of being clipped at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), exampleCorner, exampleCorner);
    }
};

}  // namespace

// Column positions count from zero and are used by number in workbookStates: 1 is Area, 6 is
// Deploy, 7 is "Ruling / door". Moving a heading means changing those numbers and the order of the
// cells in requestRows.
const QStringList& requestHeaders()
{
    static const QStringList headers{"#", "Area", "Client request (from the email)", "Type", "What was done / the answer", "Dev",
                                     "Deploy", "Ruling / door", "Board"};
    return headers;
}

// Each row has nine cells, one per heading and in the same order. The word "Reports", which the
// filter examples use, occurs in three rows: as the area of R1 and R3, and within the answer of
// G1.
const SheetRows& requestRows()
{
    static const SheetRows rows{
        {"G1", "General", QString::fromUtf8("Audit Log Report — not in portal / can't find"), "Gap",
         "Audit Log is now a report view: in Reports and Sheets, CSV export, schedulable.", "Built", "Not deployed",
         QString::fromUtf8("—"), "TASK-132"},
        {"G2", "General", "Dates are in the wrong format (YY-MM-DD); switch to MM-DD-YY", "Defect",
         "One date format, MM-DD-YY, on every screen, sheet cell and export.", "Built", "Not deployed",
         QString::fromUtf8("D-REV-1 · D-REV-2"), "TASK-119"},
        {"C1", "Courtesy Delivery", "Courtesy deliveries vanish from the driver's list after noon", "Defect",
         "Deliveries stay on the list until the driver marks them done.", "Built", "Not deployed", "D-REV-5", "TASK-132"},
        {"R1", "Reports", "The weekly totals leave out returned parts", "Defect",
         "Returned parts count against the week they come back in.", "Built", "Not deployed", "D-REV-7", "TASK-132"},
        {"R3", "Reports", "The margin column rounds to whole dollars", "Defect",
         "Margins show cents everywhere they are listed.", "Built", "Not deployed", "D-REV-3", "TASK-132"},
        {"S2", "Sheets", "Let us freeze the first column while scrolling sideways", "Capability",
         "The first column stays in place; the rest scroll beneath it.", "Built", "Not deployed", QString::fromUtf8("—"),
         "TASK-132"},
    };
    return rows;
}

const QStringList& statusHeaders()
{
    static const QStringList headers{"Stage", "State"};
    return headers;
}

// Two cells per row, to match statusHeaders; the longNameSheets "Totals" tab shows the same rows.
const SheetRows& statusRows()
{
    static const SheetRows rows{
        {"Code", "Every change is merged and builds clean."},
        {"Gates", "All checks pass on the release branch."},
        {"Local walk", "Walked end to end on a fresh machine."},
        {"Migrations", "Two migrations written, both reversible."},
        {"Ship path", "The release build is signed and uploaded."},
        {"Production", "Waiting for the Thursday window."},
        {"Report email", "The summary goes out after the release."},
        {"Payment", "Invoiced on delivery, net 30."},
    };
    return rows;
}

// The request sheet has to stay first: WorkbookExample gives its starting view to the front sheet,
// and the sorted, filtered and hidden-column states are written for the request columns.
const QList<VornSheet>& trackerSheets()
{
    static const QList<VornSheet> sheets{
        {"Request sheet", requestHeaders(), requestRows(), true, std::nullopt},
        {"Development and deployment status (2026-09-21)", statusHeaders(), statusRows(), true, std::nullopt},
    };
    return sheets;
}

// Every cell tells its own place, which makes a misplaced row or column easy to spot: row 7 starts
// with PO-26-00007 and goes on with r7c1, r7c2. Zero or fewer rows give a sheet with headings
// only.
VornSheet syntheticSheet(int rows, int columns)
{
    VornSheet sheet{QStringLiteral("Synthetic ") + VornWorkbookStyle::formatted(std::max(rows, 0)), {}, {}, true, std::nullopt};
    for (int c = 0; c < columns; ++c) sheet.headers << QStringLiteral("Column ") + SheetColumnLetters::letter(c);
    // Clamped like the count in the label, since a negative count is no size to reserve; the loop
    // below needs no clamp because it does not run at all then.
    sheet.rows.reserve(std::max(rows, 0));
    for (int i = 0; i < rows; ++i) {
        QStringList row;
        row.reserve(columns);
        // The first column is padded to at least five digits, so its numbers keep one width up to
        // row 99999 and grow wider after that. In the other cells the chained arg calls fill %1
        // with the row, then %2 with the column.
        for (int j = 0; j < columns; ++j)
            row << (j == 0 ? QStringLiteral("PO-26-%1").arg(i, 5, 10, QChar(u'0')) : QStringLiteral("r%1c%2").arg(i).arg(j));
        sheet.rows << row;
    }
    return sheet;
}

const VornSheet& oneColumnSheet()
{
    static const VornSheet sheet = [] {
        VornSheet made{"VINs", {"VIN"}, {}, true, std::nullopt};
        // Both ends count, which makes twelve rows; the code text of the "One column" example says
        // twelve as well and has to follow a change here.
        for (int n = 1001; n <= 1012; ++n) made.rows << QStringList{QStringLiteral("1HGCM826") + QString::number(n)};
        return made;
    }();
    return sheet;
}

// Two labels too long for a tab, followed by a short one for contrast. The data is borrowed from
// the other samples, as only the labels matter here.
const QList<VornSheet>& longNameSheets()
{
    static const QList<VornSheet> sheets{
        {QString::fromUtf8("1 — Schedule A deliverables (Statement of Work, fixed bid)"), requestHeaders(), requestRows(), true, std::nullopt},
        {QString::fromUtf8("4 — Engagement phases and acceptance gates for the pilot programme"), requestHeaders(), requestRows(), true,
         std::nullopt},
        {"Totals", statusHeaders(), statusRows(), true, std::nullopt},
    };
    return sheets;
}

// ---- the framed example ------------------------------------------------------------------------------

WorkbookExample::WorkbookExample(QList<VornSheet> sheets, SheetViewState view, int frozenColumns, bool wrap, QWidget* parent)
    : QWidget(parent), view_(std::move(view))
{
    VornWorkbook::Props props;
    // The parameter is moved from here on; the code below reads props.sheets instead.
    props.sheets = std::move(sheets);
    // The gallery keeps every export, as a host's export callback always did.
    props.onExport = [](const SheetExport&) { return true; };
    props.identifier = QStringLiteral("block.page.spreadsheet");
    props.frozenColumns = frozenColumns;
    // Said outright, so the drawer does not hinge on whether About content was passed.
    props.hasAbout = false;
    // The starting state goes in before anything is drawn, so a picture taken of the example before it
    // is ever shown already has it (the state is the example's own: nobody else sees the difference).
    VornWorkbookState start;
    // Wrap belongs to the workbook's state as a whole and not to one sheet's view, so it is set
    // even when the view is untouched or there is no sheet.
    start.wrap = wrap;
    // The empty check must come first, as front() on an empty list is undefined. An untouched view
    // needs no entry in the state, so the workbook then starts without a named selected sheet.
    if (!props.sheets.isEmpty() && !view_.isUntouched()) {
        start.selectedSheet = props.sheets.front().label;
        start.set(view_, props.sheets.front().label);
    }
    state_.setValue(start);
    // Props are moved away here, so the sheet label had to be read before. The workbook keeps a
    // QPointer to state_, which matters at the end: members are destroyed before QWidget deletes
    // its children, so the workbook briefly outlives the state and finds a null pointer, not a
    // dangling one.
    workbook_ = new VornWorkbook(std::move(props), &state_, this);
    // Created after the workbook and therefore stacked above it. The parent owns it, and no
    // pointer is kept; resizeEvent reaches it through the child list.
    new ExampleBorder(this);
    // Comes last because resizeEvent uses workbook_ without a check, so the child must exist
    // before a resize can arrive.
    setFixedSize(int(workbookExampleWidth), int(workbookExampleHeight));
}

QSize WorkbookExample::sizeHint() const { return {int(workbookExampleWidth), int(workbookExampleHeight)}; }

// There is no layout: the children are fitted to the widget's rectangle by hand, and the rounded
// shape is cut anew for the new size.
void WorkbookExample::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    workbook_->setGeometry(rect());
    for (QWidget* border : findChildren<ExampleBorder*>(Qt::FindDirectChildrenOnly)) {
        border->setGeometry(rect());
        border->raise();
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), exampleCorner, exampleCorner);
    // The mask clips the children too, which is what rounds the workbook's own corners. A mask
    // either shows a pixel or does not, so its edge is hard; the antialiased border is drawn along
    // it.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// Nothing to paint here: the workbook fills the whole rectangle and the border draws itself on
// top.
void WorkbookExample::paintEvent(QPaintEvent*) {}

// ---- the page ------------------------------------------------------------------------------------

const QList<VornBlockExample>& workbookExamples()
{
    // Each item pairs a code text with a builder that makes a new widget for the given parent when
    // called. Nothing ties the two together, so frozen columns, wrap and sheets have to be kept
    // alike by hand.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The tracker's two sheets"), workbookExampleWidth, workbookCode(member("trackerSheets"), {keptExport()}),
         [](QWidget* parent) -> QWidget* { return new WorkbookExample(trackerSheets(), SheetViewState::untouched(), 1, false, parent); }},
        {QString::fromUtf8("60,000 rows × 12 columns (the freeze law)"), workbookExampleWidth,
         workbookCode(QStringLiteral("{VornProfileCatalog::syntheticSheet(60000, 12)}")),
         [](QWidget* parent) -> QWidget* {
             // Kept inside the builder so that listing the examples stays cheap: the 720,000 cells
             // are made when this example is first built, then kept for later builds.
             static const VornSheet big = syntheticSheet(60000, 12);
             return new WorkbookExample({big}, SheetViewState::untouched(), 1, false, parent);
         }},
        {QStringLiteral("One column"), workbookExampleWidth,
         workbookCode(QStringLiteral("{VornSheet{\"VINs\", {\"VIN\"}, {/* twelve rows */}}}")),
         [](QWidget* parent) -> QWidget* { return new WorkbookExample({oneColumnSheet()}, SheetViewState::untouched(), 1, false, parent); }},
        {QStringLiteral("A sheet-typed doc with no table"), workbookExampleWidth, workbookCode(QStringLiteral("{}")),
         [](QWidget* parent) -> QWidget* { return new WorkbookExample({}, SheetViewState::untouched(), 1, false, parent); }},
        {QStringLiteral("Long sheet names (180-pt tabs) with Wrap on"), workbookExampleWidth,
         workbookCode(member("longNameSheets"), {}, wrapComment()),
         [](QWidget* parent) -> QWidget* { return new WorkbookExample(longNameSheets(), SheetViewState::untouched(), 1, true, parent); }},
    };
    return examples;
}

// The values are read from a resolved style, not from a live widget, so they can be listed without
// building the example.
QList<VornBlockState::Value> workbookStateValues(const VornWorkbookStyle& style)
{
    return {{"showsStrip", Words::flagWord(style.showsStrip)},
            {"showsAbout", Words::flagWord(style.showsAbout)},
            {"showsEmptyState", Words::flagWord(style.showsEmptyState)},
            {"statusText", style.statusText}};
}

const QList<VornBlockState>& workbookStates()
{
    static const QList<VornBlockState> states = [] {
        using Status = VornWorkbookStyle::Status;
        // The count is passed apart from the sheets and must agree with them: 2 for trackerSheets,
        // 1 for outOfLine, 0 for the empty list.
        const auto state = [](const char* name, int sheetCount, const Status& status, QList<VornSheet> sheets, SheetViewState view) {
            // The style values are worked out at once, while the widget is built later; the lambda
            // therefore copies sheets and view, as the parameters are gone by the time it runs.
            return VornBlockState{QString::fromUtf8(name), workbookStateValues(VornWorkbookStyle::resolve(sheetCount, false, status)),
                                  [sheets, view](QWidget* parent) -> QWidget* { return new WorkbookExample(sheets, view, 1, false, parent); }};
        };
        SheetViewState sorted;
        // Column 1 is Area in requestHeaders, the name that sortedStatus repeats as text.
        sorted.sortColumn = 1;
        SheetViewState filtered;
        filtered.filter = QStringLiteral("Reports");
        SheetViewState hidden;
        // Deploy and "Ruling / door"; hiddenStatus states the matching count of 2 by hand.
        hidden.hidden = {6, 7};
        // The only sample sheet whose last field is filled; outStatus repeats the 4120 in its own
        // figures and in its source note.
        const VornSheet outOfLine{"Open orders", requestHeaders(), requestRows(), true, 4120};
        // The status figures are typed in, not counted from the sheets, so editing the sample rows
        // does not change them. Filtering lowers the third number, from 18 to 3, and leaves the
        // first alone.
        Status sortedStatus{18, 0, 18};
        sortedStatus.sortedBy = VornWorkbookStyle::SortedBy{QStringLiteral("Area"), true};
        Status filteredStatus{18, 0, 3};
        filteredStatus.filter = QStringLiteral("Reports");
        Status hiddenStatus{18, 0, 18};
        hiddenStatus.hiddenColumns = 2;
        Status outStatus{4120, 0, 20};
        outStatus.sourceNote = VornWorkbookStyle::sourceNote(20, 4120);
        return QList<VornBlockState>{
            state("two sheets, no prose", 2, {18, 0, 18}, trackerSheets(), {}),
            state("sorted", 2, sortedStatus, trackerSheets(), sorted),
            state("filtered", 2, filteredStatus, trackerSheets(), filtered),
            state("columns hidden", 2, hiddenStatus, trackerSheets(), hidden),
            state("rows out of line (source=)", 1, outStatus, {outOfLine}, {}),
            state("no sheet in the doc", 0, {0, 0, 0}, {}, {}),
        };
    }();
    return states;
}

const QList<VornBlockProp>& workbookProps()
{
    using P = VornBlockProp::Provenance;
    // Written by hand after VornWorkbook::Props, plus state, which is the constructor's second
    // argument. The names are plain text, so a renamed or added field has to be carried over here.
    static const QList<VornBlockProp> props{
        {"sheets", "list of VornSheet", P::body(QStringLiteral("every ::data block and every markdown pipe table")),
         QString::fromUtf8("in source order, labelled caption → nearest preceding heading → Sheet<n> (D-SHEET-1); WorkbookAdapter builds them")},
        {"state", "two-way binding to a VornWorkbookState", P::wiring(),
         QString::fromUtf8("the sheet on show and each sheet's sort · filter · hidden · widths; held by the Desk tab, never written to the doc (D-SHEET-8)")},
        {"onExport", "optional callback taking a SheetExport", P::wiring(),
         QStringLiteral("the host saves the CSV bytes (a save dialog in Harbex); nil hides the Export control")},
        {"identifier", "text", P::wiring(), QString::fromUtf8("the id prefix every part wears (plan §3.7)")},
        {"frozenColumns", "integer",
         P::appOnly(QStringLiteral("a sheet's frozen column count reaches no ::data attribute"), QStringLiteral("the vorn-parse spec batch (0.22.0)")),
         QStringLiteral("the first column by default (D-SHEET-4)")},
        {"hasAbout", "optional flag", P::wiring(), QStringLiteral("whether the doc has prose behind the grid; nil = whether an about view was passed at all")},
        {"about", "builder of the about view", P::wiring(),
         QStringLiteral("the doc's prose blocks, drawn by the reader in the About this sheet drawer (D-SHEET-3)")},
    };
    return props;
}

const QList<VornBlockMetric>& workbookMetrics()
{
    // The numbers come straight from the constants the names refer to, so a changed value shows up
    // by itself; a new constant appears only once it gets a line here.
    static const QList<VornBlockMetric> metrics{
        {"rowHeight", M::rowHeight, "pt"},
        {"gutterWidth", M::gutterWidth, "pt"},
        {"minColumnWidth", M::minColumnWidth, "pt"},
        {"autoMinColumnWidth", M::autoMinColumnWidth, "pt"},
        {"maxColumnWidth", M::maxColumnWidth, "pt"},
        {"lettersRowHeight", M::lettersRowHeight, "pt"},
        {"headingRowHeight", M::headingRowHeight, "pt"},
        {"stripHeight", M::stripHeight, "pt"},
        {"statusHeight", M::statusHeight, "pt"},
        {"cellPaddingHorizontal", M::cellPaddingHorizontal, "pt"},
        {"resizeHandleWidth", M::resizeHandleWidth, "pt"},
        {"characterWidth", M::characterWidth, "pt"},
        {"autoWidthPadding", M::autoWidthPadding, "pt"},
        {"inlinePreviewRows", M::inlinePreviewRows, "rows"},
        {"nearEndRows", M::nearEndRows, "rows"},
        {"frozenColumns", M::frozenColumns, "columns"},
        {"tabMaxWidth", M::tabMaxWidth, "pt"},
        {"wrapMaxLines", M::wrapMaxLines, "lines"},
        {"wrapLineHeight", M::wrapLineHeight, "pt"},
    };
    return metrics;
}

// The one place where knob values are read: the live example and the code text both go through it,
// so they cannot interpret a setting differently.
WorkbookKnobProps workbookKnobProps(const VornBlockKnobValues& values)
{
    WorkbookKnobProps props;
    props.sortable = values.isOn(QStringLiteral("sortable"));
    // Stricter than toInt alone, which would also accept blanks around the number.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString pick = values.pick(QStringLiteral("frozenColumns"));
    bool ok = false;
    const int frozen = decimal.match(pick).hasMatch() ? pick.toInt(&ok) : 0;
    // ok decides, not the number, so a picked 0 stays 0 and means no frozen column. "two" fails
    // the pattern and 99999999999 passes it but overflows in toInt; both leave ok false and give
    // 1. A negative number is passed on as it is.
    props.frozenColumns = ok ? frozen : 1;
    // The knob is a plain switch, so on stands for one fixed word, chosen because it occurs in
    // requestRows.
    props.filter = values.isOn(QStringLiteral("filter")) ? QStringLiteral("Reports") : QString();
    props.wrap = values.isOn(QStringLiteral("wrap"));
    return props;
}

// A frozen count of 1 is left out, being the default in Props. Wrap is held in the state and has
// no field in Props, so it can only appear as a remark. With sortable off, 2 frozen columns and
// wrap on, the sheet ends in ", false", then .frozenColumns = 2 and the remark follow.
QString workbookKnobCode(const VornBlockKnobValues& values)
{
    const WorkbookKnobProps props = workbookKnobProps(values);
    QStringList more;
    if (props.frozenColumns != 1) more << QStringLiteral(".frozenColumns = ") + QString::number(props.frozenColumns);
    return workbookCode(u'{' + sheetCode(QStringLiteral("Request sheet"), member("requestHeaders"), member("requestRows"), props.sortable) + u'}',
                        more, props.wrap ? wrapComment() : QString());
}

const VornBlockKnobs& workbookKnobs()
{
    // The knob names are the keys workbookKnobProps looks up and must be spelled the same in both
    // places.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("sortable"), true),
         VornBlockKnob::pick(QStringLiteral("frozenColumns"), {"0", "1", "2"}, QStringLiteral("1")),
         VornBlockKnob::toggle(QStringLiteral("filter"), false), VornBlockKnob::toggle(QStringLiteral("wrap"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const WorkbookKnobProps props = workbookKnobProps(values);
            SheetViewState view;
            // The filter is part of a sheet's view and travels in it, whereas wrap is handed to
            // the example separately.
            view.filter = props.filter;
            return new WorkbookExample({{"Request sheet", requestHeaders(), requestRows(), props.sortable, std::nullopt}}, view,
                                       props.frozenColumns, props.wrap, parent);
        },
        workbookKnobCode,
    };
    return knobs;
}

const VornBlockEntry& workbook()
{
    // Filled by position, so the order must follow the fields of VornBlockEntry. The first call
    // also builds the lists named here, but not the 60,000-row sheet, which waits for its example.
    // The document sample near the end is a shortened text of its own, with four columns in place
    // of nine, and is not generated from requestRows.
    static const VornBlockEntry entry{
        QStringLiteral("spreadsheet"),
        QStringLiteral("VornWorkbook"),
        QStringLiteral("WorkbookAdapter"),
        QStringLiteral("VornWorkbookStyle"),
        QStringLiteral("Profiles/Workbook"),
        VornBlockTier::content,
        QString::fromUtf8("The workbook — what a type: spreadsheet VornDoc IS in Harbex: a sheet strip, a filter · Columns · Export "
                          "toolbar, a hand-drawn grid with column letters, a row gutter, frozen columns and a rectangular TSV "
                          "selection, and a status line that always says where the reader is."),
        QStringLiteral("tablecells"),
        workbookExamples(),
        workbookStates(),
        workbookProps(),
        workbookMetrics(),
        workbookCode(u'{' + sheetCode(QStringLiteral("Request sheet"), member("requestHeaders"), member("requestRows")) + QStringLiteral(", ") +
                         sheetCode(QStringLiteral("Development and deployment status (2026-09-21)"), member("statusHeaders"), member("statusRows")) +
                         u'}',
                     {keptExport()}),
        QString::fromUtf8("::data[name=Request sheet sortable=true]\n"
                          "| # | Area | Client request | Dev |\n"
                          "|---|------|----------------|-----|\n"
                          "| G1 | General | Audit Log Report — not in portal | Built |\n"
                          "| G2 | General | Dates are in the wrong format | Built |\n"
                          "::"),
        workbookKnobs(),
        VornComponentKind::profile,
    };
    return entry;
}

}  // namespace VornDocKit::VornProfileCatalog
