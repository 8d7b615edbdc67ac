/*
 * Builds the gallery page for the concurrency card from one props type. Examples, states and the
 * live knobs each start from a VornConcurrency::Props value, which is drawn as a card, resolved
 * into listed values or written out as a code sample. Knob values take two steps to get there:
 * concurrencyKnobProps() reads the toggles into flags, and concurrencyKnobView() turns the flags
 * into sample props. The entry at the end gathers the lists, so asking for it first builds the
 * others on the way.
 */
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using ConcurrencyViewProps = VornConcurrency::Props;

// Writes the call with just the arguments that are set, in field order: limits of 25 and 20 with
// no type give hardLimit and softLimit alone. It tests whether a limit is present and not its
// value, so a hard limit of 0 is still written out.
QString concurrencyCode(const ConcurrencyViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.concurrencyType) arguments << CodeArgument{QStringLiteral("concurrencyType"), codeString(*props.concurrencyType)};
    if (props.hardLimit) arguments << CodeArgument{QStringLiteral("hardLimit"), QString::number(*props.hardLimit)};
    if (props.softLimit) arguments << CodeArgument{QStringLiteral("softLimit"), QString::number(*props.softLimit)};
    if (props.forceHttps) arguments << CodeArgument{QStringLiteral("forceHttps"), codeFlag(true)};
    return codeCall(QStringLiteral("VornConcurrency"), arguments);
}

VornBlockExample concurrencyExample(QString title, ConcurrencyViewProps props)
{
    // The code writer travels with the props, so an example's code and its card come from the same
    // values.
    return cardExample<VornConcurrency>(std::move(title), concurrencyExampleWidth, concurrencyCode, std::move(props));
}

VornBlockState concurrencyState(QString name, ConcurrencyViewProps props)
{
    return cardState<VornConcurrency>(
        std::move(name),
        [](const ConcurrencyViewProps& p) {
            // Needs no widget: it calls the same resolve() as the card's own style(), so the
            // listed values are the ones the card draws from.
            return concurrencyStateValues(VornConcurrencyStyle::resolve(p.concurrencyType, p.hardLimit, p.softLimit, p.forceHttps));
        },
        std::move(props));
}

// Each flag switches one fixed sample value in or out. With hasHardLimit alone the result is a
// hard limit of 1000, no type, no soft limit and HTTPS not forced.
ConcurrencyViewProps concurrencyKnobView(const ConcurrencyKnobProps& knobs)
{
    // A bare 1000 and std::nullopt have no common type, so the number is wrapped in an optional
    // for the conditional to compile.
    return {knobs.hasType ? sampleText("connections") : std::nullopt, knobs.hasHardLimit ? std::optional<std::uint32_t>(1000) : std::nullopt,
            knobs.hasSoftLimit ? std::optional<std::uint32_t>(800) : std::nullopt, knobs.isHttpsForced};
}

} // namespace

const QList<VornBlockExample>& concurrencyExamples()
{
    // The first example has a second use: concurrency() takes its code as the sample for the whole
    // entry, so the list must not be empty and its order matters.
    static const QList<VornBlockExample> examples{
        concurrencyExample(QStringLiteral("Every fact authored — two rows of two"), {sampleText("connections"), 1000, 800, true}),
        concurrencyExample(QStringLiteral("Two limits, no type"), {.hardLimit = 25, .softLimit = 20}),
        concurrencyExample(QStringLiteral("HTTPS forced alone — one limit"), {.forceHttps = true}),
        concurrencyExample(QStringLiteral("Nothing authored — the placard"), ConcurrencyViewProps{}),
    };
    return examples;
}

