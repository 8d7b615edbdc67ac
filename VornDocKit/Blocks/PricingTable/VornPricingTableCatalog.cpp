/*
 * Turns one set of sample tiers into matching outputs: a widget builder, the code text that would
 * create the widget, and the resolved style values as words. The examples and the named states
 * both start from a Props value passed to the small helpers at the top, so picture, code and
 * values can't drift apart. The knobs take the same route, with pricingTableKnobProps first
 * turning the picked words into Props. pricingTable gathers all of it into one entry and is the
 * function that pulls in the other lists.
 */
#include "VornDocKit/Blocks/PricingTable/VornPricingTableCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace PricingM = VornPricingTableMetrics;

// Texts quoted as they stand: the samples hold no quote or backslash.
QString pricingQuoted(const QString& text) { return u'"' + text + u'"'; }

// One braced list per row: the cells Free and $0 come out as {"Free", "$0"}, and a row without
// cells as {}.
QString pricingCells(const QStringList& cells)
{
    QStringList quoted;
    for (const QString& cell : cells) quoted << pricingQuoted(cell);
    return u'{' + quoted.join(QStringLiteral(", ")) + u'}';
}

QString pricingCode(const VornPricingTable::Props& props)
{
    // Only the rows are tested, so headers without rows would not be printed.
    // pricingTableKnobProps clears the headers whenever it leaves the rows empty, which keeps the
    // printed call equal to the widget shown.
    if (props.rows.empty()) return QStringLiteral("VornPricingTable()");
    QStringList rows;
    for (const QStringList& row : props.rows) rows << pricingCells(row);
    QList<CodeArgument> arguments{{QStringLiteral("headers"), pricingCells(props.headers)},
                                  {QStringLiteral("rows"), u'{' + rows.join(QStringLiteral(", ")) + u'}'}};
    // An absent optional adds no argument, so the call names just what was set.
    if (props.highlight) arguments << CodeArgument{QStringLiteral("highlight"), pricingQuoted(*props.highlight)};
    if (props.current) arguments << CodeArgument{QStringLiteral("current"), pricingQuoted(*props.current)};
    return codeCall(QStringLiteral("VornPricingTable"), arguments);
}

VornBlockViewBuilder pricingView(VornPricingTable::Props props)
{
    // The lambda keeps its own copy of the props, so it can run after the caller's are gone, and
    // each run makes a fresh widget owned by the parent it is given.
    return [props](QWidget* parent) -> QWidget* { return new VornPricingTable(props, parent); };
}

// Rows 0 and 2 read as "0, 2". An empty list gets the word for a missing text, so the value is not
// left blank.
QString pricingIndices(const QList<int>& indices)
{
    QStringList words;
    for (const int index : indices) words << QString::number(index);
    return words.isEmpty() ? textWord(std::nullopt) : words.join(QStringLiteral(", "));
}

VornBlockState pricingState(QString name, VornPricingTable::Props props)
{
    // The style has to be resolved before the props are moved into the builder below. It holds
    // flags, a count and row indices, nothing that points back into the props.
    const auto style = VornPricingTableStyle::resolve(static_cast<int>(props.headers.size()), props.rows, props.highlight, props.current);
    return {std::move(name), pricingTableStateValues(style), pricingView(std::move(props))};
}

} // namespace

const QStringList& corpusPricingHeaders()
{
    static const QStringList headers{QStringLiteral("Plan"), QStringLiteral("Price")};
    return headers;
}

const VornPricingRows& corpusPricingRows()
{
    static const VornPricingRows rows{{QStringLiteral("Free"), QStringLiteral("$0")}, {QStringLiteral("Pro"), QStringLiteral("$12/mo")}};
    return rows;
}

// The asterisks belong to the cell text. They alone make row 1 featured, with no highlight given.
const VornPricingRows& boldPricingRows()
{
    static const VornPricingRows rows{{QStringLiteral("Free"), QStringLiteral("$0")},
                                      {QStringLiteral("**Pro**"), QStringLiteral("$12/mo")},
                                      {QStringLiteral("Team"), QStringLiteral("$29/mo")}};
    return rows;
}

