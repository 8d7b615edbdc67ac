/*
 * Assembles the citation's gallery entry from sample props. Each example and state starts from one
 * VornCite::Props value, from which its view and its printed code or value table are derived, so
 * what is shown and what is described agree. The public accessors keep their data in
 * function-local statics and call one another, so each list is built the first time it is needed,
 * whatever the order of calls. The knobs take the same path through citeKnobProps().
 */
#include "VornDocKit/Blocks/Cite/VornCiteCatalog.h"

#include "VornDocKit/Blocks/Bibliography/VornBibliographyCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The samples are printed as the catalogue's members, any other text as a literal.
QString citeCode(const VornCite::Props& props)
{
    // The key is printed even when empty; the two arguments below appear only when they differ
    // from the defaults in Props. For key "vorn2025", no formatted line and the chip variant, the
    // call shows key and variant alone.
    QList<CodeArgument> arguments{{QStringLiteral("key"), props.key == corpusCiteKey() ? codeMember(QStringLiteral("corpusCiteKey"))
                                                                                        : codeString(props.key)}};
    if (!props.formatted.isEmpty())
        arguments << CodeArgument{QStringLiteral("formatted"), props.formatted == corpusCiteFormatted()
                                                                   ? codeMember(QStringLiteral("corpusCiteFormatted"))
                                                                   : codeString(props.formatted)};
    // Definition is the default in Props, so leaving it out still prints a call that builds the
    // same view.
    if (props.variant != VornCiteVariant::definition)
        arguments << CodeArgument{QStringLiteral("variant"), codeCase(QStringLiteral("VornCiteVariant"), rawValue(props.variant))};
    return codeCall(QStringLiteral("VornCite"), arguments);
}

VornBlockViewBuilder citeView(VornCite::Props props)
{
    // Captures the props by value because the builder is kept in a static list long after this
    // call returns. Each call makes a new widget owned by the given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornCite(props, parent); };
}

VornBlockExample citeExample(QString title, VornCite::Props props)
{
    // The props are only copied here, so the code and the view are made from the same values in
    // either order.
    return {std::move(title), citeExampleWidth, citeCode(props), citeView(props)};
}

VornBlockState citeState(QString name, VornCite::Props props)
{
    // Resolves the style from the same three props the view resolves for itself, so the listed
    // values match what is drawn.
    return {std::move(name), citeStateValues(VornCiteStyle::resolve(props.key, props.formatted, props.variant)), citeView(props)};
}

} // namespace

const QString& corpusCiteKey()
{
    // Takes the first sample entry, so that list must not be empty. The static holds its own copy,
    // which keeps the returned reference valid for the rest of the program.
    static const QString key = corpusReferenceEntries().first().key;
    return key;
}

const QString& corpusCiteFormatted()
{
    static const QString line = corpusReferenceEntries().first().formatted;
    return line;
}

const QList<VornBlockExample>& citeExamples()
{
    // The language guarantees that a local static is initialised once even when several threads
    // arrive together; the later callers wait for the finished list.
    static const QList<VornBlockExample> examples{
        citeExample(QStringLiteral("In a document: nothing draws"), {corpusCiteKey(), corpusCiteFormatted(), VornCiteVariant::definition}),
        citeExample(QStringLiteral("The chip a host may ask for"), {corpusCiteKey(), corpusCiteFormatted(), VornCiteVariant::chip}),
        citeExample(QStringLiteral("An unresolved definition falls back to its key"),
                    {QStringLiteral("vorn2025"), QString(), VornCiteVariant::chip}),
    };
    return examples;
}

QList<VornBlockState::Value> citeStateValues(const VornCiteStyle& style)
{
    // Text is cut to its first 32 characters to keep the table narrow, and an empty text becomes a
    // dash so the cell is not blank. The label is given whole.
    return {{QStringLiteral("variant"), rawValue(style.variant)},
            {QStringLiteral("draws"), flagWord(style.draws)},
            {QStringLiteral("text"), style.text.isEmpty() ? QStringLiteral("—") : style.text.left(32)},
            {QStringLiteral("label"), style.label}};
}

