/*
 * Supplies the progress block's gallery page: sample steps, examples, named states, reference
 * tables and live knobs, gathered into one entry. Examples, states and knob choices all end up as
 * VornProgress::Props, which feed the widgets and, for examples and knobs, the code text as well,
 * so both follow the same data. The lists are function-local statics, built on first call and then
 * returned by reference. Building the entry calls the functions for the other lists, so none of
 * them may call progress() back.
 */
#include "VornDocKit/Blocks/Progress/VornProgressCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using Status = VornProgressStatus;

// The lambda keeps its own copy of the props and gives each widget a fresh one, so a builder can
// make many views and outlive the caller's props.
VornBlockViewBuilder progressView(VornProgress::Props props, bool dorIdu = false)
{
    return withReading([props](QWidget* parent) -> QWidget* { return new VornProgress(props, parent); }, dorIdu);
}

VornBlockState progressState(QString name, const VornProgressStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), progressStateValues(style), std::move(view)};
}

VornBlockState progressState(QString name, VornProgress::Props props, bool dorIdu = false)
{
    // Resolved under the same reading style the view is built with, so the listed values describe
    // what is drawn. This has to run before the props are moved away below.
    const VornProgressStyle style = VornProgressStyle::resolve(props.source, props.steps, props.value, props.max, props.durations,
                                                               dorIdu ? VornDocReadingStyle::dorIdu : VornDocReadingStyle::standard);
    return progressState(std::move(name), style, progressView(std::move(props), dorIdu));
}

VornBlockExample progressExample(QString title, VornProgress::Props props)
{
    // The code text and the view are made from the same props, so changing an example's props
    // changes both.
    return {std::move(title), progressExampleWidth, progressCode(props), progressView(props)};
}

const QString deploySource = QStringLiteral("deploy.progress");

} // namespace

const QList<VornProgressStep>& progressSteps()
{
    // One step in each status, so a single sample shows every status symbol and tint.
    static const QList<VornProgressStep> steps{{QStringLiteral("Parsing app"), Status::done},
                                               {QStringLiteral("Creating database"), Status::active},
                                               {QStringLiteral("Registering routes"), Status::pending}};
    return steps;
}

const QList<VornProgressStep>& progressDoneSteps()
{
    // A copy of progressSteps() with only the statuses replaced. The two lists must stay unequal,
    // since progressCode tells them apart by comparing.
    static const QList<VornProgressStep> steps = [] {
        QList<VornProgressStep> done = progressSteps();
        for (auto& step : done) step.status = Status::done;
        return done;
    }();
    return steps;
}

const QStringList& progressDurations()
{
    // Three entries for the three steps of progressSteps(), in the same order. A step added there
    // needs a duration here.
    static const QStringList durations{QStringLiteral("4m"), QStringLiteral("3h 12m"), QString()};
    return durations;
}

const QStringList& progressArmOptions()
{
    // progressKnobProps compares against these same words, so an option renamed only here would
    // fall through to the bar.
    static const QStringList options{QStringLiteral("bar"), QStringLiteral("stepper"), QStringLiteral("placard")};
    return options;
}

QString progressCode(const VornProgress::Props& props)
{
    // Arguments are added in the order Props declares its fields, and an unset field is left out.
    // Default props therefore give a call with no arguments.
    QList<CodeArgument> arguments;
    if (props.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*props.source)};
    if (!props.steps.isEmpty()) {
        // Steps are written as the name of a sample list, not spelled out. Any list that differs
        // from the done one is written as progressSteps, so the text fits only the two sample
        // lists.
        const QString member = props.steps == progressDoneSteps() ? QStringLiteral("progressDoneSteps") : QStringLiteral("progressSteps");
        arguments << CodeArgument{QStringLiteral("steps"), codeMember(member)};
    }
    if (props.value) arguments << CodeArgument{QStringLiteral("value"), codeString(*props.value)};
    if (props.max) arguments << CodeArgument{QStringLiteral("max"), codeString(*props.max)};
    // Written by name whatever the list holds, so the text is right only for progressDurations().
    if (props.durations) arguments << CodeArgument{QStringLiteral("durations"), codeMember(QStringLiteral("progressDurations"))};
    return codeCall(QStringLiteral("VornProgress"), arguments);
}