const VornPricingRows& threePricingRows()
{
    static const VornPricingRows rows{{QStringLiteral("Free"), QStringLiteral("$0")},
                                      {QStringLiteral("Pro"), QStringLiteral("$12/mo")},
                                      {QStringLiteral("Team"), QStringLiteral("$29/mo")}};
    return rows;
}

const QList<VornBlockExample>& pricingTableExamples()
{
    // The inner lambda builds code and view from the same props, so an example is changed in one
    // place.
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, VornPricingTable::Props props) {
            return VornBlockExample{std::move(title), pricingTableExampleWidth, pricingCode(props), pricingView(props)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("Two tiers (the corpus)"), {corpusPricingHeaders(), corpusPricingRows(), std::nullopt, std::nullopt}),
            example(QStringLiteral("highlight= features a tier, current= marks the viewer's own"),
                    {corpusPricingHeaders(), threePricingRows(), QStringLiteral("Pro"), QStringLiteral("Free")}),
            example(QStringLiteral("A bold tier name is featured on its own"), {corpusPricingHeaders(), boldPricingRows(), std::nullopt, std::nullopt}),
        };
    }();
    return examples;
}

// Row indices count from 0 at the first tier and leave the header out: three tiers with Pro
// highlighted and Free current give a rowCount of 3, featuredRows 1 and currentRows 0.
QList<VornBlockState::Value> pricingTableStateValues(const VornPricingTableStyle& style)
{
    return {{QStringLiteral("showsTable"), flagWord(style.showsTable)},
            {QStringLiteral("showsHeader"), flagWord(style.showsHeader)},
            {QStringLiteral("rowCount"), QString::number(style.rowCount)},
            {QStringLiteral("featuredRows"), pricingIndices(style.featuredRows)},
            {QStringLiteral("currentRows"), pricingIndices(style.currentRows)}};
}

