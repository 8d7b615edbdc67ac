/*
 * Builds the gallery entry for the alternatives table out of three sets of sample headers and
 * rows. Examples and knobs pair a widget builder with the code text printed for it, while states
 * pair a builder with values computed by the same resolve() that the widget's style() uses. Each
 * list is a function-local static, and alternatives() gathers them into one entry, so its first
 * call builds whatever is not built yet. The printed code and the markup sample are plain strings,
 * so they have to be changed by hand along with the sample functions.
 */
#include "VornDocKit/Blocks/Alternatives/VornAlternativesCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// A sample table printed by its members' names.
QString alternativesCode(const QString& headers, const QString& rows)
{
    // An empty name leaves its argument out, so two empty names print a call without arguments,
    // which is the placard example.
    QList<CodeArgument> arguments;
    if (!headers.isEmpty()) arguments << CodeArgument{QStringLiteral("headers"), codeMember(headers)};
    if (!rows.isEmpty()) arguments << CodeArgument{QStringLiteral("rows"), codeMember(rows)};
    return codeCall(QStringLiteral("VornAlternatives"), arguments);
}

// The builder keeps its own copy of the props, so it can run at any later time and more than once,
// each run making a separate widget under the given parent.
VornBlockViewBuilder alternativesView(VornAlternatives::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornAlternatives(props, parent); };
}

// The printed values and the live view come from the same props, so the two cannot drift apart.
VornBlockState alternativesState(QString name, VornAlternatives::Props props)
{
    return {std::move(name), alternativesStateValues(VornAlternativesStyle::resolve(props.headers, props.rows)),
            alternativesView(props)};
}

} // namespace

// The Verdict header is at index 3, so resolve() picks that column by name. Here it is also the
// last, which the fallback would choose as well.
const QStringList& alternativesHeaders()
{
    static const QStringList headers{QStringLiteral("Option"), QStringLiteral("Pros"), QStringLiteral("Cons"), QStringLiteral("Verdict")};
    return headers;
}

const QList<QStringList>& alternativesRows()
{
    // The bold markers are part of the sample: "**Selected**" is shown as "Selected" and still
    // reads as the selected kind.
    static const QList<QStringList> rows{
        {QStringLiteral("GTK4"), QStringLiteral("5MB"), QStringLiteral("Linux-first"), QStringLiteral("**Selected**")},
        {QStringLiteral("Electron"), QStringLiteral("Cross-platform"), QStringLiteral("150MB"), QStringLiteral("Rejected")},
    };
    return rows;
}

// Neither header reads "verdict", so the choice falls to the last one, index 2 - 1 = 1.
const QStringList& alternativesLastColumnHeaders()
{
    static const QStringList headers{QStringLiteral("Store"), QStringLiteral("Decision")};
    return headers;
}

const QList<QStringList>& alternativesLastColumnRows()
{
    // "Chosen" resolves to selected, and "Deferred to v2" to considered through "defer".
    static const QList<QStringList> rows{{QStringLiteral("Postgres"), QStringLiteral("Chosen")},
                                         {QStringLiteral("SQLite"), QStringLiteral("Deferred to v2")}};
    return rows;
}

const QStringList& alternativesKindHeaders()
{
    static const QStringList headers{QStringLiteral("Language"), QStringLiteral("Why"), QStringLiteral("Verdict")};
    return headers;
}

const QList<QStringList>& alternativesKindRows()
{
    // The first three rows give selected, rejected and considered. The Odin row has two cells
    // while the verdict column is index 2, so its verdict is read from a blank and comes out open;
    // "Open question" sits under Why and plays no part.
    static const QList<QStringList> rows{
        {QStringLiteral("Rust"), QStringLiteral("Fast"), QStringLiteral("Accepted")},
        {QStringLiteral("Go"), QStringLiteral("Simple"), QStringLiteral("Declined")},
        {QStringLiteral("Zig"), QStringLiteral("Young"), QStringLiteral("Under consideration")},
        {QStringLiteral("Odin"), QStringLiteral("Open question")},
    };
    return rows;
}

const QList<VornBlockExample>& alternativesExamples()
{
    // The names given to alternativesCode() must match the functions passed to alternativesView()
    // beside them; nothing checks that the printed call builds the table shown.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("A verdict column — Selected and Rejected"), alternativesExampleWidth,
         alternativesCode(QStringLiteral("alternativesHeaders"), QStringLiteral("alternativesRows")),
         alternativesView({alternativesHeaders(), alternativesRows()})},
        {QStringLiteral("No Verdict header — the last column carries it"), alternativesExampleWidth,
         alternativesCode(QStringLiteral("alternativesLastColumnHeaders"), QStringLiteral("alternativesLastColumnRows")),
         alternativesView({alternativesLastColumnHeaders(), alternativesLastColumnRows()})},
        {QStringLiteral("The four kinds, and a ragged row"), alternativesExampleWidth,
         alternativesCode(QStringLiteral("alternativesKindHeaders"), QStringLiteral("alternativesKindRows")),
         alternativesView({alternativesKindHeaders(), alternativesKindRows()})},
        {QStringLiteral("Nothing authored — the placard"), alternativesExampleWidth, alternativesCode(QString(), QString()),
         alternativesView(VornAlternatives::Props{})},
    };
    return examples;
}