// The `rows` value counts rows of chips, not limits: three chips at two to a row give 2.
QList<VornBlockState::Value> concurrencyStateValues(const VornConcurrencyStyle& style)
{
    return {{QStringLiteral("chips"), chipsWord(style.chips)},
            {QStringLiteral("rows"), QString::number(style.chipRows.size())},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& concurrencyStates()
{
    // The blank type and the zero limit each come with another fact that is drawn, so those states
    // show one chip left out and not the placard.
    static const QList<VornBlockState> states{
        concurrencyState(QStringLiteral("every fact authored — type · hard_limit · soft_limit · https"), {sampleText("connections"), 1000, 800, true}),
        concurrencyState(QStringLiteral("two limits, no type — the order holds with a gap"), {.hardLimit = 25, .softLimit = 20}),
        concurrencyState(QStringLiteral("a blank type is absent"), {sampleText("   "), 25, std::nullopt, false}),
        concurrencyState(QStringLiteral("hard_limit=0 — no number, so no chip"), {sampleText("requests"), 0, 20, false}),
        concurrencyState(QStringLiteral("force_https=true alone — one limit"), {.forceHttps = true}),
        concurrencyState(QStringLiteral("force_https=false draws no chip"), {.concurrencyType = sampleText("requests")}),
        concurrencyState(QStringLiteral("nothing authored — the placard arm"), ConcurrencyViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& concurrencyProps()
{
    using P = VornBlockProp::Provenance;
    const QString number = QStringLiteral("std::optional<std::uint32_t>");
    // The first column is the C++ field and the attribute is the key an author writes; the two
    // differ in spelling, as in hardLimit and hard_limit.
    static const QList<VornBlockProp> props{
        {QStringLiteral("concurrencyType"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("type")),
         QStringLiteral("what is limited (\"connections\", \"requests\"); the first chip, type=…; trimmed, a blank one is absent; "
                        "the field is not called `type` because that word is reserved in the host language")},
        {QStringLiteral("hardLimit"), number, P::attribute(QStringLiteral("hard_limit")),
         QStringLiteral("the ceiling, hard_limit=…; zero is no limit, since a server cannot hold zero connections open, so zero "
                        "draws no chip (the same rule as for the app manifest's port)")},
        {QStringLiteral("softLimit"), number, P::attribute(QStringLiteral("soft_limit")),
         QStringLiteral("where the host starts to shed load, soft_limit=…; zero is no limit, as for the hard one")},
        {QStringLiteral("forceHttps"), QStringLiteral("bool"), P::attribute(QStringLiteral("force_https")),
         QStringLiteral("the parser defaults it to false, so false means not authored and draws nothing; true is the last chip, "
                        "https=forced; the kit redirects nothing, the card records the fact")},
    };
    return props;
}

const QList<VornBlockMetric>& concurrencyMetrics()
{
    namespace M = VornConcurrencyMetrics;
    const QString pt = QStringLiteral("pt");
    // The values come from the constants the card itself uses, so a changed size shows here
    // without an edit. A new constant needs a row of its own.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipRowSpacing"), M::chipRowSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

// The strings are lookup keys and must match the toggle names in concurrencyKnobs(). The results
// fill ConcurrencyKnobProps by position, so reordering its four flags would swap knobs without a
// compile error.
ConcurrencyKnobProps concurrencyKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("type")), values.isOn(QStringLiteral("hard_limit")), values.isOn(QStringLiteral("soft_limit")),
            values.isOn(QStringLiteral("force_https"))};
}

// Takes the same two steps as the live widget below, so the code shown and the card drawn agree
// for any set of knob values.
QString concurrencyKnobCode(const VornBlockKnobValues& values) { return concurrencyCode(concurrencyKnobView(concurrencyKnobProps(values))); }

const VornBlockKnobs& concurrencyKnobs()
{
    // With all four toggles on at the start, the knobs open on the same props as the first
    // example: connections, 1000, 800 and HTTPS forced.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("type"), true), VornBlockKnob::toggle(QStringLiteral("hard_limit"), true),
         VornBlockKnob::toggle(QStringLiteral("soft_limit"), true), VornBlockKnob::toggle(QStringLiteral("force_https"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Qt's parent owns the new card; when the parent is null, ownership falls to the
            // caller.
            return new VornConcurrency(concurrencyKnobView(concurrencyKnobProps(values)), parent);
        },
        concurrencyKnobCode,
    };
    return knobs;
}

const VornBlockEntry& concurrency()
{
    // The lists used here are built, if they are not yet, while this entry is being built. None of
    // them may call back into concurrency(), since re-entering the initialisation of a static is
    // undefined behaviour. The markup sample is typed by hand with the values of the first
    // example, so the two have to be changed together.
    static const VornBlockEntry entry{
        QStringLiteral("concurrency"),
        QStringLiteral("VornConcurrency"),
        QStringLiteral("ConcurrencyBlockView"),
        QStringLiteral("VornConcurrencyStyle"),
        QStringLiteral("Blocks/Concurrency"),
        VornBlockTier::chrome,
        QStringLiteral("The concurrency card — a service's connection limits as chips in one fixed order (type · hard_limit · "
                       "soft_limit · https) under a count; it records limits and enforces nothing."),
        QStringLiteral("zap"),
        concurrencyExamples(),
        concurrencyStates(),
        concurrencyProps(),
        concurrencyMetrics(),
        concurrencyExamples().first().code,
        QStringLiteral("::concurrency[type=connections hard_limit=1000 soft_limit=800 force_https=true]\n::"),
        concurrencyKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
