/*
 * Supplies the gallery's page for the environment card. Three sample lists of variables feed the
 * examples, the states and the knob panel, and the code writer knows those lists by name.
 * Examples, states and knobs all pass through VornEnvGroup::Props, so the printed code, the table
 * of values and the live card start from the same input. The last function joins the lists with
 * the descriptive text into one entry.
 */
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using EnvGroupViewProps = VornEnvGroup::Props;

// Writes the call that would build this card. An absent tier or an empty list is left out, so
// props with nothing in them give a call without arguments. A blank tier that was given is still
// written.
QString envGroupCode(const EnvGroupViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.tier) arguments << CodeArgument{QStringLiteral("tier"), codeString(*props.tier)};
    // Hands over the sample lists with their names, and a writer for a single entry. The pointers
    // stay valid because each list is a static that lives until the program ends.
    if (!props.entries.isEmpty())
        arguments << CodeArgument{QStringLiteral("entries"),
                                  sampleListCode(props.entries,
                                                 {{QStringLiteral("envGroupRequiredEntries"), &envGroupRequiredEntries()},
                                                  {QStringLiteral("envGroupOneEntry"), &envGroupOneEntry()},
                                                  {QStringLiteral("envGroupRaggedEntries"), &envGroupRaggedEntries()}},
                                                 [](const VornEnvGroupEntry& entry) {
                                                     // An entry without a default is written with its
                                                     // name alone: PORT becomes a list of two strings,
                                                     // DATABASE_URL a list of one.
                                                     return entry.defaultValue ? codeList({codeString(entry.name), codeString(*entry.defaultValue)})
                                                                               : codeList({codeString(entry.name)});
                                                 })};
    return codeCall(QStringLiteral("VornEnvGroup"), arguments);
}

VornBlockExample envGroupExample(QString title, EnvGroupViewProps props)
{
    return cardExample<VornEnvGroup>(std::move(title), envGroupExampleWidth, envGroupCode, std::move(props));
}

VornBlockState envGroupState(QString name, EnvGroupViewProps props)
{
    // The values are resolved from the props with the same call the card makes in style(), so the
    // table cannot drift from the card.
    return cardState<VornEnvGroup>(
        std::move(name), [](const EnvGroupViewProps& p) { return envGroupStateValues(VornEnvGroupStyle::resolve(p.tier, p.entries)); },
        std::move(props));
}

// Maps the two switches onto full props. With both off there is neither a tier nor a variable,
// which is the input for the placard.
EnvGroupViewProps envGroupKnobView(const EnvGroupKnobProps& knobs)
{
    return {knobs.hasTier ? sampleText("required") : std::nullopt, knobs.hasEntries ? envGroupRequiredEntries() : QList<VornEnvGroupEntry>{}};
}

} // namespace

// Mixes a variable without a default with two that have one, so both default colours appear. The
// document sample in envGroup() spells out the same three and must change along with them.
const QList<VornEnvGroupEntry>& envGroupRequiredEntries()
{
    static const QList<VornEnvGroupEntry> entries{{QStringLiteral("DATABASE_URL"), std::nullopt},
                                                  {QStringLiteral("PORT"), QStringLiteral("8080")},
                                                  {QStringLiteral("LOG_LEVEL"), QStringLiteral("info")}};
    return entries;
}

// One variable alone, for the singular form of the count.
const QList<VornEnvGroupEntry>& envGroupOneEntry()
{
    static const QList<VornEnvGroupEntry> entries{{QStringLiteral("RUST_LOG"), QStringLiteral("warn")}};
    return entries;
}

// The first entry has a blank name and the second a blank default, both made of spaces and not
// empty, so they test the trimming. Only PORT is complete.
const QList<VornEnvGroupEntry>& envGroupRaggedEntries()
{
    static const QList<VornEnvGroupEntry> entries{{QStringLiteral("  "), QStringLiteral("8080")},
                                                  {QStringLiteral("SENTRY_DSN"), QStringLiteral("  ")},
                                                  {QStringLiteral("PORT"), QStringLiteral("3000")}};
    return entries;
}

