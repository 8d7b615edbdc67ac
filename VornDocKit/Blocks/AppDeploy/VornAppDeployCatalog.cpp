/*
 * Supplies the gallery page of the deploy card from a few shared sample values. Examples and
 * states pair a title or name with props, and the printed code and state values are computed from
 * those props. Knob values go through appDeployKnobProps and appDeployKnobView on their way to
 * both the widget and the code text, so the two agree. The tables are function-local statics
 * filled on first call, and appDeploy() gathers them into one entry.
 */
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using AppDeployViewProps = VornAppDeploy::Props;

// Writes the constructor call for a set of props, naming just the arguments that have a value. The
// tests are on the optionals and not on their contents, so a scale of 0 is still written, and so
// is a blank region. Props with region "iad" and memory "512mb" give two arguments, in that order.
QString appDeployCode(const AppDeployViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.region) arguments << CodeArgument{QStringLiteral("region"), codeString(*props.region)};
    if (props.scale) arguments << CodeArgument{QStringLiteral("scale"), QString::number(*props.scale)};
    if (props.domain) arguments << CodeArgument{QStringLiteral("domain"), codeString(*props.domain)};
    if (props.memory) arguments << CodeArgument{QStringLiteral("memory"), codeString(*props.memory)};
    // The two sample lists are passed by address together with their function names. The addresses
    // stay valid because both lists are statics returned by reference.
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties, {{QStringLiteral("appDeployProperties"), &appDeployProperties()},
                                                                          {QStringLiteral("appDeployRaggedProperties"),
                                                                           &appDeployRaggedProperties()}})};
    return codeCall(QStringLiteral("VornAppDeploy"), arguments);
}

VornBlockExample appDeployExample(QString title, AppDeployViewProps props)
{
    return cardExample<VornAppDeploy>(std::move(title), appDeployExampleWidth, appDeployCode, std::move(props));
}

// Resolves the props with the same five arguments as VornAppDeploy::style(), so the values listed
// for a state come from the same decisions as the drawn card.
VornBlockState appDeployState(QString name, AppDeployViewProps props)
{
    return cardState<VornAppDeploy>(
        std::move(name),
        [](const AppDeployViewProps& p) {
            return appDeployStateValues(VornAppDeployStyle::resolve(p.region, p.scale, p.domain, p.memory, p.properties));
        },
        std::move(props));
}

// Shared by the first example and the first state. It equals what the knobs produce with all five
// toggles on: region "sjc", scale 2, the sample domain, memory "1gb" and the two sample settings.
AppDeployViewProps everyAppDeployFact()
{
    return {appDeployKnobRegion(), appDeployKnobScale, appDeployKnobDomain(), appDeployKnobMemory(), appDeployProperties()};
}

AppDeployViewProps appDeployKnobView(const AppDeployKnobProps& knobs)
{
    // With the properties toggle off the list is empty, and appDeployCode then leaves the argument
    // out altogether.
    return {knobs.region, knobs.scale, knobs.domain, knobs.memory, knobs.hasProperties ? appDeployProperties() : QList<VornDocLedgerProperty>{}};
}

} // namespace

QString appDeployKnobRegion() { return QStringLiteral("sjc"); }
// Also inserted into the domain parameter's description and the sample source in appDeploy(), so
// those texts follow a change made here.
QString appDeployKnobDomain() { return QStringLiteral("marketplace.example.com"); }
QString appDeployKnobMemory() { return QStringLiteral("1gb"); }

// The sample source in appDeploy() spells these two settings out again as body lines,
// "min_instances: 1" and "cpu: shared". Change both places together, or the source will no longer
// describe the first example.
const QList<VornDocLedgerProperty>& appDeployProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("min_instances"), QStringLiteral("1")},
                                                         {QStringLiteral("cpu"), QStringLiteral("shared")}};
    return properties;
}

// Three awkward pairs: a blank key, a blank value, and one with spaces around both key and value.
// The spaces are the point of the sample, so don't tidy them.
const QList<VornDocLedgerProperty>& appDeployRaggedProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("  "), QStringLiteral("1")},
                                                         {QStringLiteral("cpu"), QStringLiteral(" ")},
                                                         {QStringLiteral(" auto_stop "), QStringLiteral(" true ")}};
    return properties;
}

