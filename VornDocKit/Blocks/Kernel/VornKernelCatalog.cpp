/*
 * Supplies the kernel card's gallery page from a small set of sample props. The examples, states
 * and knobs all start from VornKernel::Props, which feed the real card, the code text shown beside
 * it and the values listed for a state. The tables are function-local statics that build one
 * another on demand, and kernel() gathers them into one entry. Knob values travel through
 * kernelKnobProps() and kernelKnobView() for both the live widget and its code, so the two
 * describe the same props.
 */
#include "VornDocKit/Blocks/Kernel/VornKernelCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using KernelViewProps = VornKernel::Props;

// Writes the constructor call for a set of props, adding an argument only for a field that is set.
// A language alone gives a single lang argument, and default props give a call with none.
QString kernelCode(const KernelViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.lang) arguments << CodeArgument{QStringLiteral("lang"), codeString(*props.lang)};
    if (props.env) arguments << CodeArgument{QStringLiteral("env"), codeString(*props.env)};
    if (props.runtime) arguments << CodeArgument{QStringLiteral("runtime"), codeString(*props.runtime)};
    // The sample lists are offered by name and address first; when sampleMemberCode returns
    // nothing, the packages are written out by codeStrings instead.
    if (!props.packages.isEmpty())
        arguments << CodeArgument{QStringLiteral("packages"),
                                  sampleMemberCode(props.packages, {{QStringLiteral("kernelPackages"), &kernelPackages()},
                                                                    {QStringLiteral("kernelRaggedPackages"), &kernelRaggedPackages()}})
                                      .value_or(codeStrings(props.packages))};
    if (props.sandbox) arguments << CodeArgument{QStringLiteral("sandbox"), codeString(*props.sandbox)};
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties, {{QStringLiteral("kernelExtraProperties"), &kernelExtraProperties()}})};
    return codeCall(QStringLiteral("VornKernel"), arguments);
}

// Passes kernelCode as the code generator along with the props, so an example's text is derived
// from its data and not typed by hand.
VornBlockExample kernelExample(QString title, KernelViewProps props)
{
    return cardExample<VornKernel>(std::move(title), kernelExampleWidth, kernelCode, std::move(props));
}

VornBlockState kernelState(QString name, KernelViewProps props)
{
    return cardState<VornKernel>(
        std::move(name),
        [](const KernelViewProps& p) {
            // Resolves through the same VornKernelStyle::resolve the card uses, so the listed
            // values follow the card's own rules for blanks and counting.
            return kernelStateValues(VornKernelStyle::resolve(p.lang, p.env, p.runtime, p.packages, p.sandbox, p.properties));
        },
        std::move(props));
}

// The full sample: language, environment and the three named settings, with no further properties.
// It serves as the first example and the first state.
KernelViewProps pythonAnalysis()
{
    return {sampleText("python"), sampleText("analysis"), sampleText("python3.12"), kernelPackages(), sampleText("strict"), {}};
}

// Turns the four switches into props. With the first three on and properties off the result equals
// pythonAnalysis(); with all four off it is the default props, which draw the placard.
KernelViewProps kernelKnobView(const KernelKnobProps& knobs)
{
    KernelViewProps props;
    if (knobs.hasLang) props.lang = sampleText("python");
    if (knobs.hasEnv) props.env = sampleText("analysis");
    // One switch covers runtime, packages and sandbox together, so the knobs show either all three
    // named rows or none of them.
    if (knobs.hasFacts) {
        props.runtime = sampleText("python3.12");
        props.packages = kernelPackages();
        props.sandbox = sampleText("strict");
    }
    if (knobs.hasProperties) props.properties = kernelExtraProperties();
    return props;
}

} // namespace

// Returns a reference to one static list, whose address kernelCode() also passes on as the
// sample's identity.
const QStringList& kernelPackages()
{
    static const QStringList packages{QStringLiteral("numpy"), QStringLiteral("pandas")};
    return packages;
}

const QList<VornDocLedgerProperty>& kernelExtraProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("memory"), QStringLiteral("2 GiB")},
                                                         {QStringLiteral("timeout"), QStringLiteral("30s")}};
    return properties;
}

// Sample for the blank rule: packageList() drops the two-space name and the empty one, leaving
// "numpy" as the whole packages line.
const QStringList& kernelRaggedPackages()
{
    static const QStringList packages{QStringLiteral("  "), QStringLiteral("numpy"), QString()};
    return packages;
}

const QList<VornBlockExample>& kernelExamples()
{
    // Built by a lambda that is called at once, because the second example needs a copy of the
    // full sample with its properties replaced before the list is made.
    static const QList<VornBlockExample> examples = [] {
        KernelViewProps extra = pythonAnalysis();
        extra.properties = kernelExtraProperties();
        return QList<VornBlockExample>{
            kernelExample(QStringLiteral("A language, an environment and its make-up"), pythonAnalysis()),
            kernelExample(QStringLiteral("Extra settings follow the named three"), extra),
            kernelExample(QStringLiteral("A language alone"), {.lang = sampleText("rust")}),
            kernelExample(QStringLiteral("Nothing authored — the placard"), KernelViewProps{}),
        };
    }();
    return examples;
}