const QList<VornBlockState>& citeStates()
{
    static const QList<VornBlockState> states{
        citeState(QStringLiteral("definition (the document's)"), {corpusCiteKey(), corpusCiteFormatted(), VornCiteVariant::definition}),
        citeState(QStringLiteral("chip"), {corpusCiteKey(), corpusCiteFormatted(), VornCiteVariant::chip}),
        citeState(QStringLiteral("chip, unresolved"), {QStringLiteral("vorn2025"), QString(), VornCiteVariant::chip}),
    };
    return states;
}

const QList<VornBlockProp>& citeProps()
{
    using P = VornBlockProp::Provenance;
    // The order of the initialisers is name, type, where the value comes from, and description;
    // the first three texts must match the fields of Props by hand, as nothing checks them.
    static const QList<VornBlockProp> props{
        {QStringLiteral("key"), QStringLiteral("QString"), P::attribute(QStringLiteral("key")),
         QStringLiteral("the name an inline `[@key]` and the bibliography address the definition by")},
        {QStringLiteral("formatted"), QStringLiteral("QString"), P::body(QStringLiteral("the `author = …` / `title = …` field lines")),
         QStringLiteral("formatted by the parser in the document's active citation style, so every platform prints the same "
                        "string; the block also takes id= and type=, which the parser reads (type shapes this string), but "
                        "the cite case carries neither, so no prop names them")},
        {QStringLiteral("variant"), QStringLiteral("VornCiteVariant"), P::wiring(),
         QStringLiteral("definition draws nothing, which is what a document renders (as the web rendering's empty string); "
                        "chip is the compact reference the parser's native conversion names for a host inspector")},
    };
    return props;
}

const QList<VornBlockMetric>& citeMetrics()
{
    namespace M = VornCiteMetrics;
    const QString pt = QStringLiteral("pt");
    // Reads the constants the view itself uses, so a changed size shows up here without an edit. A
    // new constant still needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("keyGlyphSize"), M::keyGlyphSize, pt},
    };
    return metrics;
}

CiteKnobProps citeKnobProps(const VornBlockKnobValues& values)
{
    // Any pick other than "definition" gives the chip. With "formatted" off the line is empty, so
    // the chip falls back to showing the key.
    return {corpusCiteKey(), values.isOn(QStringLiteral("formatted")) ? corpusCiteFormatted() : QString(),
            values.pick(QStringLiteral("variant")) == u"definition" ? VornCiteVariant::definition : VornCiteVariant::chip};
}

// Goes through citeKnobProps() like the live view below, so the printed call describes the view on
// screen.
QString citeKnobCode(const VornBlockKnobValues& values) { return citeCode(citeKnobProps(values)); }

const VornBlockKnobs& citeKnobs()
{
    // Starts as a chip with its line on, since a definition would leave the preview with nothing
    // to see.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("variant"), {QStringLiteral("definition"), QStringLiteral("chip")}, QStringLiteral("chip")),
         VornBlockKnob::toggle(QStringLiteral("formatted"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornCite(citeKnobProps(values), parent); },
        citeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& cite()
{
    // Filled by position, so the order must follow the fields of VornBlockEntry. The snippet is
    // the first example's code, which is the definition and therefore prints no variant.
    static const VornBlockEntry entry{
        QStringLiteral("cite"),
        QStringLiteral("VornCite"),
        QStringLiteral("CiteBlockView"),
        QStringLiteral("VornCiteStyle"),
        QStringLiteral("Blocks/Cite"),
        VornBlockTier::content,
        QStringLiteral("The citation definition — a reference named by key, which draws NOTHING in a document; its entry is "
                       "printed once by ::bibliography, and a host may ask for the compact chip instead."),
        QStringLiteral("message-square"),
        citeExamples(),
        citeStates(),
        citeProps(),
        citeMetrics(),
        citeExamples().first().code,
        QStringLiteral("::cite[key=okafor2026 type=article]\nauthor = Okafor, Nneka\ntitle = Typed documents: a markup for records "
                       "and prose\njournal = Halden Engineering Press\nyear = 2026\n::"),
        citeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
