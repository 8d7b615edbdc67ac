/*
 * Builds the gallery page for the suggestion chips: samples, states, parameter and metric tables,
 * and live knobs, gathered into one entry. A sample's code text and its widget come from the same
 * props, so the two agree. State values come from the resolved style instead, the same resolution
 * the widget runs on its props. Knob values are first turned into props by one function, which
 * feeds both the preview and its code.
 */
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using ChipsProps = VornSuggestionChips::Props;

// Writes out just the arguments that are set. With ai, 3 and true the call gets source, max and
// dismissible in that order; with nothing set it gets no arguments. A cap of 0 is still printed,
// because the props are taken as given and not resolved here.
QString chipsCode(const ChipsProps& props)
{
    QList<CodeArgument> arguments;
    if (props.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*props.source)};
    if (props.max) arguments << CodeArgument{QStringLiteral("max"), QString::number(*props.max)};
    if (props.dismissible) arguments << CodeArgument{QStringLiteral("dismissible"), codeFlag(true)};
    return codeCall(QStringLiteral("VornSuggestionChips"), arguments);
}

// The props are captured by value, so the builder can be kept and run after the caller's props are
// gone. A run makes a fresh widget and hands it to the given parent.
VornBlockViewBuilder chipsView(ChipsProps props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornSuggestionChips(props, parent); };
}

VornBlockExample chipsExample(QString title, const ChipsProps& props)
{
    return {std::move(title), suggestionChipsExampleWidth, chipsCode(props), chipsView(props)};
}

VornBlockState chipsState(QString name, const ChipsProps& props)
{
    return {std::move(name), suggestionChipsStateValues(VornSuggestionChipsStyle::resolve(props.source, props.max, props.dismissible)),
            chipsView(props)};
}

const QString dyraStream = QStringLiteral("dyra.suggestions");
const QString aiStream = QStringLiteral("ai");

} // namespace

const QStringList& suggestionChipsStreams()
{
    static const QStringList streams{aiStream, dyraStream};
    return streams;
}

const QStringList& suggestionChipsCaps()
{
    // The dash means no cap: it does not parse as a number, so suggestionChipsKnobProps leaves max
    // empty when it is picked.
    static const QStringList caps{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("—")};
    return caps;
}

const QList<VornBlockExample>& suggestionChipsExamples()
{
    static const QList<VornBlockExample> examples{
        chipsExample(QStringLiteral("source=ai max=3 dismissible"), {aiStream, 3, true}),
        chipsExample(QStringLiteral("Bound and capped, but not dismissible"), {dyraStream, 5, false}),
        chipsExample(QStringLiteral("Bound alone — no footnote to write"), {dyraStream, std::nullopt, false}),
        chipsExample(QStringLiteral("No source — the chips bind at app runtime"), {std::nullopt, std::nullopt, false}),
    };
    return examples;
}

// style.max has already lost caps below 1, so a cap of 0 prints the same dash as a missing one.
QList<VornBlockState::Value> suggestionChipsStateValues(const VornSuggestionChipsStyle& style)
{
    return {{QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("detail"), textWord(style.detail)},
            {QStringLiteral("sourceLine"), textWord(style.sourceLine)},
            {QStringLiteral("max"), style.max ? QString::number(*style.max) : QStringLiteral("—")},
            {QStringLiteral("isDismissible"), flagWord(style.isDismissible)},
            {QStringLiteral("footnote"), textWord(style.footnote)}};
}

const QList<VornBlockState>& suggestionChipsStates()
{
    // The footnote does not depend on the source: ai with 3 and true gives "up to 3 ·
    // dismissible", and the blank row still gets "dismissible" because its flag is set. The zero
    // row ends with no footnote at all.
    static const QList<VornBlockState> states{
        chipsState(QStringLiteral("bound"), {dyraStream, std::nullopt, false}),
        chipsState(QStringLiteral("bound, capped"), {dyraStream, 3, false}),
        chipsState(QStringLiteral("bound, dismissible"), {aiStream, std::nullopt, true}),
        chipsState(QStringLiteral("capped AND dismissible — both footnotes"), {aiStream, 3, true}),
        chipsState(QStringLiteral("a cap of zero is no cap"), {aiStream, 0, false}),
        chipsState(QStringLiteral("unbound"), {std::nullopt, std::nullopt, false}),
        chipsState(QStringLiteral("blank source — unbound"), {QStringLiteral("   "), std::nullopt, true}),
    };
    return states;
}

