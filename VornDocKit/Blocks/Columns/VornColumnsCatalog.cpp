/*
 * Builds the gallery page for the column grid. In each example one count feeds the printed
 * snippet, the sample cells and the widget, so the text and the drawing agree. Snippets, view
 * builders and resolved styles are put into lists, and columns() gathers those lists into one
 * entry. The lists are function-local statics, built on the first call and returned by reference
 * afterwards, so one can use another without depending on initialization order between source
 * files. Widgets are made later, when a builder is run with a parent.
 */
#include "VornDocKit/Blocks/Columns/VornColumnsCatalog.h"

#include "VornDocKit/Blocks/Columns/ColumnsBlockView.h"
#include "VornDocKit/Catalog/CatalogWords.h"


namespace VornDocKit::VornBlockCatalog {

namespace {

// The result is text for display: a count of 3 passes VornBlockCatalog::columnsCells(3) as the
// cells argument.
QString columnsCode(int count)
{
    return codeCall(QStringLiteral("VornColumns"), {{QStringLiteral("cells"), QStringLiteral("VornBlockCatalog::columnsCells(") +
                                                                                 QString::number(count) + u')'}});
}

VornBlockViewBuilder columnsView(int count, std::optional<double> frameWidth = std::nullopt)
{
    // Both values are captured by copy because the builder is kept in the static lists and runs
    // after this call has returned. Each run makes a new widget under the parent it is given.
    return [count, frameWidth](QWidget* parent) -> QWidget* {
        auto* columns = new VornColumns(columnsCells(count), parent);
        // Framed narrower than the page, so the grid measures the narrow width and scrolls.
        if (frameWidth) columns->setMaximumWidth(static_cast<int>(*frameWidth));
        return columns;
    };
}

// The listed values come from the style passed in, not from the widget the builder makes. The
// caller keeps the two in step, as the narrow state does by resolving at 260 and framing its view
// to the same width.
VornBlockState columnsState(QString name, const VornColumnsStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), columnsStateValues(style), std::move(view)};
}

// The pick as a whole decimal number, a sign allowed; 3 for anything else.
int columnsKnobCount(const QString& pick)
{
    // The sign is stripped for the digit check alone; toInt below still reads the pick with its
    // sign.
    const QStringView digits = pick.startsWith(u'+') || pick.startsWith(u'-') ? QStringView(pick).mid(1) : QStringView(pick);
    if (digits.isEmpty()) return 3;
    // toInt skips surrounding white space, so this loop is what makes " 4" give the default 3
    // instead of 4.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return 3;
    bool ok = false;
    // A digit string too large for an int clears ok, so 99999999999 gives 3, while -2 comes back
    // as -2 and is left to the caller to clamp.
    const int count = pick.toInt(&ok);
    return ok ? count : 3;
}

} // namespace

const QStringList& corpusColumnsText()
{
    static const QStringList fragments{QStringLiteral("### 90+ Vest Colors\n\nOver 90 colors in stock."),
                                       QStringLiteral("### Shoes Included\n\nEvery rental includes shoes."),
                                       QStringLiteral("### Same-Day Service\n\nNeed it fast?")};
    return fragments;
}

QList<VornColumnCell> columnsCells(int count)
{
    std::vector<VorndocRender::NativeColumnContent> fragments;
    // The index wraps, so 5 cells draw fragments 0, 1, 2, 0, 1. A count of zero or less gives no
    // cells.
    for (int i = 0; i < count; ++i) fragments.push_back({corpusColumnsText()[i % corpusColumnsText().size()]});
    return ColumnsBlockView::cells(fragments);
}

const QList<VornBlockExample>& columnsExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Three cards (the corpus) — two up, one padded"), columnsExampleWidth, columnsCode(3), columnsView(3)},
        {QStringLiteral("Two cards — one full row"), columnsExampleWidth, columnsCode(2), columnsView(2)},
        {QStringLiteral("One card — a full-width card, never a two-up row"), columnsExampleWidth, columnsCode(1), columnsView(1)},
    };
    return examples;
}