// Turns a resolved style into the name and value pairs printed beside a state. For the first
// sample they read columns 4, options 2, verdictColumn 3, verdicts "selected, rejected".
QList<VornBlockState::Value> alternativesStateValues(const VornAlternativesStyle& style)
{
    QStringList verdicts;
    // A row has no verdict when the table has no headers, so two such rows print "—, —". A table
    // without rows has an empty list and prints a single dash below.
    for (const auto& verdict : style.verdicts) verdicts << (verdict ? VornAlternativesStyle::rawValue(*verdict) : QStringLiteral("—"));
    return {{QStringLiteral("columns"), QString::number(style.columnCount)},
            {QStringLiteral("options"), QString::number(style.rows.size())},
            {QStringLiteral("verdictColumn"), style.verdictColumn ? QString::number(*style.verdictColumn) : QStringLiteral("—")},
            {QStringLiteral("verdicts"), verdicts.isEmpty() ? QStringLiteral("—") : verdicts.join(QStringLiteral(", "))},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& alternativesStates()
{
    // Covers each way the verdict column is settled: by name, by falling back to the last header,
    // and not at all when headers are missing. Headers without options still have verdict column 3
    // and are not empty; only the last state sets isEmpty.
    static const QList<VornBlockState> states{
        alternativesState(QStringLiteral("a Verdict header — selected and rejected"), {alternativesHeaders(), alternativesRows()}),
        alternativesState(QStringLiteral("no Verdict header — the last column"), {alternativesLastColumnHeaders(), alternativesLastColumnRows()}),
        alternativesState(QStringLiteral("the four kinds — a ragged row is padded"), {alternativesKindHeaders(), alternativesKindRows()}),
        alternativesState(QStringLiteral("rows without headers — no verdict column"), {QStringList(), alternativesRows()}),
        alternativesState(QStringLiteral("headers and no options"), {alternativesHeaders(), {}}),
        alternativesState(QStringLiteral("nothing authored — the placard arm"), VornAlternatives::Props{}),
    };
    return states;
}

const QList<VornBlockProp>& alternativesProps()
{
    using P = VornBlockProp::Provenance;
    // The descriptions repeat in prose the rules kept in VornAlternativesStyle, including the word
    // stems that verdictKind() looks for, so a change there needs the same change here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("headers"), QStringLiteral("QStringList"), P::body(QStringLiteral("| Option | … | Verdict |")),
         QStringLiteral("the pipe table's first row; the header named Verdict (any case) is the verdict column, else the last; "
                        "a cell's `**` markers are stripped for display")},
        {QStringLiteral("rows"), QStringLiteral("QList<QStringList>"), P::body(QStringLiteral("| cell | … | verdict |")),
         QStringLiteral("one row per option, after the separator row; they cross the FFI as `NativeAlternativeRow` and the "
                        "adapter maps each onto a QStringList, kept as long as authored (a missing cell draws blank); the "
                        "verdict cell's words pick its tint — select/chosen/accept, reject/declin, consider/defer, else open")},
    };
    return props;
}

const QList<VornBlockMetric>& alternativesMetrics()
{
    namespace M = VornAlternativesMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are taken from the style's constants, so the page follows them; only the printed
    // names are typed by hand.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cellPaddingHorizontal"), M::cellPaddingHorizontal, pt},
        {QStringLiteral("cellPaddingVertical"), M::cellPaddingVertical, pt},
        {QStringLiteral("hairline"), M::hairline, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

AlternativesKnobProps alternativesKnobProps(const VornBlockKnobValues& values)
{
    // The two names must be spelt as in the toggles declared in alternativesKnobs(). The order
    // follows the struct's fields, headers first.
    return {values.isOn(QStringLiteral("headers")), values.isOn(QStringLiteral("rows"))};
}

// Reads the knobs through the same function as the live view, so the printed call names just the
// arguments that the view was given.
QString alternativesKnobCode(const VornBlockKnobValues& values)
{
    const AlternativesKnobProps props = alternativesKnobProps(values);
    return alternativesCode(props.hasHeaders ? QStringLiteral("alternativesHeaders") : QString(),
                            props.hasRows ? QStringLiteral("alternativesRows") : QString());
}

const VornBlockKnobs& alternativesKnobs()
{
    // Both toggles start on, which gives the first example's table; with both off the widget gets
    // empty props, equal to those of the placard example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("headers"), true), VornBlockKnob::toggle(QStringLiteral("rows"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const AlternativesKnobProps props = alternativesKnobProps(values);
            // A switched-off part is passed as an empty list, so rows without headers lose their
            // verdict column as well.
            return new VornAlternatives({props.hasHeaders ? alternativesHeaders() : QStringList(),
                                         props.hasRows ? alternativesRows() : QList<QStringList>()},
                                        parent);
        },
        alternativesKnobCode,
    };
    return knobs;
}

const VornBlockEntry& alternatives()
{
    // The lists are copied in, and their own statics are built during this initialiser. None of
    // those functions may call alternatives() in turn, since re-entering a static's initialiser is
    // undefined. The code sample is that of the first example, so the order of the examples
    // matters, and the markup holds the same cells as alternativesHeaders() and
    // alternativesRows().
    static const VornBlockEntry entry{
        QStringLiteral("alternatives"),
        QStringLiteral("VornAlternatives"),
        QStringLiteral("AlternativesBlockView"),
        QStringLiteral("VornAlternativesStyle"),
        QStringLiteral("Blocks/Alternatives"),
        VornBlockTier::content,
        QStringLiteral("The alternatives table — options in rows under a header, the verdict column colour-coded Selected / "
                       "Rejected / Considered by the cell's own words; it records a decision and chooses nothing."),
        VornAlternativesStyle::glyph(),
        alternativesExamples(),
        alternativesStates(),
        alternativesProps(),
        alternativesMetrics(),
        alternativesExamples().first().code,
        QStringLiteral("::alternatives\n| Option | Pros | Cons | Verdict |\n|---|---|---|---|\n| GTK4 | 5MB | Linux-first | **Selected** |\n"
                       "| Electron | Cross-platform | 150MB | Rejected |\n::"),
        alternativesKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
