/*
 * Assembles the reference list's gallery page from two sample references, ten generated ones and
 * the style resolver. The entry pulls in the examples, states, parameters, metrics and knobs, and
 * its first call runs the functions that build them. An example pairs printed code with a view
 * builder, and nothing ties the two together but the sample function named in one and called in
 * the other, so they have to be changed together. The knobs take both their view and their code
 * from one set of props.
 */
#include "VornDocKit/Blocks/Bibliography/VornBibliographyCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The lambda keeps its own copy of the props, so the builder can run after the caller's arguments
// are gone, and more than once, making a new widget under the given parent on each run.
VornBlockViewBuilder bibliographyView(VornBibliography::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornBibliography(props, parent); };
}

VornBlockState bibliographyState(QString name, VornBibliography::Props props)
{
    // Resolved before the props are moved into the view builder on the next line; the heading
    // can't be relied on after that move.
    const VornBibliographyStyle style = VornBibliographyStyle::resolve(props.heading, props.entries.size());
    return {std::move(name), bibliographyStateValues(style), bibliographyView(std::move(props))};
}

QString bibliographyCode(const QString& heading, const QString& entriesCode)
{
    QList<CodeArgument> arguments;
    // An empty heading leaves the argument out of the printed call. The test is for empty, not
    // blank: a heading of spaces would still be printed.
    if (!heading.isEmpty()) arguments << CodeArgument{QStringLiteral("heading"), codeString(heading)};
    arguments << CodeArgument{QStringLiteral("entries"), entriesCode};
    return codeCall(QStringLiteral("VornBibliography"), arguments);
}

const QString worksCited = QStringLiteral("Works cited");

} // namespace

// One list for the whole run: examples, states and knobs show these same two entries, and the
// knob's choices 0 to 2 count on there being two.
const QList<VornReferenceEntry>& corpusReferenceEntries()
{
    static const QList<VornReferenceEntry> entries{
        {QStringLiteral("okafor2026"),
         QStringLiteral("Okafor, N. (2026). *Typed documents: a markup for records and prose*. Halden Engineering Press.")},
        {QStringLiteral("vorn2025"),
         QStringLiteral("Vorn Labs. (2025). *The Vorn platform*. https://vorn.example/platform")},
    };
    return entries;
}

QList<VornReferenceEntry> tenReferenceEntries()
{
    QList<VornReferenceEntry> entries;
    // i runs from 0 to 9, so i + 20 stays two digits and completes the year: i = 0 gives ref0,
    // (2020) and number 1, i = 9 gives ref9, (2029) and number 10.
    for (int i = 0; i < 10; ++i)
        entries.append({QStringLiteral("ref") + QString::number(i),
                        QStringLiteral("Author, A. (20") + QString::number(i + 20) + QStringLiteral("). *Reference number ") +
                            QString::number(i + 1) + QStringLiteral("*. A Journal.")});
    return entries;
}

const QList<VornBlockExample>& bibliographyExamples()
{
    const QString corpus = codeMember(QStringLiteral("corpusReferenceEntries"));
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus's two references"), bibliographyExampleWidth, bibliographyCode(QStringLiteral("References"), corpus),
         bibliographyView({QStringLiteral("References"), corpusReferenceEntries()})},
        {QStringLiteral("No heading authored — \"References\" draws"), bibliographyExampleWidth, bibliographyCode(QString(), corpus),
         bibliographyView({QString(), corpusReferenceEntries()})},
        {QStringLiteral("Ten entries — an author-style list carries no numbers"), bibliographyExampleWidth,
         bibliographyCode(worksCited, codeMember(QStringLiteral("tenReferenceEntries"))),
         bibliographyView({worksCited, tenReferenceEntries()})},
    };
    return examples;
}

