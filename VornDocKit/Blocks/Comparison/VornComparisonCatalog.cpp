/*
 * Supplies the comparison block's catalogue entry: its examples, states, props, metrics and live
 * knobs. Two fixed sample tables, corpus and ragged, feed nearly all of it, and the same props go
 * both to the code snippet and to the widget builder, so the two describe one matrix. Each list is
 * a function-local static, built on first use and handed out by reference; comparison() gathers
 * them, which builds any not yet made.
 */
#include "VornDocKit/Blocks/Comparison/VornComparisonCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace CompM = VornComparisonMetrics;

// The corpus table is written out; any other sample is named by its catalogue member.
QString comparisonCode(const VornComparison::Props& props)
{
    QList<CodeArgument> arguments;
    // Samples are matched by value, not identity, and headers and rows are matched separately.
    // Anything unlike the corpus is written as the ragged member, so a third sample table would
    // need its own branch here.
    arguments << CodeArgument{QStringLiteral("headers"), props.headers == corpusComparisonHeaders() ? codeStrings(props.headers)
                                                                                                      : codeMember(QStringLiteral("raggedComparisonHeaders"))};
    // Empty rows and an absent highlight leave their arguments out. The knobs set to empty and
    // none therefore yield a call with headers alone.
    if (!props.rows.isEmpty()) {
        QString rows;
        if (props.rows == corpusComparisonRows()) {
            QStringList written;
            for (const QStringList& row : props.rows) written << codeStrings(row);
            rows = codeList(written);
        } else {
            rows = codeMember(QStringLiteral("raggedComparisonRows"));
        }
        arguments << CodeArgument{QStringLiteral("rows"), rows};
    }
    if (props.highlight) arguments << CodeArgument{QStringLiteral("highlight"), codeString(*props.highlight)};
    return codeCall(QStringLiteral("VornComparison"), arguments);
}

VornBlockViewBuilder comparisonView(VornComparison::Props props)
{
    // The builder holds its own copy of the props and copies them again into each widget, so it
    // can be called repeatedly and outlive the caller's values. The new widget belongs to the
    // parent passed in.
    return [props = std::move(props)](QWidget* parent) -> QWidget* { return new VornComparison(props, parent); };
}

VornBlockExample comparisonExample(QString title, VornComparison::Props props)
{
    return {std::move(title), comparisonExampleWidth, comparisonCode(props), comparisonView(props)};
}

VornBlockState comparisonState(QString name, VornComparison::Props props)
{
    // Items in a braced list are evaluated left to right, so the style is resolved from the props
    // before they are moved into the view. Swapping the two would resolve emptied props.
    return {std::move(name), comparisonStateValues(VornComparisonStyle::resolve(props.headers, props.rows, props.highlight)),
            comparisonView(std::move(props))};
}

} // namespace

const QStringList& corpusComparisonHeaders()
{
    // Built on the first call, so other statics can use it whatever order files are initialised
    // in.
    static const QStringList headers{QStringLiteral("Feature"), QStringLiteral("VornDoc"), QStringLiteral("Other")};
    return headers;
}

const QList<QStringList>& corpusComparisonRows()
{
    static const QList<QStringList> rows{{QStringLiteral("One source"), QStringLiteral("Yes"), QStringLiteral("No")}};
    return rows;
}

const QStringList& raggedComparisonHeaders()
{
    static const QStringList headers{QStringLiteral("Feature"), QStringLiteral("Column A"), QStringLiteral("Column B"), QStringLiteral("Column C")};
    return headers;
}

const QList<QStringList>& raggedComparisonRows()
{
    // The last row has one cell under four headers, to exercise padding, and the starred price
    // exercises inline Markdown in a cell.
    static const QList<QStringList> rows{
        {QStringLiteral("Offline"), QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("No")},
        {QStringLiteral("Price"), QStringLiteral("$0"), QStringLiteral("**$9**"), QStringLiteral("$19")},
        {QStringLiteral("Ragged")},
    };
    return rows;
}

const QList<VornBlockExample>& comparisonExamples()
{
    // Order matters: comparison() takes the first example's code as the entry's own snippet.
    static const QList<VornBlockExample> examples{
        comparisonExample(QStringLiteral("Three columns, one highlighted (the corpus)"),
                          {corpusComparisonHeaders(), corpusComparisonRows(), QStringLiteral("VornDoc")}),
        comparisonExample(QStringLiteral("Four columns, a bold cell and a ragged row"),
                          {raggedComparisonHeaders(), raggedComparisonRows(), QStringLiteral("Column B")}),
        comparisonExample(QStringLiteral("No highlight"), {corpusComparisonHeaders(), corpusComparisonRows(), std::nullopt}),
        comparisonExample(QStringLiteral("No rows"), {corpusComparisonHeaders(), {}, std::nullopt}),
    };
    return examples;
}

QList<VornBlockState::Value> comparisonStateValues(const VornComparisonStyle& style)
{
    return {{QStringLiteral("showsPlaceholder"), flagWord(style.showsPlaceholder)},
            {QStringLiteral("columnCount"), QString::number(style.columnCount)},
            {QStringLiteral("rowCount"), QString::number(style.rowCount)},
            {QStringLiteral("highlightIndex"), style.highlightIndex ? QString::number(*style.highlightIndex) : QStringLiteral("nil")}};
}