const QList<VornBlockExample>& progressExamples()
{
    // Each inner brace list fills Props in its declared order: source, steps, value, max,
    // durations. A bar without a source therefore starts with nullopt and an empty step list
    // before its value.
    static const QList<VornBlockExample> examples{
        progressExample(QStringLiteral("The step list (the VornDoc usage's own)"), {deploySource, progressSteps()}),
        progressExample(QStringLiteral("The determinate bar — value= of max="), {std::nullopt, {}, QStringLiteral("42"), QStringLiteral("100")}),
        progressExample(QStringLiteral("A bar counting things, not percent"), {std::nullopt, {}, QStringLiteral("3"), QStringLiteral("7")}),
        progressExample(QStringLiteral("Bound, nothing authored — the placard"), {deploySource}),
        progressExample(QStringLiteral("No source either — the placard still says what it is"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> progressStateValues(const VornProgressStyle& style)
{
    // The same six rows are listed for every arm, so states can be compared row by row. A missing
    // fraction shows as a dash, which keeps it apart from a real fraction of 0.
    return {{QStringLiteral("arm"), style.arm.name()},
            {QStringLiteral("fraction"), style.fraction ? numberWord(*style.fraction) : QStringLiteral("—")},
            {QStringLiteral("caption"), textWord(style.caption)},
            {QStringLiteral("steps"), QString::number(style.steps.size())},
            {QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("detail"), textWord(style.detail)}};
}

const QList<VornBlockState>& progressStates()
{
    // A short name for unset fields in the rows below. Fields left off the end of a row are unset
    // too.
    const std::nullopt_t none = std::nullopt;
    // Only the last state passes true, which puts both its listed values and its view under the
    // dorIdu reading. It is also the only one with durations, which the stage stepper needs.
    static const QList<VornBlockState> states{
        progressState(QStringLiteral("bar, 42 of 100"), {none, {}, QStringLiteral("42"), QStringLiteral("100")}),
        progressState(QStringLiteral("bar, clamped above max"), {none, {}, QStringLiteral("150"), QStringLiteral("100")}),
        progressState(QStringLiteral("bar, no max — the default hundred"), {none, {}, QStringLiteral("42")}),
        progressState(QStringLiteral("bar, max unusable — the default hundred"), {none, {}, QStringLiteral("42"), QStringLiteral("zero")}),
        progressState(QStringLiteral("stepper, three steps"), {none, progressSteps()}),
        progressState(QStringLiteral("stepper, every step done"), {none, progressDoneSteps()}),
        progressState(QStringLiteral("placard, bound"), {deploySource}),
        progressState(QStringLiteral("placard, unbound"), {}),
        progressState(QStringLiteral("dorIdu — the stage stepper"), {none, progressSteps(), none, none, progressDurations()}, true),
    };
    return states;
}

const QList<VornBlockProp>& progressProps()
{
    using P = VornBlockProp::Provenance;
    // Names and types are plain strings, in the order Props declares its fields. The compiler
    // can't check them against the struct, so a field changed there must be changed here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the binding a host resolves live progress from; drawn on the placard, and never shown when it is the mac "
                        "splicer's own tag")},
        {QStringLiteral("steps"), QStringLiteral("QList<VornProgressStep>"), P::body(QStringLiteral("- Label ✓ done · ● active · ○ or bare pending")),
         QStringLiteral("one step per body line; `parse_progress` reads the trailing marker and hands the status across as a word")},
        {QStringLiteral("value"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("value")),
         QStringLiteral("schema v6, and bound to nothing until session 6: a number here takes the determinate bar. Left as the "
                        "author's string so an unparseable value falls back instead of lying")},
        {QStringLiteral("max"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("max")),
         QStringLiteral("the bar's denominator; absent, unparseable or not positive reads as 100, so a bare value= is a percentage")},
        {QStringLiteral("durations"), QStringLiteral("std::optional<QStringList>"), P::wiring(),
         QStringLiteral("one duration per step for the mac stage stepper — host machinery the adapter decodes from a tagged source "
                        "(VornDocMacStepper), never an authored attribute")},
    };
    return props;
}

const QList<VornBlockMetric>& progressMetrics()
{
    namespace M = VornProgressMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from VornProgressMetrics, so a changed constant shows here by itself. A
    // new constant needs its own row, and a renamed one needs its string changed as well.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("trackHeight"), M::trackHeight, pt},
        {QStringLiteral("trackCornerRadius"), M::trackCornerRadius, pt},
        {QStringLiteral("captionSpacing"), M::captionSpacing, pt},
        {QStringLiteral("trackAlpha"), M::trackAlpha, QStringLiteral("alpha")},
        {QStringLiteral("stepperMarginTop"), M::stepperMarginTop, pt},
        {QStringLiteral("stepperMarginBottom"), M::stepperMarginBottom, pt},
        {QStringLiteral("stepperPaddingBottom"), M::stepperPaddingBottom, pt},
        {QStringLiteral("stepperStepGap"), M::stepperStepGap, pt},
        {QStringLiteral("stepperStepMinWidth"), M::stepperStepMinWidth, pt},
        {QStringLiteral("stepperConnectorHeight"), M::stepperConnectorHeight, pt},
        {QStringLiteral("stepperNodeSize"), M::stepperNodeSize, pt},
        {QStringLiteral("stepperNodeBorderWidth"), M::stepperNodeBorderWidth, pt},
        {QStringLiteral("stepperHaloWidth"), M::stepperHaloWidth, pt},
        {QStringLiteral("stepperLabelSize"), M::stepperLabelSize, pt},
        {QStringLiteral("stepperLabelTracking"), M::stepperLabelTracking, QString()},
        {QStringLiteral("stepperDurationSize"), M::stepperDurationSize, pt},
        {QStringLiteral("stepperCheckSize"), M::stepperCheckSize, pt},
    };
    return metrics;
}

