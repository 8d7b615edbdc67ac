/*
 * Builds the gallery entry of the deploy card from sample props. deployFullProps is the central
 * sample: the first example, the first state and the knobs start from it, and each knob switched
 * off removes one fact. Code text, state values and widgets are all derived from a
 * VornDeploy::Props value, the state values by resolving the real style, so a change in
 * VornDeployStyle shows up here without editing a table. The tables are function-local statics,
 * built on first use and linked by calls that run in one direction, from deploy() down to the
 * sample lists.
 */
#include "VornDocKit/Blocks/Deploy/VornDeployCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using DeployProps = VornDeploy::Props;

// Resolves the style with the same arguments in the same order as VornDeploy::style(), so a
// state's listed values match what a card with these props works from. A change to that argument
// list has to be made in both places.
VornDeployStyle deployStyleOf(const DeployProps& p)
{
    return VornDeployStyle::resolve(p.env, p.app, p.machines, p.memory, p.autoStop, p.minMachines, p.strategy, p.properties);
}

VornBlockExample deployExample(QString title, DeployProps props)
{
    // Passes deployCode itself rather than its result, so the helper can apply it to the same
    // props that it shows.
    return cardExample<VornDeploy>(std::move(title), deployExampleWidth, deployCode, std::move(props));
}

VornBlockState deployState(QString name, DeployProps props)
{
    // The lambda captures nothing and works out the values from the props it is given. No expected
    // style is written by hand, unlike the states of the decision record.
    return cardState<VornDeploy>(std::move(name), [](const DeployProps& p) { return deployStateValues(deployStyleOf(p)); }, std::move(props));
}

// Picks each fact from the full sample or leaves it absent. With only env and machines on, the
// result is production with 2 machines and nothing else; with all of them off it equals
// DeployProps{}, the props of the placard example.
DeployProps deployKnobView(const DeployKnobProps& knobs)
{
    const DeployProps& full = deployFullProps();
    // By position in the order of Props. An absent fact is nullopt, not a blank string or a zero,
    // so deployCode leaves its argument out altogether.
    return {knobs.hasEnv ? full.env : std::nullopt,
            knobs.hasApp ? full.app : std::nullopt,
            knobs.hasMachines ? full.machines : std::nullopt,
            knobs.hasMemory ? full.memory : std::nullopt,
            knobs.hasAutoStop ? full.autoStop : std::nullopt,
            knobs.hasMinMachines ? full.minMachines : std::nullopt,
            knobs.hasStrategy ? full.strategy : std::nullopt,
            knobs.hasProperties ? full.properties : QList<VornDocLedgerProperty>{}};
}

} // namespace

// Writes the constructor call for props, in the declared order of the fields and with the C++
// field names, so autoStop here is the attribute auto_stop in the block's own syntax.
QString deployCode(const DeployProps& props)
{
    QList<CodeArgument> arguments;
    // Tests only whether a value is present. A blank env of three spaces is still written, because
    // the code has to reproduce the props as given, including those that show how a blank is
    // treated.
    const auto addText = [&](const char* label, const std::optional<QString>& value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    // Zero counts as present for the same reason: machines = 0 is written as 0, which the state
    // about zero counts relies on.
    const auto addNumber = [&](const char* label, std::optional<std::uint32_t> value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), QString::number(*value)};
    };
    addText("env", props.env);
    addText("app", props.app);
    addNumber("machines", props.machines);
    addNumber("memory", props.memory);
    addText("autoStop", props.autoStop);
    addNumber("minMachines", props.minMachines);
    addText("strategy", props.strategy);
    // The two sample lists are passed with their names and addresses. Both are function-local
    // statics, so the addresses stay valid until the program ends. An empty list adds no argument.
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties,
                                                       {{QStringLiteral("deployRegionProperties"), &deployRegionProperties()},
                                                        {QStringLiteral("deployRaggedProperties"), &deployRaggedProperties()}})};
    return codeCall(QStringLiteral("VornDeploy"), arguments);
}

const QList<VornDocLedgerProperty>& deployRegionProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("region"), QStringLiteral("sjc")}};
    return properties;
}

const QList<VornDocLedgerProperty>& deployRaggedProperties()
{
    // One entry with a blank key, one with a blank value and one with both filled. Only the last
    // is a complete setting, which makes the list a test of how incomplete rows are treated.
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("  "), QStringLiteral("orphan")},
                                                         {QStringLiteral("cpu_kind"), QStringLiteral("  ")},
                                                         {QStringLiteral("region"), QStringLiteral("ord")}};
    return properties;
}

