/*
 * Turns sample tables into gallery material: tableCode writes a sample as a constructor call,
 * tableView makes a builder for the live widget, and tableState adds the style values resolved
 * from the same sample. The knobs take a parallel path, where toggles become DataTableKnobProps
 * and those feed both the live view and its code. dataTable() gathers the examples, states,
 * parameters, metrics and knobs into one entry, so the first call to it builds them too. The
 * shared lists are function-local statics returned by const reference, so a caller may keep the
 * reference.
 */
#include "VornDocKit/Blocks/DataTable/VornDataTableCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace TableM = VornDataTableMetrics;
using Rows = std::vector<std::vector<QString>>;

// Shared by the "caption" state and the caption knob, so both show the same words.
const QString knobCaption = QStringLiteral("Two people, two roles");

// Copies the cells in order, because codeStrings is given a QStringList while the table's props
// hold vectors; an empty vector gives an empty list.
QStringList listOf(const std::vector<QString>& cells) { return QStringList(cells.begin(), cells.end()); }

// Writes nested lists from the inside out: each row becomes one code string, then codeList joins
// those strings. The corpus rows give two entries, one for Ada and one for Grace.
QString rowsCode(const Rows& rows)
{
    QStringList written;
    for (const auto& row : rows) written << codeStrings(listOf(row));
    return codeList(written);
}

// The table's props without the spreadsheet callback. Samples are brace-initialised by position,
// so the member order here must match the lists written below.
struct TableSample {
    std::vector<QString> headers;
    Rows rows;
    std::optional<QString> caption;
    std::vector<QString> total;
    bool sortable = false;
};

// Writes headers and rows in every case and the other arguments only when they differ from the
// default, so the code stays as short as a caller would write it. The corpus sample, with no
// caption or total but sortable, gives three arguments: headers, rows and sortable.
QString tableCode(const TableSample& sample)
{
    QList<CodeArgument> arguments{{QStringLiteral("headers"), codeStrings(listOf(sample.headers))},
                                  {QStringLiteral("rows"), rowsCode(sample.rows)}};
    // Tests only whether a caption is set, so an empty one is still written out, whereas
    // tableState counts an empty caption as none.
    if (sample.caption) arguments << CodeArgument{QStringLiteral("caption"), codeString(*sample.caption)};
    if (!sample.total.empty()) arguments << CodeArgument{QStringLiteral("total"), codeStrings(listOf(sample.total))};
    if (sample.sortable) arguments << CodeArgument{QStringLiteral("sortable"), codeFlag(true)};
    return codeCall(QStringLiteral("VornDataTable"), arguments);
}

// Returns a builder rather than a widget, so one sample can be drawn many times, each under the
// parent passed in.
VornBlockViewBuilder tableView(TableSample sample)
{
    // The sample is captured by value because the builder is kept in static lists and outlives the
    // local or temporary it was made from; a reference would dangle.
    return [sample](QWidget* parent) -> QWidget* {
        // The last, empty member is onOpenAsSpreadsheet: with no host callback the gallery's
        // tables never offer to open a spreadsheet.
        return new VornDataTable({sample.headers, sample.rows, sample.caption, sample.total, sample.sortable, {}}, parent);
    };
}

// Pairs a live view with the style values that describe it. The style is resolved here from the
// sample, not read back from a widget, so the arguments must follow what the table itself would
// pass for the same props.
VornBlockState tableState(QString name, const TableSample& sample, bool dorIdu = false)
{
    // The reading chosen here and the one given to withReading below both come from dorIdu; if
    // they parted, the listed sizes would not be those drawn.
    const VornDataTableStyle style = VornDataTableStyle::resolve(
        dorIdu ? VornDocReadingStyle::dorIdu : VornDocReadingStyle::standard, sample.caption && !sample.caption->isEmpty(),
        !sample.total.empty(), sample.sortable, static_cast<qsizetype>(sample.rows.size()));
    return {std::move(name), dataTableStateValues(style), withReading(tableView(sample), dorIdu)};
}