QList<VornBlockState::Value> bibliographyStateValues(const VornBibliographyStyle& style)
{
    // The values come from the resolved style, not the props: with no entries the heading is still
    // reported as References beside a count of 0, although the view draws neither.
    return {{QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("heading"), style.heading},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& bibliographyStates()
{
    static const QList<VornBlockState> states{
        bibliographyState(QStringLiteral("two entries"), {QStringLiteral("References"), corpusReferenceEntries()}),
        bibliographyState(QStringLiteral("no heading authored"), {QString(), corpusReferenceEntries()}),
        bibliographyState(QStringLiteral("an authored heading"), {worksCited, corpusReferenceEntries()}),
        bibliographyState(QStringLiteral("no entries — no heading either"), {QStringLiteral("References"), {}}),
    };
    return states;
}

const QList<VornBlockProp>& bibliographyProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("heading"), QStringLiteral("QString"), P::attribute(QStringLiteral("style")),
         QStringLiteral("not authored as words: the parser derives it from the block's style= (APA, IEEE and ACM "
                        "\"References\", MLA \"Works Cited\", Chicago \"Bibliography\") and the binding carries the finished "
                        "string; a blank heading draws \"References\"")},
        {QStringLiteral("entries"), QStringLiteral("QList<VornReferenceEntry>"), P::body(QStringLiteral("built from the document's ::cite definitions")),
         QStringLiteral("each entry is formatted by the parser in the active citation style, so every platform prints the same "
                        "string; inline markdown is read and nothing is re-formatted here, the number included, which only IEEE "
                        "and ACM get and which arrives as a leading \"[n] \"; the key is the entry's identity in the list and "
                        "the anchor inline [@key] citations point at; the style chosen reaches no field of the binding, so the "
                        "view cannot say which style it shows")},
    };
    return props;
}

const QList<VornBlockMetric>& bibliographyMetrics()
{
    namespace M = VornBibliographyMetrics;
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("entrySpacing"), M::entrySpacing, QStringLiteral("pt")},
        {QStringLiteral("paddingVertical"), M::paddingVertical, QStringLiteral("pt")},
    };
    return metrics;
}

BibliographyKnobProps bibliographyKnobProps(const VornBlockKnobValues& values)
{
    BibliographyKnobProps props;
    if (values.isOn(QStringLiteral("authored heading"))) props.heading = worksCited;
    bool ok = false;
    const int wanted = values.pick(QStringLiteral("entries")).toInt(&ok);
    // A pick that isn't a number falls back to 2, the knob's default. The clamp matters because
    // QList::mid takes a length of -1 as everything to the end. A pick of 1 gives mid(0, 1), the
    // first entry alone, and a number past the list's size is cut to it.
    props.entries = corpusReferenceEntries().mid(0, ok ? std::max(0, wanted) : 2);
    return props;
}

QString bibliographyKnobCode(const VornBlockKnobValues& values)
{
    const BibliographyKnobProps props = bibliographyKnobProps(values);
    // The size is read back from the props, so the printed count is the one shown: one entry gives
    // .mid(0, 1). No entries are written as an empty list instead of .mid(0, 0).
    const QString entries = props.entries.isEmpty()
                                ? codeList({})
                                : codeMember(QStringLiteral("corpusReferenceEntries")) + QStringLiteral(".mid(0, ") +
                                      QString::number(props.entries.size()) + u')';
    return bibliographyCode(props.heading, entries);
}

const VornBlockKnobs& bibliographyKnobs()
{
    // The knob names are looked up as strings in bibliographyKnobProps and must match it to the
    // letter.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("authored heading"), false),
         VornBlockKnob::pick(QStringLiteral("entries"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornBibliography(bibliographyKnobProps(values), parent);
        },
        bibliographyKnobCode,
    };
    return knobs;
}

const VornBlockEntry& bibliography()
{
    // first() needs at least one example in the list; that opening example's code doubles as the
    // entry's own.
    static const VornBlockEntry entry{
        QStringLiteral("bibliography"),
        QStringLiteral("VornBibliography"),
        QStringLiteral("BibliographyBlockView"),
        QStringLiteral("VornBibliographyStyle"),
        QStringLiteral("Blocks/Bibliography"),
        VornBlockTier::content,
        QStringLiteral("The reference list — a heading over the document's references, each formatted by the parser in the "
                       "document's own citation style."),
        QStringLiteral("book"),
        bibliographyExamples(),
        bibliographyStates(),
        bibliographyProps(),
        bibliographyMetrics(),
        bibliographyExamples().first().code,
        QStringLiteral("::bibliography\n::"),
        bibliographyKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