QList<VornBlockState::Value> columnsStateValues(const VornColumnsStyle& style)
{
    // cellWidth holds no value unless the grid scrolls, hence the word for it. Three cells at 520
    // report 2 rows and a padded last row, since the rows are {0, 1} and {2}.
    return {{QStringLiteral("scrolls"), flagWord(style.scrolls)},
            {QStringLiteral("cellWidth"), style.cellWidth ? numberWord(*style.cellWidth) : QStringLiteral("shared")},
            {QStringLiteral("rows"), QString::number(style.rows.size())},
            {QStringLiteral("padsLastRow"), flagWord(style.padsLastRow)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& columnsStates()
{
    // Two cards of 140 with a gap of 12 need 292, so 520 fits and 260 scrolls.
    static const QList<VornBlockState> states{
        columnsState(QStringLiteral("three, measured wide — fits"), VornColumnsStyle::resolve(3, 520), columnsView(3)),
        columnsState(QStringLiteral("three, measured narrow — scrolls"), VornColumnsStyle::resolve(3, 260),
                     columnsView(3, columnsNarrowWidth)),
        columnsState(QStringLiteral("two, measured wide"), VornColumnsStyle::resolve(2, 520), columnsView(2)),
        columnsState(QStringLiteral("one — never overflows, however narrow"), VornColumnsStyle::resolve(1, 40), columnsView(1)),
        columnsState(QStringLiteral("unmeasured reads as fits"), VornColumnsStyle::resolve(3, VornColumnsStyle::unknownWidth), columnsView(3)),
        columnsState(QStringLiteral("empty — the block draws nothing"), VornColumnsStyle::resolve(0, VornColumnsStyle::unknownWidth),
                     columnsView(0)),
    };
    return states;
}

const QList<VornBlockProp>& columnsProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("cells"), QStringLiteral("QList<VornColumnCell>"), VornBlockProp::Provenance::body(QStringLiteral("each cell's markdown fragment")),
         QStringLiteral("`[blocks.columns]` has NO attributes: every cell is a body fragment, and a fragment is whole markdown (### "
                        "headings, lists, paragraphs) — which is why the adapter draws it through MarkdownBlockView and hands the "
                        "grid the DRAWN card")},
    };
    return props;
}

const QList<VornBlockMetric>& columnsMetrics()
{
    namespace M = VornColumnsMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},   {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("cardPadding"), M::cardPadding, pt},       {QStringLiteral("cardCornerRadius"), M::cardCornerRadius, pt},
        {QStringLiteral("minColumnWidth"), M::minColumnWidth, pt}, {QStringLiteral("cellsPerRow"), M::cellsPerRow, QString()},
    };
    return metrics;
}

ColumnsKnobProps columnsKnobProps(const VornBlockKnobValues& values) { return {columnsKnobCount(values.pick(QStringLiteral("cells")))}; }

QString columnsKnobCode(const VornBlockKnobValues& values) { return columnsCode(columnsKnobProps(values).count); }

const VornBlockKnobs& columnsKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("cells"),
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
                             QStringLiteral("3"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // A negative pick becomes 0 here, which gives an empty list and a block that draws
            // nothing.
            return new VornColumns(columnsCells(std::max(0, columnsKnobProps(values).count)), parent);
        },
        columnsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& columns()
{
    // Fields are filled by position and the neighbouring strings share a type, so two of them
    // swapped would still compile.
    static const VornBlockEntry entry{
        QStringLiteral("columns"),
        QStringLiteral("VornColumns"),
        QStringLiteral("ColumnsBlockView"),
        QStringLiteral("VornColumnsStyle"),
        QStringLiteral("Blocks/Columns"),
        VornBlockTier::content,
        QStringLiteral("The column grid — cards two per row, scrolling horizontally at a readable floor rather than clipping when "
                       "two of them cannot both fit."),
        QStringLiteral("grid"),
        columnsExamples(),
        columnsStates(),
        columnsProps(),
        columnsMetrics(),
        columnsCode(3),
        QStringLiteral("::columns\n### 90+ Vest Colors\n\nOver 90 colors in stock.\n---\n### Shoes Included\n\nEvery rental includes shoes.\n::"),
        columnsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