// Keep the fullest example first, and the list non-empty: appDeploy() takes the code of first() as
// the code of the whole entry.
const QList<VornBlockExample>& appDeployExamples()
{
    static const QList<VornBlockExample> examples{
        appDeployExample(QStringLiteral("Every fact authored, over two more lines"), everyAppDeployFact()),
        appDeployExample(QStringLiteral("Facts only — an unauthored fact has no chip"), {.region = sampleText("iad"), .memory = sampleText("512mb")}),
        appDeployExample(QStringLiteral("Lines only — the ledger without chips"), {.properties = appDeployProperties()}),
        appDeployExample(QStringLiteral("Nothing authored — the placard"), AppDeployViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> appDeployStateValues(const VornAppDeployStyle& style)
{
    return factCardValues(style);
}

const QList<VornBlockState>& appDeployStates()
{
    // The scale=0 state holds an optional that is set, which resolve turns into the text "0"; the
    // states that omit scale hold an empty optional, which becomes empty text. The blank-fact
    // state passes a region of two spaces, which is present in the props, unlike an omitted one.
    static const QList<VornBlockState> states{
        appDeployState(QStringLiteral("every fact authored — region · scale · domain · memory"), everyAppDeployFact()),
        appDeployState(QStringLiteral("region and memory only — the order holds with gaps in it"),
                       {.region = sampleText("iad"), .memory = sampleText("512mb")}),
        appDeployState(QStringLiteral("scale=0 — scaled to zero is still a chip"), {.region = sampleText("sjc"), .scale = 0}),
        appDeployState(QStringLiteral("a blank fact is no fact"), {.region = sampleText("  "), .domain = appDeployKnobDomain()}),
        appDeployState(QStringLiteral("a blank key or value has no ledger row"),
                       {.region = sampleText("sjc"), .properties = appDeployRaggedProperties()}),
        appDeployState(QStringLiteral("lines only — no chips"), {.properties = appDeployProperties()}),
        appDeployState(QStringLiteral("nothing authored — the placard arm"), AppDeployViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& appDeployProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    // The rows follow the field order of VornAppDeploy::Props. The type names are plain text, so a
    // changed field type has to be changed here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("region"), text, P::attribute(QStringLiteral("region")),
         QStringLiteral("where the app runs (`sjc`) — the first chip. DECODED: a document renderer deploys nothing, so the card "
                        "records the word")},
        {QStringLiteral("scale"), QStringLiteral("std::optional<std::uint32_t>"), P::attribute(QStringLiteral("scale")),
         QStringLiteral("how many machines. Absent is not authored; ZERO IS DRAWN (`scale=0`), because scaled-to-zero is a real "
                        "deploy setting — unlike the manifest's port")},
        {QStringLiteral("domain"), text, P::attribute(QStringLiteral("domain")),
         QStringLiteral("where the app answers (`%1`)").arg(appDeployKnobDomain())},
        {QStringLiteral("memory"), text, P::attribute(QStringLiteral("memory")),
         QStringLiteral("how big each machine is (`1gb`), the author's own unit, verbatim")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("key: value")),
         QStringLiteral("every other body line, drawn through the kit's one key/value ledger (`VornDocPropertiesLedger`). The "
                        "lines cross the parser boundary as `NativeStyleProperty` (native schema version 8); the adapter maps "
                        "each onto the view-only `VornDocLedgerProperty`; a blank key or value has no row")},
    };
    return props;
}

// Reads the same constants that VornAppDeploy::refresh() passes to the layout, so the numbers
// shown follow the card. The tint is the one value given as alpha, not as a length in points.
const QList<VornBlockMetric>& appDeployMetrics()
{
    namespace M = VornAppDeployMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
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

// Maps each toggle to a sample value or to nullopt, so a fact switched off is absent and not
// blank: scale gives 2 when on and nothing when off. The names must match the toggles declared in
// appDeployKnobs() exactly, and the results are positional, in the field order of
// AppDeployKnobProps.
AppDeployKnobProps appDeployKnobProps(const VornBlockKnobValues& values)
{
    const auto on = [&](const char* name) { return values.isOn(QString::fromLatin1(name)); };
    return {on("region") ? std::optional(appDeployKnobRegion()) : std::nullopt,
            on("scale") ? std::optional(appDeployKnobScale) : std::nullopt,
            on("domain") ? std::optional(appDeployKnobDomain()) : std::nullopt,
            on("memory") ? std::optional(appDeployKnobMemory()) : std::nullopt, on("properties")};
}

// Goes through the same two conversions as the widget factory in appDeployKnobs(); a new knob
// handled in those conversions reaches both.
QString appDeployKnobCode(const VornBlockKnobValues& values) { return appDeployCode(appDeployKnobView(appDeployKnobProps(values))); }

const VornBlockKnobs& appDeployKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("region"), true), VornBlockKnob::toggle(QStringLiteral("scale"), true),
         VornBlockKnob::toggle(QStringLiteral("domain"), true), VornBlockKnob::toggle(QStringLiteral("memory"), true),
         VornBlockKnob::toggle(QStringLiteral("properties"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Every call creates a new card with its own props. Nothing in it refers back to the
            // knob values, so they need not outlive the call.
            return new VornAppDeploy(appDeployKnobView(appDeployKnobProps(values)), parent);
        },
        appDeployKnobCode,
    };
    return knobs;
}

// The first call also builds the example, state, parameter, metric and knob tables. None of those
// functions may call back into this one, because re-entering the initialisation of a static is
// undefined behaviour.
const VornBlockEntry& appDeploy()
{
    // The initialisers are positional and the first five are all strings, so swapping two of them
    // would still compile and quietly mislabel the entry.
    static const VornBlockEntry entry{
        QStringLiteral("app-deploy"),
        QStringLiteral("VornAppDeploy"),
        QStringLiteral("AppDeployBlockView"),
        QStringLiteral("VornAppDeployStyle"),
        QStringLiteral("Blocks/AppDeploy"),
        VornBlockTier::chrome,
        QStringLiteral("The deploy card — an app's deployment facts as chips in one fixed order (region · scale · domain · memory) "
                       "over a ledger of the other body lines; the kit deploys nothing, it records the words."),
        QStringLiteral("cloud"),
        appDeployExamples(),
        appDeployStates(),
        appDeployProps(),
        appDeployMetrics(),
        appDeployExamples().first().code,
        QStringLiteral("::app-deploy[region=sjc scale=2 domain=%1 memory=1gb]\nmin_instances: 1\ncpu: shared\n::").arg(appDeployKnobDomain()),
        appDeployKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