const QList<VornBlockProp>& suggestionChipsProps()
{
    using Provenance = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the stream the host resolves the chips from; a blank one is no source, and the placard reads the "
                        "unbound sentence instead")},
        {QStringLiteral("max"), QStringLiteral("std::optional<qint64>"), Provenance::attribute(QStringLiteral("max")),
         QStringLiteral("how many chips the bound row shows at most — a FOOTNOTE here (\"up to 3\"), since a document has no "
                        "chips to cap. The binding's word is `std::optional<std::uint32_t>`; the adapter carries it across. A cap "
                        "that is not a positive count is dropped: a row capped at zero is no row")},
        {QStringLiteral("dismissible"), QStringLiteral("bool"), Provenance::attribute(QStringLiteral("dismissible")),
         QStringLiteral("whether a reader may sweep the bound row away — the footnote's second half. Decoded and dropped "
                        "before this cut, like `max=`")},
    };
    return props;
}

const QList<VornBlockMetric>& suggestionChipsMetrics()
{
    namespace M = VornSuggestionChipsMetrics;
    const QString pt = QStringLiteral("pt");
    // The first four values are the placard's own metrics passed on; footnoteSpacing is the one
    // this block sets itself, and the widget uses it as the gap in its column.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},         {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("footnoteSpacing"), M::footnoteSpacing, pt},
    };
    return metrics;
}

SuggestionChipsKnobProps suggestionChipsKnobProps(const VornBlockKnobValues& values)
{
    SuggestionChipsKnobProps props;
    const QString stream = values.pick(QStringLiteral("stream"));
    // The source toggle outranks the stream pick: off leaves source empty whatever is picked. On
    // with an empty pick falls back to ai, so a stream is still named.
    if (values.isOn(QStringLiteral("source"))) props.source = stream.isEmpty() ? aiStream : stream;
    bool reads = false;
    // toLongLong returns 0 for text that is no number, so reads is what tells the dash from a real
    // 0. Picking 5 sets max to 5; the dash leaves it empty.
    const qint64 cap = values.pick(QStringLiteral("max")).toLongLong(&reads);
    if (reads) props.max = cap;
    props.dismissible = values.isOn(QStringLiteral("dismissible"));
    return props;
}

QString suggestionChipsKnobCode(const VornBlockKnobValues& values)
{
    const SuggestionChipsKnobProps props = suggestionChipsKnobProps(values);
    return chipsCode({props.source, props.max, props.dismissible});
}

const VornBlockKnobs& suggestionChipsKnobs()
{
    // The starting positions, source on, ai, 3 and dismissible on, match the first example and the
    // entry's sample code. The knob names must stay equal to the strings suggestionChipsKnobProps
    // looks up.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true),
         VornBlockKnob::pick(QStringLiteral("stream"), suggestionChipsStreams(), aiStream),
         VornBlockKnob::pick(QStringLiteral("max"), suggestionChipsCaps(), QStringLiteral("3")),
         VornBlockKnob::toggle(QStringLiteral("dismissible"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const SuggestionChipsKnobProps props = suggestionChipsKnobProps(values);
            return new VornSuggestionChips({props.source, props.max, props.dismissible}, parent);
        },
        suggestionChipsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& suggestionChips()
{
    // Filling the entry calls the list functions above, which builds their statics on demand. None
    // of them may call suggestionChips back, since re-entering a static while it is being
    // initialised is undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("suggestion-chips"),
        QStringLiteral("VornSuggestionChips"),
        QStringLiteral("SuggestionChipsBlockView"),
        QStringLiteral("VornSuggestionChipsStyle"),
        QStringLiteral("Blocks/SuggestionChips"),
        VornBlockTier::chrome,
        QStringLiteral("The suggestion chips — the chips are a host's, bound through `source=`, so a document draws the "
                       "block's affordance with the shape of the bound row as its footnote."),
        QStringLiteral("sparkles"),
        suggestionChipsExamples(),
        suggestionChipsStates(),
        suggestionChipsProps(),
        suggestionChipsMetrics(),
        chipsCode({aiStream, 3, true}),
        QStringLiteral("::suggestion-chips[source=ai max=3 dismissible=true]\n::"),
        suggestionChipsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
