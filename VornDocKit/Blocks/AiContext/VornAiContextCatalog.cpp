/*
 * Builds the gallery page for the AI context card from one set of props helpers. A props value is
 * turned into source text by aiContextCode, into a widget by aiContextView and into named values
 * by way of the style, so code, preview and state table describe the same input. The knobs take
 * the same route after their switches have been mapped to props. aiContext gathers these lists
 * into the entry, and asking for it builds them as needed.
 */
#include "VornDocKit/Blocks/AiContext/VornAiContextCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Writes the constructor call that would produce these props, leaving out whatever equals the
// default. A count of 1250000 with nothing else gives a single tokens argument, and default props
// give a call with no arguments.
QString aiContextCode(const VornAiContext::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.model) arguments << CodeArgument{QStringLiteral("model"), codeString(*props.model)};
    if (props.tokens) arguments << CodeArgument{QStringLiteral("tokens"), QString::number(*props.tokens)};
    if (props.loaded) arguments << CodeArgument{QStringLiteral("loaded"), codeFlag(true)};
    // The sample note is recognised by its text and written as the member aiContextNote, which
    // keeps the displayed code short; other text is written out as a string.
    if (!props.content.isEmpty())
        arguments << CodeArgument{QStringLiteral("content"), props.content == aiContextNote() ? codeMember(QStringLiteral("aiContextNote"))
                                                                                              : codeString(props.content)};
    return codeCall(QStringLiteral("VornAiContext"), arguments);
}

VornBlockViewBuilder aiContextView(VornAiContext::Props props)
{
    // The builder keeps its own copy of the props, so it can outlive this call and be run
    // repeatedly, each time making a new card under the given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornAiContext(props, parent); };
}

VornBlockExample aiContextExample(QString title, VornAiContext::Props props)
{
    // The code and the view are made from the same props, so the text shown beside an example
    // can't differ from what is drawn.
    return {std::move(title), aiContextExampleWidth, aiContextCode(props), aiContextView(props)};
}

// Takes the style and the view separately; the caller must derive both from the same props, as the
// overload below does.
VornBlockState aiContextState(QString name, const VornAiContextStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), aiContextStateValues(style), std::move(view)};
}

VornBlockState aiContextState(QString name, VornAiContext::Props props)
{
    // Resolved before the props are moved into the view builder on the next line. The card makes
    // the same resolve call, so the listed values are the ones it draws from.
    const VornAiContextStyle style = VornAiContextStyle::resolve(props.model, props.tokens, props.loaded, props.content);
    return aiContextState(std::move(name), style, aiContextView(std::move(props)));
}

// Maps the four switches to sample props. A switch that is off gives the default, so with all four
// off the result equals empty props and the preview shows the placard.
VornAiContext::Props aiContextKnobView(const AiContextKnobProps& knobs)
{
    return {knobs.hasModel ? std::optional<QString>(QStringLiteral("opus")) : std::nullopt,
            knobs.hasTokens ? std::optional<qint64>(2400) : std::nullopt, knobs.isLoaded,
            knobs.hasNote ? aiContextNote() : QString()};
}

} // namespace

const QString& aiContextNote()
{
    static const QString note = QStringLiteral("How much context was available.");
    return note;
}

const QList<VornBlockExample>& aiContextExamples()
{
    // The first example has a second use: aiContext takes its code as the entry's sample, so this
    // list must not be empty and its order matters.
    static const QList<VornBlockExample> examples{
        aiContextExample(QStringLiteral("Model, count, loaded and a note"), {QStringLiteral("opus"), 2400, true, aiContextNote()}),
        aiContextExample(QStringLiteral("A large count, not loaded"), {std::nullopt, 1250000, false, QString()}),
        aiContextExample(QStringLiteral("A note alone"), {std::nullopt, std::nullopt, false, aiContextNote()}),
        aiContextExample(QStringLiteral("Nothing authored — the placard"), VornAiContext::Props{}),
    };
    return examples;
}