// Counts from 1 to `count` inclusive: countedRows(3) gives "1", "2", "3" beside "row 1", "row 2",
// "row 3". Zero or less gives no rows.
Rows countedRows(int count)
{
    Rows rows;
    for (int n = 1; n <= count; ++n) rows.push_back({QString::number(n), QStringLiteral("row ") + QString::number(n)});
    return rows;
}

} // namespace

// The small table used by the sortable example, five of the states and the knobs. Its two columns
// set the width that the knob's total row has to match.
const std::vector<QString>& corpusHeaders()
{
    static const std::vector<QString> headers{QStringLiteral("Name"), QStringLiteral("Role")};
    return headers;
}

const Rows& corpusRows()
{
    static const Rows rows{{QStringLiteral("Ada"), QStringLiteral("Engineer")}, {QStringLiteral("Grace"), QStringLiteral("Admiral")}};
    return rows;
}

const std::vector<QString>& costHeaders()
{
    static const std::vector<QString> headers{QStringLiteral("Item"), QStringLiteral("Cost")};
    return headers;
}

// Cells of mixed kinds, words beside "$0", with a total row of the same two columns in
// costTotal().
const Rows& costRows()
{
    static const Rows rows{{QStringLiteral("Deskflow"), QStringLiteral("Free (open source)")},
                           {QStringLiteral("SSH / VNC"), QStringLiteral("Built into macOS")},
                           {QStringLiteral("New hardware"), QStringLiteral("$0")}};
    return rows;
}

const std::vector<QString>& costTotal()
{
    static const std::vector<QString> total{QStringLiteral("Total"), QStringLiteral("$0")};
    return total;
}

const std::vector<QString>& proseHeaders()
{
    static const std::vector<QString> headers{QStringLiteral("Block"),           QStringLiteral("Uses"),
                                              QStringLiteral("View today"),      QStringLiteral("Init parameters"),
                                              QStringLiteral("Spec attributes"), QStringLiteral("Tier")};
    return headers;
}

// Six cells a row, matching proseHeaders(), and long enough to stand for a table wider than its
// frame.
const Rows& proseRows()
{
    // These plain literals convert through QString's const char* constructor, which reads UTF-8,
    // so the middle dots and the dash need the source kept in that encoding.
    static const Rows rows{
        {"callout", "2,701", "CalloutBlockView (141 lines)", "calloutType · title · content", "type · title", "content"},
        {"summary", "2,492", "SummaryBlockView (112 lines)", "content", "— (body only)", "content"},
        {"decision", "732", "DecisionBlockView (111 lines)", "status · date · deciders · content", "status · date · deciders",
         "content"},
    };
    return rows;
}

// Each example pairs code text with a builder. The samples live only inside the lambda that fills
// the static, which works because tableCode returns finished text and tableView keeps its own
// copy.
const QList<VornBlockExample>& dataTableExamples()
{
    static const QList<VornBlockExample> examples = [] {
        const TableSample corpus{corpusHeaders(), corpusRows(), std::nullopt, {}, true};
        const TableSample cost{costHeaders(), costRows(), QStringLiteral("What the desk setup costs"), costTotal(), false};
        const TableSample prose{proseHeaders(), proseRows(), std::nullopt, {}, false};
        // Names the headers and rows as members instead of spelling them out, since eighteen long
        // cells would swamp the snippet. A change to the sample's other props must therefore be
        // added here by hand, as tableCode is not used.
        const QString proseCode =
            codeCall(QStringLiteral("VornDataTable"), {{QStringLiteral("headers"), codeMember(QStringLiteral("proseHeaders"))},
                                                       {QStringLiteral("rows"), codeMember(QStringLiteral("proseRows"))}});
        return QList<VornBlockExample>{
            {QStringLiteral("Sortable (the corpus)"), dataTableExampleWidth, tableCode(corpus), tableView(corpus)},
            {QStringLiteral("A cost table with a total (a plan doc)"), dataTableExampleWidth, tableCode(cost), tableView(cost)},
            {QStringLiteral("Wider than its frame: the scrolling form"), dataTableExampleWidth, proseCode, tableView(prose)},
        };
    }();
    return examples;
}

