/*
 * Builds the gallery page of the CI/CD card from plain VornCicd::Props values. Examples and states
 * hand such a value to the shared card templates, together with a function that writes its code or
 * its rows. The knobs turn two switches into the same kind of value, so they reuse the same code
 * writer. The entry at the end collects the lists, which are local statics built on first call.
 */
#include "VornDocKit/Blocks/Cicd/VornCicdCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using CicdViewProps = VornCicd::Props;

// A provider that is set but blank is still printed, since only its presence is tested, while an
// empty settings list is left out. The sample lists are passed by name and address; the addresses
// stay valid because each accessor returns a local static.
QString cicdCode(const CicdViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.provider) arguments << CodeArgument{QStringLiteral("provider"), codeString(*props.provider)};
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties, {{QStringLiteral("cicdGithubProperties"), &cicdGithubProperties()},
                                                                          {QStringLiteral("cicdOneProperty"), &cicdOneProperty()},
                                                                          {QStringLiteral("cicdRaggedProperties"), &cicdRaggedProperties()}})};
    return codeCall(QStringLiteral("VornCicd"), arguments);
}

VornBlockExample cicdExample(QString title, CicdViewProps props)
{
    return cardExample<VornCicd>(std::move(title), cicdExampleWidth, cicdCode, std::move(props));
}

// The lambda resolves the style with the same call as VornCicd::style(), so the listed values
// match what a card with these props works from.
VornBlockState cicdState(QString name, CicdViewProps props)
{
    return cardState<VornCicd>(
        std::move(name), [](const CicdViewProps& p) { return cicdStateValues(VornCicdStyle::resolve(p.provider, p.properties)); },
        std::move(props));
}

// With both switches off this equals CicdViewProps{}, the value the placard example uses. The
// empty list is spelled with its type because a bare {} cannot be an operand of the conditional
// operator.
CicdViewProps cicdKnobView(const CicdKnobProps& knobs)
{
    return {knobs.hasProvider ? sampleText("github") : std::nullopt,
            knobs.hasProperties ? cicdGithubProperties() : QList<VornDocLedgerProperty>{}};
}

} // namespace

// The document text in cicd() writes these two settings out by hand in the same order, so the two
// have to change together.
const QList<VornDocLedgerProperty>& cicdGithubProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("deploy"), QStringLiteral("on push to main")},
                                                         {QStringLiteral("test"), QStringLiteral("cargo test --locked")}};
    return properties;
}

const QList<VornDocLedgerProperty>& cicdOneProperty()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("schedule"), QStringLiteral("nightly")}};
    return properties;
}

// One entry with a blank key, one with a blank value, and one complete: of the three only "deploy"
// has text on both sides.
const QList<VornDocLedgerProperty>& cicdRaggedProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("  "), QStringLiteral("orphan")},
                                                         {QStringLiteral("branches"), QStringLiteral("  ")},
                                                         {QStringLiteral("deploy"), QStringLiteral("on tag")}};
    return properties;
}

// The first example must stay first and the list must not be empty, because cicd() takes its own
// code text from first(). Designated initialisers leave the other member at its default: naming
// only properties means no provider.
const QList<VornBlockExample>& cicdExamples()
{
    static const QList<VornBlockExample> examples{
        cicdExample(QStringLiteral("A provider and its two settings"), {sampleText("github"), cicdGithubProperties()}),
        cicdExample(QStringLiteral("No provider — the chip reads CI/CD"), {.properties = cicdGithubProperties()}),
        cicdExample(QStringLiteral("A provider and no settings"), {.provider = sampleText("gitlab")}),
        cicdExample(QStringLiteral("Nothing authored — the placard"), CicdViewProps{}),
    };
    return examples;
}