ProgressKnobProps progressKnobProps(const VornBlockKnobValues& values)
{
    ProgressKnobProps props;
    // The word decides which fields are set: stepper sets the steps, placard sets neither steps
    // nor value, and any other word, an unknown one included, takes the bar.
    const QString arm = values.pick(QStringLiteral("arm"));
    if (arm == u"stepper") {
        props.steps = progressSteps();
    } else if (arm != u"placard") {
        // With overMax on, the bar gets 140 of 100, a value past its maximum. The other arms
        // ignore the toggle.
        props.value = values.isOn(QStringLiteral("overMax")) ? QStringLiteral("140") : QStringLiteral("42");
        props.max = QStringLiteral("100");
    }
    // Outside the branches, so a source can be combined with any arm.
    if (values.isOn(QStringLiteral("source"))) props.source = deploySource;
    return props;
}

QString progressKnobCode(const VornBlockKnobValues& values)
{
    const ProgressKnobProps props = progressKnobProps(values);
    // Durations are left off the braces and stay unset, so the knobs' code never names them. The
    // view built in progressKnobs() leaves them off too.
    return progressCode({props.source, props.steps, props.value, props.max});
}

const VornBlockKnobs& progressKnobs()
{
    // The knob names must match the strings progressKnobProps looks up. The view and the code text
    // both go through that function, so they follow the same choices: stepper with source on gives
    // steps and a source in both.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("arm"), progressArmOptions(), QStringLiteral("bar")),
         VornBlockKnob::toggle(QStringLiteral("overMax"), false), VornBlockKnob::toggle(QStringLiteral("source"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ProgressKnobProps props = progressKnobProps(values);
            return new VornProgress({props.source, props.steps, props.value, props.max}, parent);
        },
        progressKnobCode,
    };
    return knobs;
}

const VornBlockEntry& progress()
{
    // Filled by position, so the order must follow VornBlockEntry's fields. Many neighbours are
    // plain strings, and swapping two of them would still compile. The ::progress text repeats the
    // source and progressSteps() by hand, with ✓ for done, ● for active and ○ for pending, so
    // change it along with them.
    static const VornBlockEntry entry{
        QStringLiteral("progress"),
        QStringLiteral("VornProgress"),
        QStringLiteral("ProgressBlockView"),
        QStringLiteral("VornProgressStyle"),
        QStringLiteral("Blocks/Progress"),
        VornBlockTier::chrome,
        QStringLiteral("How far along something is — a determinate bar when `value=` is authored, the named step list when steps "
                       "are, the chrome placard when neither."),
        QStringLiteral("loader"),
        progressExamples(),
        progressStates(),
        progressProps(),
        progressMetrics(),
        progressCode({deploySource, progressSteps()}),
        QStringLiteral("::progress[source=deploy.progress]\n- Parsing app ✓\n- Creating database ●\n- Registering routes ○\n::"),
        progressKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