QList<VornBlockState::Value> aiContextStateValues(const VornAiContextStyle& style)
{
    // Only the row keys are listed, which shows which lines the ledger has without repeating their
    // values. An empty style has no rows and gives an empty string.
    QStringList keys;
    for (const VornDocLedgerRow& row : style.rows) keys << row.key;
    return {{QStringLiteral("model"), textWord(style.model)},
            {QStringLiteral("tokens"), textWord(style.tokensLabel)},
            {QStringLiteral("isLoaded"), flagWord(style.isLoaded)},
            {QStringLiteral("rows"), keys.join(QStringLiteral(" · "))},
            {QStringLiteral("hasNote"), flagWord(style.hasNote)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& aiContextStates()
{
    // Each state pins one rule of the style. For instance, the model "  " trims to nothing, so
    // with a count of 800 the ledger holds only the tokens and loaded lines; loaded alone is
    // enough to avoid the placard, while a note alone still brings a loaded line reading "no".
    static const QList<VornBlockState> states{
        aiContextState(QStringLiteral("model, count, loaded"), {QStringLiteral("opus"), 2400, true, aiContextNote()}),
        aiContextState(QStringLiteral("a count reads with a thousands separator"), {std::nullopt, 1250000, false, QString()}),
        aiContextState(QStringLiteral("a blank model has no row"), {QStringLiteral("  "), 800, false, QString()}),
        aiContextState(QStringLiteral("loaded alone is still a card"), {std::nullopt, std::nullopt, true, QString()}),
        aiContextState(QStringLiteral("a note alone — loaded reads no"), {std::nullopt, std::nullopt, false, aiContextNote()}),
        aiContextState(QStringLiteral("nothing authored — the placard arm"), VornAiContext::Props{}),
    };
    return states;
}

const QList<VornBlockProp>& aiContextProps()
{
    using P = VornBlockProp::Provenance;
    // These descriptions restate rules that live in VornAiContextStyle and
    // AiContextBlockView::tokens, so a change to trimming, number format or widening has to be
    // repeated here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("model"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("model")),
         QStringLiteral("the model the context was measured for; trimmed, and a blank one has no row")},
        {QStringLiteral("tokens"), QStringLiteral("std::optional<qint64>"), P::attribute(QStringLiteral("tokens")),
         QStringLiteral("the token count, read with a thousands separator (\"2,400\"); it crosses the FFI as "
                        "std::optional<std::uint32_t> and the adapter maps it onto std::optional<qint64>; absent has no row")},
        {QStringLiteral("loaded"), QStringLiteral("bool"), P::attribute(QStringLiteral("loaded")),
         QStringLiteral("whether the context was loaded — a flag, false unless authored; the row reads \"yes\" or \"no\" (the web's words)")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("a note")),
         QStringLiteral("the note under the ledger, rendered through the kit's own `MarkdownBlockView`")},
    };
    return props;
}

const QList<VornBlockMetric>& aiContextMetrics()
{
    namespace M = VornAiContextMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants the card lays itself out with, so the page follows
    // when one of them changes.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},       {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

AiContextKnobProps aiContextKnobProps(const VornBlockKnobValues& values)
{
    // These four names must match those of the toggles in aiContextKnobs; they are plain strings,
    // so the compiler won't notice a mismatch.
    return {values.isOn(QStringLiteral("model")), values.isOn(QStringLiteral("tokens")), values.isOn(QStringLiteral("loaded")),
            values.isOn(QStringLiteral("note"))};
}

// Takes the same steps from values to props as the live preview, so the code shown follows the
// switches.
QString aiContextKnobCode(const VornBlockKnobValues& values) { return aiContextCode(aiContextKnobView(aiContextKnobProps(values))); }

const VornBlockKnobs& aiContextKnobs()
{
    // With all four switches on, the preview has the same props as the first example: opus, 2400,
    // loaded and the sample note.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("model"), true), VornBlockKnob::toggle(QStringLiteral("tokens"), true),
         VornBlockKnob::toggle(QStringLiteral("loaded"), true), VornBlockKnob::toggle(QStringLiteral("note"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornAiContext(aiContextKnobView(aiContextKnobProps(values)), parent);
        },
        aiContextKnobCode,
    };
    return knobs;
}

const VornBlockEntry& aiContext()
{
    // The document source below spells out the first example by hand, including the text of
    // aiContextNote, so the two have to be changed together.
    static const VornBlockEntry entry{
        QStringLiteral("ai-context"),
        QStringLiteral("VornAiContext"),
        QStringLiteral("AiContextBlockView"),
        QStringLiteral("VornAiContextStyle"),
        QStringLiteral("Blocks/AiContext"),
        VornBlockTier::content,
        QStringLiteral("The AI context card — a compact, muted ledger of the model, the token count and whether the context was "
                       "loaded, over a note; it records the context and counts nothing."),
        QStringLiteral("info"),
        aiContextExamples(),
        aiContextStates(),
        aiContextProps(),
        aiContextMetrics(),
        aiContextExamples().first().code,
        QStringLiteral("::ai-context[model=opus tokens=2400 loaded=true]\nHow much context was available.\n::"),
        aiContextKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