// Provider and chip are separate rows because they can differ: the first may be absent, while the
// chip has a label either way. In the same manner settings is the bare number and count the
// sentence drawn in the head. The isEmpty row tells which arm VornCicd::refresh takes.
QList<VornBlockState::Value> cicdStateValues(const VornCicdStyle& style)
{
    return {{QStringLiteral("provider"), textWord(style.provider)},
            {QStringLiteral("chip"), style.providerLabel},
            {QStringLiteral("usesFallbackProvider"), flagWord(style.usesFallbackProvider)},
            {QStringLiteral("settings"), QString::number(style.settingCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), firstRowWord(style.rows)}};
}

const QList<VornBlockState>& cicdStates()
{
    static const QList<VornBlockState> states{
        cicdState(QStringLiteral("github — two settings"), {sampleText("github"), cicdGithubProperties()}),
        cicdState(QStringLiteral("one setting — the count reads singular"), {sampleText("github"), cicdOneProperty()}),
        cicdState(QStringLiteral("no provider — the fallback chip"), {.properties = cicdGithubProperties()}),
        cicdState(QStringLiteral("a blank provider is absent"), {sampleText("   "), cicdGithubProperties()}),
        cicdState(QStringLiteral("a blank key or value has no row"), {sampleText("github"), cicdRaggedProperties()}),
        cicdState(QStringLiteral("a provider and no settings"), {.provider = sampleText("gitlab")}),
        cicdState(QStringLiteral("nothing authored — the placard arm"), CicdViewProps{}),
    };
    return states;
}

// Each row gives the name, the C++ type, where a document supplies the value, and a description.
// The provider is an attribute of the directive, the settings are its body lines.
const QList<VornBlockProp>& cicdProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("provider"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("provider")),
         QStringLiteral("the pipeline's host, drawn as a tinted chip; trimmed, and a blank one reads CI/CD, the same fallback as "
                        "the document's plain-text rendering")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("key: value")),
         QStringLiteral("the settings in authored order, each one a body line; they arrive from the parser as NativeStyleProperty "
                        "records and the adapter maps each onto VornDocLedgerProperty; a blank key or value has no row, as in "
                        "the parser")},
    };
    return props;
}

// The spacing, padding, chip and ledger figures are the constants VornCicd::refresh draws with, so
// changing one alters the card and this page together. The tint is listed as an alpha, the rest in
// points.
const QList<VornBlockMetric>& cicdMetrics()
{
    namespace M = VornCicdMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

// The key strings must match the toggles declared in cicdKnobs().
CicdKnobProps cicdKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("provider")), values.isOn(QStringLiteral("properties"))};
}

QString cicdKnobCode(const VornBlockKnobValues& values) { return cicdCode(cicdKnobView(cicdKnobProps(values))); }

// View and code both go through cicdKnobProps and cicdKnobView, so the printed call describes the
// widget on show. Both switches start on, which gives the same props as the first example: github
// and its two settings.
const VornBlockKnobs& cicdKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("provider"), true), VornBlockKnob::toggle(QStringLiteral("properties"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornCicd(cicdKnobView(cicdKnobProps(values)), parent);
        },
        cicdKnobCode,
    };
    return knobs;
}

// The initialiser runs the other accessors first; none of them may call cicd() in turn, since
// re-entering a local static's initialisation is undefined behaviour.
const VornBlockEntry& cicd()
{
    static const VornBlockEntry entry{
        QStringLiteral("cicd"),
        QStringLiteral("VornCicd"),
        QStringLiteral("CicdBlockView"),
        QStringLiteral("VornCicdStyle"),
        QStringLiteral("Blocks/Cicd"),
        VornBlockTier::chrome,
        QStringLiteral("The pipeline card — CI/CD and the provider as a chip over the shared key/value ledger of the pipeline's "
                       "settings; it records a pipeline and runs nothing."),
        QStringLiteral("refresh-cw"),
        cicdExamples(),
        cicdStates(),
        cicdProps(),
        cicdMetrics(),
        cicdExamples().first().code,
        QStringLiteral("::cicd[provider=github]\ndeploy: on push to main\ntest: cargo test --locked\n::"),
        cicdKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