// Lists a resolved style as name and word pairs. The word beside each size is the text style that
// VornDataTableStyle's fonts fall back on when that size is unset, footnote for cells and caption
// for the rest, so the two must change together. A missing footer text reads "nil".
QList<VornBlockState::Value> dataTableStateValues(const VornDataTableStyle& style)
{
    return {{QStringLiteral("headerSize"), sizeWord(style.headerSize, QStringLiteral("caption"))},
            {QStringLiteral("cellSize"), sizeWord(style.cellSize, QStringLiteral("footnote"))},
            {QStringLiteral("captionSize"), sizeWord(style.captionSize, QStringLiteral("caption"))},
            {QStringLiteral("footerSize"), sizeWord(style.footerSize, QStringLiteral("caption"))},
            {QStringLiteral("showsCaption"), flagWord(style.showsCaption)},
            {QStringLiteral("showsTotal"), flagWord(style.showsTotal)},
            {QStringLiteral("sortable"), flagWord(style.sortable)},
            {QStringLiteral("visibleRowCount"), QString::number(style.visibleRowCount)},
            {QStringLiteral("footerText"), style.footerText.value_or(QStringLiteral("nil"))}};
}

// Each state differs from a plain table in one respect, so its effect can be seen alone. The
// capped state has 24 rows because the preview stops at 20, leaving 4 beyond it; raising
// previewRows to 24 or more would empty it of meaning. The last one passes true for dorIdu, which
// changes the type sizes.
const QList<VornBlockState>& dataTableStates()
{
    static const QList<VornBlockState> states{
        tableState(QStringLiteral("plain"), {corpusHeaders(), corpusRows(), std::nullopt, {}, false}),
        tableState(QStringLiteral("caption"), {corpusHeaders(), corpusRows(), knobCaption, {}, false}),
        tableState(QStringLiteral("total row"), {costHeaders(), costRows(), std::nullopt, costTotal(), false}),
        tableState(QStringLiteral("sortable"), {corpusHeaders(), corpusRows(), std::nullopt, {}, true}),
        tableState(QStringLiteral("capped at the preview"), {{QStringLiteral("#"), QStringLiteral("Row")}, countedRows(24), std::nullopt, {}, false}),
        tableState(QStringLiteral("overflow (scrolls)"), {proseHeaders(), proseRows(), std::nullopt, {}, false}),
        tableState(QStringLiteral("dorIdu reading"), {corpusHeaders(), corpusRows(), std::nullopt, {}, false}, true),
    };
    return states;
}

const QList<VornBlockProp>& dataTableProps()
{
    using P = VornBlockProp::Provenance;
    // The notes are fixed text: the "first 20" in the rows entry does not follow previewRows and
    // has to be edited with it.
    static const QList<VornBlockProp> props{
        {QStringLiteral("headers"), QStringLiteral("[String]"), P::body(QStringLiteral("the header row")),
         QStringLiteral("the first pipe row; inline markdown per cell")},
        {QStringLiteral("rows"), QStringLiteral("[[String]]"), P::body(QStringLiteral("the body rows")),
         QStringLiteral("ragged rows pad or clip to the column count; the preview cap lays out the first 20")},
        {QStringLiteral("caption"), QStringLiteral("String?"), P::attribute(QStringLiteral("caption")),
         QStringLiteral("above the table in caption size")},
        {QStringLiteral("total"), QStringLiteral("[String]"), P::body(QStringLiteral("the `total:` line")),
         QStringLiteral("the summary band, never cut by the cap")},
        {QStringLiteral("sortable"), QStringLiteral("Bool"), P::attribute(QStringLiteral("sortable")),
         QStringLiteral("the header cells sort the body rows on click (numeric-aware), a chevron on the sorted column")},
        {QStringLiteral("onOpenAsSpreadsheet"), QStringLiteral("(() -> Void)?"), P::wiring(),
         QStringLiteral("the host's spreadsheet surface; the capped footer is a button only when wired. The spec's id · format "
                        "· name · source · rows · cols describe the out-of-line sheet and reach no prop: the binding hands "
                        "the view the rows already")},
    };
    return props;
}