const DeployProps& deployFullProps()
{
    // The bare numbers go by position: 2 machines, 512 of memory and, after the auto-stop word, a
    // floor of 1 machine. The block source in deploy() spells out the same facts by hand and must
    // be changed together with them.
    static const DeployProps props{sampleText("production"), sampleText("vorn"), 2, 512, sampleText("suspend"), 1, sampleText("rolling"), deployRegionProperties()};
    return props;
}

const QList<VornBlockExample>& deployExamples()
{
    // The fully authored example has to stay first, because deploy() takes its code sample from
    // the first element. The designated initializers leave unnamed fields absent, and C++ requires
    // them to follow the declared order of Props.
    static const QList<VornBlockExample> examples{
        deployExample(QStringLiteral("Every fact authored — two rows of three over a setting"), deployFullProps()),
        deployExample(QStringLiteral("No env — the title reads unknown"), {.app = sampleText("vorn"), .machines = 1}),
        deployExample(QStringLiteral("An env alone — the title and nothing under it"), {.env = sampleText("staging")}),
        deployExample(QStringLiteral("Nothing authored — the placard"), DeployProps{}),
    };
    return examples;
}

// Shows counts for the chip rows and settings, and words for the rest. The counts are taken from
// the resolved style and not from the props, so a fact or setting that the style drops is not
// counted.
QList<VornBlockState::Value> deployStateValues(const VornDeployStyle& style)
{
    return {{QStringLiteral("heading"), style.heading},
            {QStringLiteral("usesFallbackEnv"), flagWord(style.usesFallbackEnv)},
            {QStringLiteral("chips"), chipsWord(style.chips)},
            {QStringLiteral("rows of chips"), QString::number(style.chipRows.size())},
            {QStringLiteral("settings"), QString::number(style.rows.size())},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& deployStates()
{
    // Besides the full card and the placard, the states cover input that is present but says
    // nothing: blank strings, zero counts and settings with a blank half. These differ from absent
    // values in Props, and it is the style that has to treat them.
    static const QList<VornBlockState> states{
        deployState(QStringLiteral("every fact authored — app · machines · memory · auto_stop · min_machines · strategy"), deployFullProps()),
        deployState(QStringLiteral("no env — the title reads unknown"), {.app = sampleText("vorn"), .machines = 1}),
        deployState(QStringLiteral("a blank env is absent"), {.env = sampleText("   "), .app = sampleText("vorn")}),
        deployState(QStringLiteral("machines=0 and memory=0 — no numbers, so no chips"),
                    {.env = sampleText("production"), .machines = 0, .memory = 0, .minMachines = 1}),
        deployState(QStringLiteral("a blank auto_stop or strategy is absent"),
                    {.env = sampleText("production"), .app = sampleText("vorn"), .autoStop = sampleText("  "), .strategy = sampleText(" ")}),
        deployState(QStringLiteral("a blank key or value has no row"), {.env = sampleText("production"), .properties = deployRaggedProperties()}),
        deployState(QStringLiteral("an env alone — still a card"), {.env = sampleText("staging")}),
        deployState(QStringLiteral("nothing authored — the placard arm"), DeployProps{}),
    };
    return states;
}

const QList<VornBlockProp>& deployProps()
{
    using P = VornBlockProp::Provenance;
    // Two type names shared by several rows. They are needed only while the static list is first
    // built, though they are made again on each call.
    const QString text = QStringLiteral("std::optional<QString>");
    const QString number = QStringLiteral("std::optional<std::uint32_t>");
    // The first word of a row is the C++ field and the provenance holds the authored name, which
    // differ for autoStop and minMachines. The last row comes from the block's body lines, not
    // from an attribute.
    static const QList<VornBlockProp> props{
        {QStringLiteral("env"), text, P::attribute(QStringLiteral("env")),
         QStringLiteral("the environment's name is the title word, as in \"Deploy · production\", never a chip; trimmed, and a blank "
                        "one reads \"unknown\", the fallback of the Markdown rendering")},
        {QStringLiteral("app"), text, P::attribute(QStringLiteral("app")),
         QStringLiteral("which app the environment runs — the first chip, `app=…`; trimmed, a blank one absent")},
        {QStringLiteral("machines"), number, P::attribute(QStringLiteral("machines")),
         QStringLiteral("how many machines. ZERO is NO NUMBER — the manifest's port rule — so a zero draws no chip")},
        {QStringLiteral("memory"), number, P::attribute(QStringLiteral("memory")),
         QStringLiteral("megabytes per machine, read `memory=512 MB` — the Markdown fallback's own unit; zero is no number")},
        {QStringLiteral("autoStop"), text, P::attribute(QStringLiteral("auto_stop")),
         QStringLiteral("what an idle machine does (`suspend`, `stop`), `auto_stop=…`; trimmed, a blank one absent. The kit stops "
                        "nothing — the card records the fact")},
        {QStringLiteral("minMachines"), number, P::attribute(QStringLiteral("min_machines")),
         QStringLiteral("the machine floor, `min_machines=…`; zero is no number, as for machines")},
        {QStringLiteral("strategy"), text, P::attribute(QStringLiteral("strategy")),
         QStringLiteral("how a release rolls out (`rolling`) — the last chip; trimmed, a blank one absent")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("key: value")),
         QStringLiteral("the environment's other settings in authored order, one body line each; the parser hands them over as "
                        "NativeStyleProperty and the adapter maps each onto a VornDocLedgerProperty; a blank key or value has "
                        "no row, as in the parser's own deploy reading")},
    };
    return props;
}

const QList<VornBlockMetric>& deployMetrics()
{
    namespace M = VornDeployMetrics;
    const QString pt = QStringLiteral("pt");
    // Takes the values from VornDeployMetrics, so the numbers follow the constants, while a new
    // constant needs its own row. The tint alpha is not a length and carries its own unit.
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
        {QStringLiteral("keyWidth"), M::keyWidth, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

// Reads the toggles into flags. The names are the authored spellings, such as auto_stop, and must
// equal those in deployKnobs, since a mistyped string would still compile.
DeployKnobProps deployKnobProps(const VornBlockKnobValues& values)
{
    const auto on = [&](const char* name) { return values.isOn(QString::fromLatin1(name)); };
    // Eight flags of one type, filled by position in the order env, app, machines, memory,
    // auto_stop, min_machines, strategy, properties. A swapped pair would compile and switch the
    // wrong fact.
    return {on("env"), on("app"), on("machines"), on("memory"), on("auto_stop"), on("min_machines"), on("strategy"), on("properties")};
}

// Goes through the same two conversions as the widget builder in deployKnobs, so the code shown
// and the card drawn describe the same props.
QString deployKnobCode(const VornBlockKnobValues& values) { return deployCode(deployKnobView(deployKnobProps(values))); }

const VornBlockKnobs& deployKnobs()
{
    // Every toggle starts on, so the playground opens with the props of deployFullProps(), and
    // switching off env alone gives a card whose title has no authored environment.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("env"), true), VornBlockKnob::toggle(QStringLiteral("app"), true),
         VornBlockKnob::toggle(QStringLiteral("machines"), true), VornBlockKnob::toggle(QStringLiteral("memory"), true),
         VornBlockKnob::toggle(QStringLiteral("auto_stop"), true), VornBlockKnob::toggle(QStringLiteral("min_machines"), true),
         VornBlockKnob::toggle(QStringLiteral("strategy"), true), VornBlockKnob::toggle(QStringLiteral("properties"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // A new card is made from the current values on each call. It gets the parent in its
            // constructor, and with a parent set Qt's object tree deletes it.
            return new VornDeploy(deployKnobView(deployKnobProps(values)), parent);
        },
        deployKnobCode,
    };
    return knobs;
}

// Returns the single entry for this block. Its tables are built during the initialization of this
// static, so none of them may call deploy(), which would re-enter that initialization.
const VornBlockEntry& deploy()
{
    // Filled by position, with several strings side by side, so the order of the lines carries the
    // meaning.
    static const VornBlockEntry entry{
        QStringLiteral("deploy"),
        QStringLiteral("VornDeploy"),
        QStringLiteral("DeployBlockView"),
        QStringLiteral("VornDeployStyle"),
        QStringLiteral("Blocks/Deploy"),
        VornBlockTier::chrome,
        QStringLiteral("The deploy environment card — Deploy · the env as the title, the environment's facts as chips in the spec's "
                       "order, over the shared key/value ledger of its settings; it records an environment and deploys nothing."),
        QStringLiteral("upload"),
        deployExamples(),
        deployStates(),
        deployProps(),
        deployMetrics(),
        deployExamples().first().code,
        QStringLiteral("::deploy[env=production app=vorn machines=2 memory=512 auto_stop=suspend min_machines=1 strategy=rolling]\n"
                       "region: sjc\n::"),
        deployKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
