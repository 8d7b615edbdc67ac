/*
 * Supplies the gallery page of the environment card from three sample lists of variables. Examples
 * and states wrap those lists as props, and the code text and state values are computed from the
 * props. Knob values pass through appEnvKnobProps and appEnvKnobView before reaching either the
 * widget or the printed code, so both show the same list. Each table is a static filled on first
 * call, and appEnv() collects them.
 */
#include "VornDocKit/Blocks/AppEnv/VornAppEnvCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using AppEnvViewProps = VornAppEnv::Props;

QString appEnvCode(const AppEnvViewProps& props)
{
    // With no variables the call is written without a vars argument, so the list writer below
    // always has at least one variable to work on.
    if (props.vars.isEmpty()) return codeCall(QStringLiteral("VornAppEnv"), {});
    const QString vars = sampleListCode(props.vars,
                                        {{QStringLiteral("appEnvServiceVars"), &appEnvServiceVars()},
                                         {QStringLiteral("appEnvOneVar"), &appEnvOneVar()},
                                         {QStringLiteral("appEnvRaggedVars"), &appEnvRaggedVars()}},
                                        [](const VornAppEnvVar& var) {
                                            // The parts must stay in the order name, description,
                                            // required, which is the positional order used
                                            // wherever a VornAppEnvVar is built here.
                                            return codeList({codeString(var.name), codeOptional(var.description), codeFlag(var.required)});
                                        });
    return codeCall(QStringLiteral("VornAppEnv"), {{QStringLiteral("vars"), vars}});
}

VornBlockExample appEnvExample(QString title, AppEnvViewProps props)
{
    return cardExample<VornAppEnv>(std::move(title), appEnvExampleWidth, appEnvCode, std::move(props));
}

// Resolves the variables just as VornAppEnv::style() does, so a state's values describe what the
// card would draw for them.
VornBlockState appEnvState(QString name, AppEnvViewProps props)
{
    return cardState<VornAppEnv>(
        std::move(name), [](const AppEnvViewProps& p) { return appEnvStateValues(VornAppEnvStyle::resolve(p.vars)); }, std::move(props));
}

AppEnvViewProps appEnvKnobView(const AppEnvKnobProps& knobs)
{
    // The vars toggle wins over the preset: when it is off the list is empty whichever set is
    // picked. When it is on, "Single" gives the PORT sample and anything else gives the service
    // sample.
    if (!knobs.hasVars) return {};
    return {knobs.preset == QStringLiteral("Single") ? appEnvOneVar() : appEnvServiceVars()};
}

} // namespace

// Covers three combinations: described and required, described and optional, required with no
// description. That makes three variables, two of them required and two described. appEnv()
// repeats the same variables as literal source lines, so edit both together.
const QList<VornAppEnvVar>& appEnvServiceVars()
{
    static const QList<VornAppEnvVar> vars{{QStringLiteral("DATABASE_URL"), QStringLiteral("Postgres connection string"), true},
                                           {QStringLiteral("LOG_LEVEL"), QStringLiteral("info by default"), false},
                                           {QStringLiteral("SECRET_KEY"), std::nullopt, true}};
    return vars;
}

const QList<VornAppEnvVar>& appEnvOneVar()
{
    static const QList<VornAppEnvVar> vars{{QStringLiteral("PORT"), std::nullopt, false}};
    return vars;
}

// The first name is only spaces, yet it is marked required and has a description, so it would show
// up in the counts if it were not dropped. The second has a real name and a blank description.
const QList<VornAppEnvVar>& appEnvRaggedVars()
{
    static const QList<VornAppEnvVar> vars{{QStringLiteral("   "), QStringLiteral("dropped"), true},
                                           {QStringLiteral("REDIS_URL"), QStringLiteral("  "), false}};
    return vars;
}

// These names are matched as exact text: "Single" in appEnvKnobView, "Service" as the fallback in
// appEnvKnobProps and as the default in appEnvKnobs() and AppEnvKnobProps. A rename has to reach
// all of them.
const QStringList& appEnvKnobSets()
{
    static const QStringList sets{QStringLiteral("Service"), QStringLiteral("Single")};
    return sets;
}

// appEnv() uses the code of first() for the entry itself, so the list must not be empty and the
// fullest example belongs at the front.
const QList<VornBlockExample>& appEnvExamples()
{
    static const QList<VornBlockExample> examples{
        appEnvExample(QStringLiteral("Three variables, two required"), {appEnvServiceVars()}),
        appEnvExample(QStringLiteral("One variable, nothing required"), {appEnvOneVar()}),
        appEnvExample(QStringLiteral("No variables — the placard"), AppEnvViewProps{}),
    };
    return examples;
}