// Values are read from the constants the table is styled with, so a changed constant shows here
// unaided; a new constant needs its own line.
const QList<VornBlockMetric>& dataTableMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cellPaddingHorizontal"), TableM::cellPaddingHorizontal, pt},
        {QStringLiteral("cellPaddingVertical"), TableM::cellPaddingVertical, pt},
        {QStringLiteral("cornerRadius"), TableM::cornerRadius, pt},
        {QStringLiteral("borderWidth"), TableM::borderWidth, pt},
        {QStringLiteral("captionSpacing"), TableM::captionSpacing, pt},
        {QStringLiteral("minColumnWidth"), TableM::minColumnWidth, pt},
        {QStringLiteral("maxColumnWidth"), TableM::maxColumnWidth, pt},
        {QStringLiteral("previewRows"), TableM::previewRows, QStringLiteral("rows")},
        {QStringLiteral("zebraAlpha"), TableM::zebraAlpha, QStringLiteral("alpha")},
        {QStringLiteral("widthSlack"), TableM::widthSlack, pt},
        {QStringLiteral("sortGlyphSize"), TableM::sortGlyphSize, pt},
        {QStringLiteral("dorIduHeaderSize"), TableM::dorIduHeaderSize, pt},
        {QStringLiteral("dorIduCellSize"), TableM::dorIduCellSize, pt},
        {QStringLiteral("dorIduCaptionSize"), TableM::dorIduCaptionSize, pt},
        {QStringLiteral("dorIduFooterSize"), TableM::dorIduFooterSize, pt},
    };
    return metrics;
}

// Maps the toggles to props for both the knob view and the knob code. The total is two cells wide
// to fit the corpus columns, and its "2" is the number of corpus rows.
DataTableKnobProps dataTableKnobProps(const VornBlockKnobValues& values)
{
    // A value set without toggles gives the default props, with no caption, no total and sorting
    // off, even though the sortable knob itself starts on.
    if (values.toggles.isEmpty()) return {};
    DataTableKnobProps props;
    if (values.isOn(QStringLiteral("caption"))) props.caption = knobCaption;
    if (values.isOn(QStringLiteral("total"))) props.total = {QStringLiteral("Total"), QStringLiteral("2")};
    props.sortable = values.isOn(QStringLiteral("sortable"));
    return props;
}

// Builds its sample from the same rows, props and reading as the knob view below, so the code
// shown describes the table drawn; a knob added to one must be added to the other.
QString dataTableKnobCode(const VornBlockKnobValues& values)
{
    const DataTableKnobProps props = dataTableKnobProps(values);
    return codeWithReading(tableCode({corpusHeaders(), corpusRows(), props.caption, props.total, props.sortable}),
                           readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& dataTableKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("sortable"), true), VornBlockKnob::toggle(QStringLiteral("caption"), false),
         VornBlockKnob::toggle(QStringLiteral("total"), false),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), readingOptions().front())},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const DataTableKnobProps props = dataTableKnobProps(values);
            // withReading returns a builder, which is called at once with the parent to give the
            // widget.
            return withReading(tableView({corpusHeaders(), corpusRows(), props.caption, props.total, props.sortable}),
                               readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        dataTableKnobCode,
    };
    return knobs;
}

// The entry is filled by position, so the order of the arguments carries their meaning. The sample
// code and the `::data` source after it describe one table, the sortable corpus, and should be
// changed together. The functions called here must not call dataTable() back, since re-entering a
// static while it is being initialised is undefined.
const VornBlockEntry& dataTable()
{
    static const VornBlockEntry entry{
        QStringLiteral("data"),
        QStringLiteral("VornDataTable"),
        QStringLiteral("DataTableBlockView"),
        QStringLiteral("VornDataTableStyle"),
        QStringLiteral("Blocks/DataTable"),
        VornBlockTier::content,
        QStringLiteral("The data table — a bordered grid with a caption above, a header band, zebra body rows, a total band "
                       "and the preview footer; the body the ::data VornDoc block (and every promoted markdown table) "
                       "renders through."),
        QStringLiteral("table"),
        dataTableExamples(),
        dataTableStates(),
        dataTableProps(),
        dataTableMetrics(),
        tableCode({corpusHeaders(), corpusRows(), std::nullopt, {}, true}),
        QStringLiteral("::data[sortable=true]\n| Name | Role |\n|------|------|\n| Ada | Engineer |\n| Grace | Admiral |\n::"),
        dataTableKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