const QList<VornBlockState>& comparisonStates()
{
    // The second state asks for a name that is not among the corpus headers, covering a highlight
    // that matches no column.
    static const QList<VornBlockState> states{
        comparisonState(QStringLiteral("highlighted column"), {corpusComparisonHeaders(), corpusComparisonRows(), QStringLiteral("VornDoc")}),
        comparisonState(QStringLiteral("a header nobody named"), {corpusComparisonHeaders(), corpusComparisonRows(), QStringLiteral("Nothing")}),
        comparisonState(QStringLiteral("four columns, a ragged row"), {raggedComparisonHeaders(), raggedComparisonRows(), QStringLiteral("Column B")}),
        comparisonState(QStringLiteral("no rows"), {corpusComparisonHeaders(), {}, std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& comparisonProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("headers"), QStringLiteral("[String]"), P::body(QStringLiteral("| Feature | VornDoc | Other |")),
         QStringLiteral("the pipe table's header row")},
        {QStringLiteral("rows"), QStringLiteral("[[String]]"), P::body(QStringLiteral("| One source | Yes | No |")),
         QStringLiteral("a row with fewer cells than headers is zero-padded, so the grid never force-indexes out of bounds")},
        {QStringLiteral("highlight"), QStringLiteral("String?"), P::attribute(QStringLiteral("highlight")),
         QStringLiteral("picks a column by its header name, trimmed and case-insensitive; an unknown name highlights nothing")},
    };
    return props;
}

const QList<VornBlockMetric>& comparisonMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // Values are read from the style's own constants, so a changed metric shows here without a
    // second edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("columnSpacing"), CompM::columnSpacing, pt},
        {QStringLiteral("cellPaddingHorizontal"), CompM::cellPaddingHorizontal, pt},
        {QStringLiteral("cellPaddingVertical"), CompM::cellPaddingVertical, pt},
        {QStringLiteral("cornerRadius"), CompM::cornerRadius, pt},
        {QStringLiteral("borderWidth"), CompM::borderWidth, pt},
        {QStringLiteral("highlightFillOpacity"), CompM::highlightFillOpacity, alpha},
        {QStringLiteral("highlightEdgeOpacity"), CompM::highlightEdgeOpacity, alpha},
        {QStringLiteral("highlightEdgeWidth"), CompM::highlightEdgeWidth, pt},
        {QStringLiteral("placeholderHeight"), CompM::placeholderHeight, pt},
    };
    return metrics;
}

ComparisonKnobProps comparisonKnobProps(const VornBlockKnobValues& values)
{
    // The ragged choice swaps both headers and rows. Every other choice keeps the corpus headers,
    // and only empty withholds the rows, so an unrecognised word shows the corpus.
    ComparisonKnobProps props;
    const QString matrix = values.pick(QStringLiteral("matrix"));
    if (matrix == u"ragged") {
        props.headers = raggedComparisonHeaders();
        props.rows = raggedComparisonRows();
    } else {
        props.headers = corpusComparisonHeaders();
        if (matrix != u"empty") props.rows = corpusComparisonRows();
    }
    const QString highlight = values.pick(QStringLiteral("highlight"));
    // The word none becomes an absent highlight; any other word is passed on as a header name,
    // even when the chosen matrix lacks it, as Column B with the corpus does.
    if (highlight != u"none") props.highlight = highlight;
    return props;
}

QString comparisonKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same conversion as the live view, so the snippet shown matches the widget
    // beside it.
    const ComparisonKnobProps props = comparisonKnobProps(values);
    return comparisonCode({props.headers, props.rows, props.highlight});
}

const VornBlockKnobs& comparisonKnobs()
{
    // The knob names and choices are matched as plain strings in comparisonKnobProps(), so both
    // places must change together. A renamed none, for instance, would be taken for a header name.
    // The choices corpus and VornDoc give the same matrix as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("matrix"), {QStringLiteral("corpus"), QStringLiteral("ragged"), QStringLiteral("empty")},
                             QStringLiteral("corpus")),
         VornBlockKnob::pick(QStringLiteral("highlight"), {QStringLiteral("VornDoc"), QStringLiteral("Column B"), QStringLiteral("none")},
                             QStringLiteral("VornDoc"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ComparisonKnobProps props = comparisonKnobProps(values);
            return new VornComparison({props.headers, props.rows, props.highlight}, parent);
        },
        comparisonKnobCode,
    };
    return knobs;
}

const VornBlockEntry& comparison()
{
    // The fields are filled by position, so their order must follow the entry type. The lists are
    // fetched while this static is still being built, so none of those functions may call
    // comparison() back: re-entering a static's initialisation is undefined.
    static const VornBlockEntry entry{
        QStringLiteral("comparison"),
        QStringLiteral("VornComparison"),
        QStringLiteral("ComparisonBlockView"),
        QStringLiteral("VornComparisonStyle"),
        QStringLiteral("Blocks/Comparison"),
        VornBlockTier::site,
        QStringLiteral("The comparison matrix — a header row over feature rows, one column able to be highlighted, and a horizontal "
                       "scroll only when the columns genuinely do not fit."),
        QStringLiteral("layout"),
        comparisonExamples(),
        comparisonStates(),
        comparisonProps(),
        comparisonMetrics(),
        comparisonExamples().first().code,
        QStringLiteral("::comparison[highlight=\"VornDoc\"]\n| Feature | VornDoc | Other |\n|---------|---------|-------|\n| One source | Yes | No |\n::"),
        comparisonKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