// Flattens a resolved style into named words for the state listing. For pythonAnalysis() the
// ledger holds runtime, packages and sandbox, so settings is 3 and the keys read "runtime ·
// packages · sandbox".
QList<VornBlockState::Value> kernelStateValues(const VornKernelStyle& style)
{
    QStringList keys;
    // Only the keys are collected, in row order, which makes the ledger's ordering visible in the
    // listing; a style without rows shows a dash.
    for (const VornDocLedgerRow& row : style.rows) keys << row.key;
    return {{QStringLiteral("lang"), textWord(style.lang)},
            {QStringLiteral("env"), textWord(style.env)},
            {QStringLiteral("settings"), QString::number(style.settingCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("keys"), keys.isEmpty() ? QStringLiteral("—") : keys.join(QStringLiteral(" · "))}};
}

const QList<VornBlockState>& kernelStates()
{
    // Each state isolates one rule of the resolver. In the blank lang and env case both chips
    // vanish, yet runtime "node20" still gives a row, so isEmpty stays false and the card is drawn
    // instead of the placard.
    static const QList<VornBlockState> states{
        kernelState(QStringLiteral("python · analysis — three named settings"), pythonAnalysis()),
        kernelState(QStringLiteral("extra settings follow the named three"),
                    {.lang = sampleText("python"), .runtime = sampleText("python3.12"), .properties = kernelExtraProperties()}),
        kernelState(QStringLiteral("one setting — the count reads singular"), {.env = sampleText("analysis"), .sandbox = sampleText("strict")}),
        kernelState(QStringLiteral("a blank package name is dropped"), {.lang = sampleText("python"), .packages = kernelRaggedPackages()}),
        kernelState(QStringLiteral("a blank lang or env is absent"), {.lang = sampleText("  "), .env = sampleText(" "), .runtime = sampleText("node20")}),
        kernelState(QStringLiteral("a language alone — no ledger"), {.lang = sampleText("rust")}),
        kernelState(QStringLiteral("nothing authored — the placard arm"), KernelViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& kernelProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    // Documents the fields of VornKernel::Props in their declared order, pairing each with its C++
    // type, where the document supplies it and how it is drawn. A change to blank handling in
    // VornKernelStyle needs the matching wording here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("lang"), text, P::attribute(QStringLiteral("lang")),
         QStringLiteral("the language the environment runs, drawn as a tinted chip; trimmed, and a blank one draws no chip")},
        {QStringLiteral("env"), text, P::attribute(QStringLiteral("env")),
         QStringLiteral("the environment's name, drawn as an untinted chip; trimmed, and a blank one draws no chip")},
        {QStringLiteral("runtime"), text, P::attribute(QStringLiteral("runtime")),
         QStringLiteral("the ledger's first named row — a `runtime:` body line, or the attribute (the body wins, as in `parse_kernel`)")},
        {QStringLiteral("packages"), QStringLiteral("QStringList"), P::attribute(QStringLiteral("packages")),
         QStringLiteral("one line, the names joined by a comma and a blank, from a `packages: [a, b]` body line or the attribute "
                        "(the body wins); a blank name is dropped and no names gives no line")},
        {QStringLiteral("sandbox"), text, P::attribute(QStringLiteral("sandbox")),
         QStringLiteral("the ledger's last named row — a `sandbox:` body line, or the attribute (the body wins)")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("every other key: value line")),
         QStringLiteral("the rest of the environment in authored order after the named three; the adapter turns each parsed "
                        "property into a ledger property; a blank key or value has no line")},
    };
    return props;
}

const QList<VornBlockMetric>& kernelMetrics()
{
    namespace M = VornKernelMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from VornKernelMetrics, so the table follows the constants; only a new or
    // renamed metric needs an edit here.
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

// Fills four bools by position, in the field order of KernelKnobProps. The compiler cannot notice
// a swap, so the order has to be kept by hand.
KernelKnobProps kernelKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("lang")), values.isOn(QStringLiteral("env")), values.isOn(QStringLiteral("facts")),
            values.isOn(QStringLiteral("properties"))};
}

QString kernelKnobCode(const VornBlockKnobValues& values) { return kernelCode(kernelKnobView(kernelKnobProps(values))); }

const VornBlockKnobs& kernelKnobs()
{
    // The toggle names are the same strings kernelKnobProps() queries. The defaults turn on lang,
    // env and facts and leave properties off, so the knobs open on the full sample without its
    // extra settings.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("lang"), true), VornBlockKnob::toggle(QStringLiteral("env"), true),
         VornBlockKnob::toggle(QStringLiteral("facts"), true), VornBlockKnob::toggle(QStringLiteral("properties"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The new card is handed its parent, the usual Qt ownership: a non-null parent deletes
            // it.
            return new VornKernel(kernelKnobView(kernelKnobProps(values)), parent);
        },
        kernelKnobCode,
    };
    return knobs;
}

const VornBlockEntry& kernel()
{
    // Building the entry calls the other table functions, so the first call here also builds any
    // of them not yet made. The entry's code text is that of the first example, which makes the
    // order in kernelExamples() matter and requires that list to be non-empty.
    static const VornBlockEntry entry{
        QStringLiteral("kernel"),
        QStringLiteral("VornKernel"),
        QStringLiteral("KernelBlockView"),
        QStringLiteral("VornKernelStyle"),
        QStringLiteral("Blocks/Kernel"),
        VornBlockTier::chrome,
        QStringLiteral("The execution-environment card — kernel, the language and environment as chips, over the shared key/value "
                       "ledger of runtime, packages, sandbox and the rest; it records an environment and starts nothing."),
        QStringLiteral("settings"),
        kernelExamples(),
        kernelStates(),
        kernelProps(),
        kernelMetrics(),
        kernelExamples().first().code,
        QStringLiteral("::kernel[lang=python env=analysis]\nruntime: python3.12\npackages: [numpy, pandas]\nsandbox: strict\n::"),
        kernelKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