const QList<VornBlockState>& pricingTableStates()
{
    // The states cover each way a mark can come about or fail to: by name, by bold text, and by a
    // name such as Enterprise that no row carries, which leaves featuredRows empty without an
    // error. The last has neither headers nor rows, so showsTable and showsHeader are both false.
    static const QList<VornBlockState> states{
        pricingState(QStringLiteral("no marks"), {corpusPricingHeaders(), corpusPricingRows(), std::nullopt, std::nullopt}),
        pricingState(QStringLiteral("featured and current"), {corpusPricingHeaders(), threePricingRows(), QStringLiteral("Pro"), QStringLiteral("Free")}),
        pricingState(QStringLiteral("a bold name features itself"), {corpusPricingHeaders(), boldPricingRows(), std::nullopt, std::nullopt}),
        pricingState(QStringLiteral("a tier nobody named"), {corpusPricingHeaders(), corpusPricingRows(), QStringLiteral("Enterprise"), std::nullopt}),
        pricingState(QStringLiteral("nothing authored"), {{}, {}, std::nullopt, std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& pricingTableProps()
{
    using P = VornBlockProp::Provenance;
    // The first two values come from the block's body, the last two from attributes on its opening
    // line.
    static const QList<VornBlockProp> props{
        {QStringLiteral("headers"), QStringLiteral("[String]"), P::body(QStringLiteral("| Plan | Price |")), QStringLiteral("the pipe table's header row")},
        {QStringLiteral("rows"), QStringLiteral("[[String]]"), P::body(QStringLiteral("| Free | $0 |")),
         QStringLiteral("one row per tier; column 0 is the tier's name")},
        {QStringLiteral("highlight"), QStringLiteral("String?"), P::attribute(QStringLiteral("highlight")),
         QStringLiteral("features a tier by its column-0 name, case-insensitively, `**bold**` ignored (schema v6) — the dispatch discarded "
                        "it with `_` until this session")},
        {QStringLiteral("current"), QStringLiteral("String?"), P::attribute(QStringLiteral("current")),
         QStringLiteral("marks the viewer's own tier the same way (schema v6) — also discarded before this session")},
    };
    return props;
}

const QList<VornBlockMetric>& pricingTableMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The numbers are read from the style header's constants, so a changed value shows here by
    // itself, while a new constant needs a row of its own.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cellPaddingHorizontal"), PricingM::cellPaddingHorizontal, pt},
        {QStringLiteral("cellPaddingVertical"), PricingM::cellPaddingVertical, pt},
        {QStringLiteral("cornerRadius"), PricingM::cornerRadius, pt},
        {QStringLiteral("rowDividerOpacity"), PricingM::rowDividerOpacity, alpha},
        {QStringLiteral("featuredFillOpacity"), PricingM::featuredFillOpacity, alpha},
        {QStringLiteral("markFillOpacity"), PricingM::markFillOpacity, alpha},
        {QStringLiteral("markPaddingHorizontal"), PricingM::markPaddingHorizontal, pt},
        {QStringLiteral("markPaddingVertical"), PricingM::markPaddingVertical, pt},
        {QStringLiteral("markSpacing"), PricingM::markSpacing, pt},
    };
    return metrics;
}

PricingTableKnobProps pricingTableKnobProps(const VornBlockKnobValues& values)
{
    // Starts with no rows and neither name set; the branches below fill in just what the knobs ask
    // for.
    PricingTableKnobProps props;
    const QString rows = values.pick(QStringLiteral("rows"));
    props.headers = corpusPricingHeaders();
    // The word "2", like a word not listed here, falls through to the two-tier sample. "0" clears
    // the headers and leaves the rows empty, which is the only way to a table that shows nothing.
    if (rows == u"3") props.rows = threePricingRows();
    else if (rows == u"bold") props.rows = boldPricingRows();
    else if (rows == u"0") props.headers.clear();
    else props.rows = corpusPricingRows();
    const QString highlight = values.pick(QStringLiteral("highlight"));
    // "none" is a word of the knob, not a tier name, so it must leave the optional unset. Passed
    // on, it would be printed in the code as a real highlight.
    if (highlight != u"none") props.highlight = highlight;
    if (values.isOn(QStringLiteral("current"))) props.current = QStringLiteral("Free");
    // With no rows there is nothing to mark. Dropping both names makes the props equal to the
    // default ones, just as the bare call in pricingCode says.
    if (props.rows.empty()) {
        props.highlight.reset();
        props.current.reset();
    }
    return props;
}

QString pricingTableKnobCode(const VornBlockKnobValues& values) { return pricingCode(pricingTableKnobProps(values)); }

const VornBlockKnobs& pricingTableKnobs()
{
    // The knob names and choices are matched as plain strings in pricingTableKnobProps, so a
    // rename has to be made in both places. The view and the code both go through that function
    // and agree for the same values.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("rows"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("bold"), QStringLiteral("0")},
                             QStringLiteral("2")),
         VornBlockKnob::pick(QStringLiteral("highlight"), {QStringLiteral("none"), QStringLiteral("Pro"), QStringLiteral("Enterprise")},
                             QStringLiteral("none")),
         VornBlockKnob::toggle(QStringLiteral("current"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornPricingTable(pricingTableKnobProps(values), parent); },
        pricingTableKnobCode,
    };
    return knobs;
}

const VornBlockEntry& pricingTable()
{
    // The fields are filled by position, and several neighbours are plain strings, so two swapped
    // ones would still compile. The lists called here must not call pricingTable in turn, as that
    // would re-enter this static while it is being built.
    static const VornBlockEntry entry{
        QStringLiteral("pricing-table"),
        QStringLiteral("VornPricingTable"),
        QStringLiteral("PricingTableBlockView"),
        QStringLiteral("VornPricingTableStyle"),
        QStringLiteral("Blocks/PricingTable"),
        VornBlockTier::site,
        QStringLiteral("The pricing table — one row per tier, the featured tier on an accent wash with a semibold name, and the viewer's "
                       "own tier wearing a Current mark."),
        QStringLiteral("tag"),
        pricingTableExamples(),
        pricingTableStates(),
        pricingTableProps(),
        pricingTableMetrics(),
        pricingCode({corpusPricingHeaders(), corpusPricingRows(), std::nullopt, std::nullopt}),
        QStringLiteral("::pricing-table[highlight=\"Pro\" current=\"Free\"]\n| Plan | Price |\n|------|-------|\n| Free | $0 |\n| Pro | $12/mo |\n::"),
        pricingTableKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