// Counts from the resolved rows and not from the authored variables, so one dropped while
// resolving appears in neither names nor described. A row counts as described when its description
// is present; three rows of which two have one give "2".
QList<VornBlockState::Value> appEnvStateValues(const VornAppEnvStyle& style)
{
    QStringList names;
    int described = 0;
    for (const VornAppEnvRow& row : style.rows) {
        names << row.name;
        if (row.description) ++described;
    }
    return {{QStringLiteral("count"), style.countSentence},
            {QStringLiteral("required"), textWord(style.requiredLabel)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("names"), listWord(names)},
            {QStringLiteral("described"), QString::number(described)}};
}

const QList<VornBlockState>& appEnvStates()
{
    static const QList<VornBlockState> states{
        appEnvState(QStringLiteral("three variables — two required"), {appEnvServiceVars()}),
        appEnvState(QStringLiteral("one variable — singular, no required count"), {appEnvOneVar()}),
        appEnvState(QStringLiteral("a nameless variable is dropped, a blank description is absent"), {appEnvRaggedVars()}),
        appEnvState(QStringLiteral("no variables — the placard arm"), AppEnvViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& appEnvProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("vars"), QStringLiteral("QList<VornAppEnvVar>"), VornBlockProp::Provenance::body(QStringLiteral("- NAME * \"description\"")),
         QStringLiteral("the declared variables, in authored order — every one a body line (`[blocks.app-env]` has no attributes). "
                        "They cross the parser boundary as `NativeEnvVar` (native schema version 8); the adapter maps each onto "
                        "the view-only `VornAppEnvVar`")},
    };
    return props;
}

// Lists the constants VornAppEnv::refresh() lays the card out with, so the figures follow the
// drawing. A constant newly used there needs a row added here.
const QList<VornBlockMetric>& appEnvMetrics()
{
    namespace M = VornAppEnvMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowLabelSpacing"), M::rowLabelSpacing, pt},
        {QStringLiteral("rowTextSpacing"), M::rowTextSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

// A pick that is not one of the known sets falls back to "Service", so the preset returned is
// always a member of appEnvKnobSets(). The vars toggle is read separately and does not affect the
// preset.
AppEnvKnobProps appEnvKnobProps(const VornBlockKnobValues& values)
{
    const QString picked = values.pick(QStringLiteral("set"));
    return {appEnvKnobSets().contains(picked) ? picked : QStringLiteral("Service"), values.isOn(QStringLiteral("vars"))};
}

QString appEnvKnobCode(const VornBlockKnobValues& values) { return appEnvCode(appEnvKnobView(appEnvKnobProps(values))); }

// The starting values, "Service" with vars on, match the defaults of AppEnvKnobProps and give the
// same list as the first example.
const VornBlockKnobs& appEnvKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("set"), appEnvKnobSets(), QStringLiteral("Service")), VornBlockKnob::toggle(QStringLiteral("vars"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Makes a new card on every call. The card owns its props and holds no reference to
            // the knob values.
            return new VornAppEnv(appEnvKnobView(appEnvKnobProps(values)), parent);
        },
        appEnvKnobCode,
    };
    return knobs;
}

// The first call fills the other tables too, so none of the functions it uses may call appEnv()
// while the entry is being built.
const VornBlockEntry& appEnv()
{
    // Positional like the fields it fills: the opening run of strings would compile in any order,
    // so check each against its neighbours when editing.
    static const VornBlockEntry entry{
        QStringLiteral("app-env"),
        QStringLiteral("VornAppEnv"),
        QStringLiteral("AppEnvBlockView"),
        QStringLiteral("VornAppEnvStyle"),
        QStringLiteral("Blocks/AppEnv"),
        VornBlockTier::chrome,
        QStringLiteral("The environment table — one row per variable an app declares, the name monospaced, its description under "
                       "it and a \"required\" pill where the line carried a `*`; it lists, it reads and sets nothing."),
        QStringLiteral("settings"),
        appEnvExamples(),
        appEnvStates(),
        appEnvProps(),
        appEnvMetrics(),
        appEnvExamples().first().code,
        QStringLiteral("::app-env\n- DATABASE_URL * \"Postgres connection string\"\n- LOG_LEVEL \"info by default\"\n- SECRET_KEY *\n::"),
        appEnvKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