// The first example is also the source of the entry's snippet, so it should stay the plain,
// complete case. Members not named in the braces keep their defaults, which leaves the tier absent
// or the list empty.
const QList<VornBlockExample>& envGroupExamples()
{
    static const QList<VornBlockExample> examples{
        envGroupExample(QStringLiteral("A tier and its three variables"), {sampleText("required"), envGroupRequiredEntries()}),
        envGroupExample(QStringLiteral("No tier — the chip reads env"), {.entries = envGroupRequiredEntries()}),
        envGroupExample(QStringLiteral("A tier and no variables"), {.tier = sampleText("optional")}),
        envGroupExample(QStringLiteral("Nothing authored — the placard"), EnvGroupViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> envGroupStateValues(const VornEnvGroupStyle& style)
{
    // "tier" shows the style's tier and "chip" the word drawn, so the two can differ when the
    // fallback is used. The last value tests for an empty list first, because first() must not be
    // called on one; a dash stands in for the missing row.
    return {{QStringLiteral("tier"), textWord(style.tier)},
            {QStringLiteral("chip"), style.tierLabel},
            {QStringLiteral("usesFallbackTier"), flagWord(style.usesFallbackTier)},
            {QStringLiteral("variables"), QString::number(style.variableCount)},
            {QStringLiteral("defaults"), QString::number(style.defaultCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"),
             style.rows.isEmpty() ? QStringLiteral("—") : style.rows.first().name + u' ' + style.rows.first().defaultLabel()}};
}

// The missing tier and the tier of three spaces are separate states because they take different
// paths to the same result: the second is trimmed to nothing, and both chips read "env".
const QList<VornBlockState>& envGroupStates()
{
    static const QList<VornBlockState> states{
        envGroupState(QStringLiteral("required — three variables"), {sampleText("required"), envGroupRequiredEntries()}),
        envGroupState(QStringLiteral("one variable — the count reads singular"), {sampleText("defaults"), envGroupOneEntry()}),
        envGroupState(QStringLiteral("no tier — the fallback chip"), {.entries = envGroupRequiredEntries()}),
        envGroupState(QStringLiteral("a blank tier is absent"), {sampleText("   "), envGroupRequiredEntries()}),
        envGroupState(QStringLiteral("a blank name has no row, a blank default reads —"), {sampleText("required"), envGroupRaggedEntries()}),
        envGroupState(QStringLiteral("a tier and no variables"), {.tier = sampleText("optional")}),
        envGroupState(QStringLiteral("nothing authored — the placard arm"), EnvGroupViewProps{}),
    };
    return states;
}

// The tier comes from an attribute on the opening line and the entries from the body, and the
// provenance keeps these two apart.
const QList<VornBlockProp>& envGroupProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("tier"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("tier")),
         QStringLiteral("the group's tier (required, optional, defaults), drawn as a tinted chip; trimmed, and a blank one reads "
                        "\"env\" — the Markdown fallback's own word")},
        {QStringLiteral("entries"), QStringLiteral("QList<VornEnvGroupEntry>"), P::body(QStringLiteral("NAME=default")),
         QStringLiteral("the variables in authored order, each body line `NAME=default` or a bare `NAME`; they reach the kit as "
                        "NativeEnvEntry records (new in schema version 9) which the adapter maps onto the view's own "
                        "VornEnvGroupEntry; a blank name has no row and a blank default is absent, as in the parser")},
    };
    return props;
}

// The tint is an opacity and not a length, so it has its own unit.
const QList<VornBlockMetric>& envGroupMetrics()
{
    namespace M = VornEnvGroupMetrics;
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
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

EnvGroupKnobProps envGroupKnobProps(const VornBlockKnobValues& values)
{
    // The two names must match the toggles in envGroupKnobs(). Both results are flags passed by
    // position, so swapping them would compile.
    return {values.isOn(QStringLiteral("tier")), values.isOn(QStringLiteral("entries"))};
}

// Follows the same two conversions as the preview widget, so the code and the card answer to the
// same switches.
QString envGroupKnobCode(const VornBlockKnobValues& values) { return envGroupCode(envGroupKnobView(envGroupKnobProps(values))); }

// Both switches start on, which gives the card of the first example: tier "required" and three
// variables.
const VornBlockKnobs& envGroupKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("tier"), true), VornBlockKnob::toggle(QStringLiteral("entries"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornEnvGroup(envGroupKnobView(envGroupKnobProps(values)), parent);
        },
        envGroupKnobCode,
    };
    return knobs;
}

const VornBlockEntry& envGroup()
{
    // Values are matched to members by position, so neighbouring strings must keep their order.
    // The snippet comes from the first example, and the document text describes that same card: a
    // bare DATABASE_URL for the entry without a default, then PORT=8080 and LOG_LEVEL=info.
    static const VornBlockEntry entry{
        QStringLiteral("env"),
        QStringLiteral("VornEnvGroup"),
        QStringLiteral("EnvGroupBlockView"),
        QStringLiteral("VornEnvGroupStyle"),
        QStringLiteral("Blocks/EnvGroup"),
        VornBlockTier::chrome,
        QStringLiteral("The environment group card — Environment and the tier as a chip over one row per variable, the name left "
                       "and its default right; it records a group of variables and reads or sets nothing."),
        QStringLiteral("list"),
        envGroupExamples(),
        envGroupStates(),
        envGroupProps(),
        envGroupMetrics(),
        envGroupExamples().first().code,
        QStringLiteral("::env[tier=required]\nDATABASE_URL\nPORT=8080\nLOG_LEVEL=info\n::"),
        envGroupKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
