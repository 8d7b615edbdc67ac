#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using DeployUrlsViewProps = VornDeployUrls::Props;

const QString productionUrl = QStringLiteral("https://vorn.app");

QString deployUrlsCode(const DeployUrlsViewProps& props)
{
    QList<CodeArgument> arguments;
    if (!props.entries.isEmpty())
        arguments << CodeArgument{QStringLiteral("entries"),
                                  ledgerPropertiesCode(props.entries, {{QStringLiteral("deployUrlsVornEntries"), &deployUrlsVornEntries()},
                                                                       {QStringLiteral("deployUrlsOneEntry"), &deployUrlsOneEntry()},
                                                                       {QStringLiteral("deployUrlsRouteEntries"), &deployUrlsRouteEntries()},
                                                                       {QStringLiteral("deployUrlsRaggedEntries"), &deployUrlsRaggedEntries()}})};
    return codeCall(QStringLiteral("VornDeployUrls"), arguments);
}

VornBlockExample deployUrlsExample(QString title, DeployUrlsViewProps props)
{
    return cardExample<VornDeployUrls>(std::move(title), deployUrlsExampleWidth, deployUrlsCode, std::move(props));
}

VornBlockState deployUrlsState(QString name, DeployUrlsViewProps props)
{
    return cardState<VornDeployUrls>(
        std::move(name), [](const DeployUrlsViewProps& p) { return deployUrlsStateValues(VornDeployUrlsStyle::resolve(p.entries)); },
        std::move(props));
}

} // namespace

const QList<VornDocLedgerProperty>& deployUrlsVornEntries()
{
    static const QList<VornDocLedgerProperty> entries{{QStringLiteral("production"), productionUrl},
                                                      {QStringLiteral("staging"), QStringLiteral("https://staging.vorn.app")}};
    return entries;
}

const QList<VornDocLedgerProperty>& deployUrlsOneEntry()
{
    static const QList<VornDocLedgerProperty> entries{{QStringLiteral("preview"), QStringLiteral("https://preview.vorn.app")}};
    return entries;
}

const QList<VornDocLedgerProperty>& deployUrlsRouteEntries()
{
    static const QList<VornDocLedgerProperty> entries{{QStringLiteral("status"), QStringLiteral("/status")},
                                                      {QStringLiteral("production"), productionUrl}};
    return entries;
}

const QList<VornDocLedgerProperty>& deployUrlsRaggedEntries()
{
    static const QList<VornDocLedgerProperty> entries{{QStringLiteral("  "), QStringLiteral("https://edge.vorn.app")},
                                                      {QStringLiteral("staging"), QStringLiteral("  ")},
                                                      {QStringLiteral("production"), productionUrl}};
    return entries;
}

const QList<VornBlockExample>& deployUrlsExamples()
{
    static const QList<VornBlockExample> examples{
        deployUrlsExample(QStringLiteral("Two environments and their URLs"), {deployUrlsVornEntries()}),
        deployUrlsExample(QStringLiteral("One environment — the count reads singular"), {deployUrlsOneEntry()}),
        deployUrlsExample(QStringLiteral("A route navigates in place, a URL opens"), {deployUrlsRouteEntries()}),
        deployUrlsExample(QStringLiteral("Nothing authored — the placard"), DeployUrlsViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> deployUrlsStateValues(const VornDeployUrlsStyle& style)
{
    return {{QStringLiteral("environments"), QString::number(style.environmentCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), firstRowWord(style.rows)},
            {QStringLiteral("first hint"), style.hints.isEmpty() ? QStringLiteral("—") : style.hints.first()}};
}

const QList<VornBlockState>& deployUrlsStates()
{
    static const QList<VornBlockState> states{
        deployUrlsState(QStringLiteral("two environments"), {deployUrlsVornEntries()}),
        deployUrlsState(QStringLiteral("one environment — the count reads singular"), {deployUrlsOneEntry()}),
        deployUrlsState(QStringLiteral("a route navigates — its hint says so"), {deployUrlsRouteEntries()}),
        deployUrlsState(QStringLiteral("a blank environment or URL has no row"), {deployUrlsRaggedEntries()}),
        deployUrlsState(QStringLiteral("nothing authored — the placard arm"), DeployUrlsViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& deployUrlsProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("entries"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("env: url")),
         QStringLiteral("the environments and their URLs in authored order, every one a body line split at its first colon so "
                        "that the colon of the address's scheme survives; they arrive from the parser as NativeStyleProperty (the "
                        "record that ::style introduced in schema version 7) and the adapter maps each onto the view's own "
                        "VornDocLedgerProperty; a blank environment or URL has no row, as in the parser's own reading of the block")},
        {QStringLiteral("onOpen"), QStringLiteral("std::function<void(const QString&)>"), P::wiring(),
         QStringLiteral("what a clicked URL does — the adapter wires the kit's one href rule (VornDocHrefActivation: a `/route` "
                        "posts a navigation, an http, https or mailto address opens through the link service, anything else is "
                        "inert); none draws the links inert")},
    };
    return props;
}

const QList<VornBlockMetric>& deployUrlsMetrics()
{
    namespace M = VornDeployUrlsMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},       {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},     {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

DeployUrlsKnobProps deployUrlsKnobProps(const VornBlockKnobValues& values) { return {values.isOn(QStringLiteral("entries"))}; }

QString deployUrlsKnobCode(const VornBlockKnobValues& values)
{
    return deployUrlsCode({deployUrlsKnobProps(values).hasEntries ? deployUrlsVornEntries() : QList<VornDocLedgerProperty>{}});
}

const VornBlockKnobs& deployUrlsKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("entries"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornDeployUrls({deployUrlsKnobProps(values).hasEntries ? deployUrlsVornEntries() : QList<VornDocLedgerProperty>{}},
                                      parent);
        },
        deployUrlsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& deployUrls()
{
    static const VornBlockEntry entry{
        QStringLiteral("deploy-urls"),
        QStringLiteral("VornDeployUrls"),
        QStringLiteral("DeployUrlsBlockView"),
        QStringLiteral("VornDeployUrlsStyle"),
        QStringLiteral("Blocks/DeployUrls"),
        VornBlockTier::chrome,
        QStringLiteral("The deploy-URLs card — Deploy URLs and the count over the shared key/value ledger's two columns, each "
                       "environment's URL a link the host opens; it records where each environment is served and deploys nothing."),
        QStringLiteral("link"),
        deployUrlsExamples(),
        deployUrlsStates(),
        deployUrlsProps(),
        deployUrlsMetrics(),
        deployUrlsExamples().first().code,
        QStringLiteral("::deploy-urls\nproduction: https://vorn.app\nstaging: https://staging.vorn.app\n::"),
        deployUrlsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
