/*
 * Builds the steps block's gallery page from two sample lists and one extra step. Examples, states
 * and knobs each pair a builder that makes a live VornSteps with text describing it: host code or
 * a list of style values. The knobs pass through stepsKnobProps for both the view and the code, so
 * the two show the same steps. Each list, and the entry that gathers them, is a function-local
 * static built on first call and returned by reference afterwards.
 */
#include "VornDocKit/Blocks/Steps/VornStepsCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

VornBlockViewBuilder stepsView(QList<VornStep> steps)
{
    // The builder holds its own copy of the list and makes a new view on each call, owned by the
    // parent it is given.
    return [steps](QWidget* parent) -> QWidget* { return new VornSteps({steps}, parent); };
}

QString stepsCode(const QString& argument) { return codeCall(QStringLiteral("VornSteps"), {{QStringLiteral("steps"), argument}}); }

VornBlockState stepsState(QString name, const VornStepsStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), stepsStateValues(style), std::move(view)};
}

VornBlockState stepsRowState(QString name, const VornStep& step, VornStepsStyle style)
{
    // One style goes both into the listed values and into the pinned view, so the page cannot
    // describe a row other than the one it draws.
    return stepsState(std::move(name), style, [step, style](QWidget* parent) -> QWidget* { return new VornSteps(step, style, parent); });
}

const VornStep gateStep{QStringLiteral("Run the gate"), QStringLiteral("8m"),
                        QStringLiteral("`scripts/gate.sh --device` on the warm device.")};

// The count pick as a whole decimal number (a sign allowed); 3 for anything else.
int stepsKnobCount(const VornBlockKnobValues& values)
{
    const QString pick = values.pick(QStringLiteral("count"));
    // One leading sign is set aside for the digit check, so "+4" gives 4 and "-2" gives -2, which
    // stepsKnobProps later raises to 0. A sign alone leaves no digits and gives 3.
    const QStringView digits = pick.startsWith(u'+') || pick.startsWith(u'-') ? QStringView(pick).mid(1) : QStringView(pick);
    if (digits.isEmpty()) return 3;
    // Stricter than toInt, which would accept surrounding spaces: " 4" gives 3 here.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return 3;
    bool ok = false;
    const int count = pick.toInt(&ok);
    // Digits alone can still overflow an int: "99999999999" passes the check above, fails in toInt
    // and gives 3.
    return ok ? count : 3;
}

} // namespace

// stepsStates reads the first three steps by index, so the list must not get shorter than that.
// The entry's document source repeats these titles and texts and has to change with them.
const QList<VornStep>& corpusSteps()
{
    static const QList<VornStep> steps{
        {QStringLiteral("Write the doc"), std::nullopt, QStringLiteral("One source for every target.")},
        {QStringLiteral("Render the web"), std::nullopt, QStringLiteral("The renderer resolves the style pack once.")},
        {QStringLiteral("Ship the app"), std::nullopt, QStringLiteral("The same blocks draw natively.")},
    };
    return steps;
}

// The first step needs a time, since the "with a time" state draws it. The last has none, so the
// example also shows a row without one among timed rows.
const QList<VornStep>& walkSteps()
{
    static const QList<VornStep> steps{
        {QStringLiteral("Pick"), QStringLiteral("1m"), QStringLiteral("Already done on the Add page; the walk opens on the next step.")},
        {QStringLiteral("How it plays"), QStringLiteral("2m"), QStringLiteral("What you need, and anything worth knowing.")},
        {QStringLiteral("Sign in on the TV"), QStringLiteral("4m"), QStringLiteral("Opens the service's own sign-in page.")},
        {QStringLiteral("Ready"), std::nullopt, QStringLiteral("The tile joins the home row and is the highlighted one.")},
    };
    return steps;
}

QString stepsStepCode(const VornStep& step)
{
    QList<CodeArgument> arguments{{QStringLiteral("title"), codeString(step.title)}};
    // An empty time is left out by the same test as showsTime, so the code names a time exactly
    // when the view would show one.
    if (step.time && !step.time->isEmpty()) arguments << CodeArgument{QStringLiteral("time"), codeString(*step.time)};
    arguments << CodeArgument{QStringLiteral("text"), codeString(step.text)};
    return codeCall(QStringLiteral("VornStep"), arguments);
}

const QList<VornBlockExample>& stepsExamples()
{
    // The code texts name the sample lists as plain strings, so renaming corpusSteps or walkSteps
    // means changing those strings as well.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Three steps (the corpus)"), stepsExampleWidth, stepsCode(codeMember(QStringLiteral("corpusSteps"))),
         stepsView(corpusSteps())},
        {QStringLiteral("With times (a design doc's walk)"), stepsExampleWidth, stepsCode(codeMember(QStringLiteral("walkSteps"))),
         stepsView(walkSteps())},
        {QStringLiteral("One step (no connector)"), stepsExampleWidth, stepsCode(codeList({stepsStepCode(gateStep)})), stepsView({gateStep})},
    };
    return examples;
}

QList<VornBlockState::Value> stepsStateValues(const VornStepsStyle& style)
{
    return {{QStringLiteral("number"), QString::number(style.number)},
            {QStringLiteral("showsConnector"), flagWord(style.showsConnector)},
            {QStringLiteral("showsTime"), flagWord(style.showsTime)},
            {QStringLiteral("bottomPadding"), numberWord(style.bottomPadding)}};
}

const QList<VornBlockState>& stepsStates()
{
    const double padding = VornStepsMetrics::stepBottomPadding;
    static const QList<VornBlockState> states{
        stepsRowState(QStringLiteral("first of three"), corpusSteps()[0], {1, true, false, padding}),
        stepsRowState(QStringLiteral("middle"), corpusSteps()[1], {2, true, false, padding}),
        stepsRowState(QStringLiteral("last (no connector)"), corpusSteps()[2], {3, false, false, 0}),
        stepsRowState(QStringLiteral("with a time"), walkSteps()[0], {1, true, true, padding}),
        stepsRowState(QStringLiteral("only step"), corpusSteps()[0], {1, false, false, 0}),
    };
    return states;
}

const QList<VornBlockProp>& stepsProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("steps"), QStringLiteral("QList<VornStep>"), VornBlockProp::Provenance::body(QStringLiteral("the numbered lines")),
         QStringLiteral("each `title` · `time` · `body`; the block has no attributes in the spec. The adapter maps the native items onto the "
                        "component's own type")},
    };
    return props;
}

const QList<VornBlockMetric>& stepsMetrics()
{
    namespace M = VornStepsMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("badgeSize"), M::badgeSize, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("titleTimeSpacing"), M::titleTimeSpacing, pt},
        {QStringLiteral("connectorWidth"), M::connectorWidth, pt},
        {QStringLiteral("connectorAlpha"), M::connectorAlpha, QStringLiteral("alpha")},
        {QStringLiteral("stepBottomPadding"), M::stepBottomPadding, pt},
    };
    return metrics;
}

StepsKnobProps stepsKnobProps(const VornBlockKnobValues& values)
{
    const QList<VornStep>& source = values.isOn(QStringLiteral("times")) ? walkSteps() : corpusSteps();
    // A negative count becomes 0 and gives an empty list.
    const int count = std::max(0, stepsKnobCount(values));
    // mid stops at the end of the source, so a larger count yields the whole list and the loop
    // adds the rest.
    QList<VornStep> steps = source.mid(0, count);
    while (steps.size() < count) {
        // Copies the source's last step, not the last one added, so suffixes do not pile up: a
        // count of 5 without times ends in "Ship the app 4" and "Ship the app 5". The copy also
        // leaves the shared sample list unchanged.
        VornStep grown = source.last();
        grown.title += u' ' + QString::number(steps.size() + 1);
        steps << grown;
    }
    return {steps};
}

QString stepsKnobCode(const VornBlockKnobValues& values)
{
    const bool times = values.isOn(QStringLiteral("times"));
    const QList<VornStep>& source = times ? walkSteps() : corpusSteps();
    const QString name = codeMember(times ? QStringLiteral("walkSteps") : QStringLiteral("corpusSteps"));
    // Takes the steps the view is built from, then picks the shortest way to write them. Without
    // times, a count of 3 is the whole list and gives just its name. With times, 3 of the 4 steps
    // give the name with .first(3).
    const QList<VornStep> steps = stepsKnobProps(values).steps;
    if (steps == source) return stepsCode(name);
    if (steps.size() < source.size() && steps == source.mid(0, steps.size()))
        return stepsCode(name + QStringLiteral(".first(") + QString::number(steps.size()) + u')');
    // Reached when the list was grown past its source, as with a count of 4 without times: no
    // sample list holds the added step, so every step is written out.
    QStringList written;
    for (const VornStep& step : steps) written << stepsStepCode(step);
    return stepsCode(codeList(written));
}

const VornBlockKnobs& stepsKnobs()
{
    // The defaults, times off and a count of 3, give exactly corpusSteps, the same call the entry
    // shows as its code.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("times"), false),
         VornBlockKnob::pick(QStringLiteral("count"), {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}, QStringLiteral("3"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornSteps({stepsKnobProps(values).steps}, parent); },
        stepsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& steps()
{
    // The fields are filled by position, so their order has to match VornBlockEntry. Building the
    // entry calls the list functions above, which creates their statics too.
    static const VornBlockEntry entry{
        QStringLiteral("steps"),
        QStringLiteral("VornSteps"),
        QStringLiteral("StepsBlockView"),
        QStringLiteral("VornStepsStyle"),
        QStringLiteral("Blocks/Steps"),
        VornBlockTier::site,
        QStringLiteral("The numbered steps — a vertical timeline of numbered badges joined by a connector, each with a title, an "
                       "optional time and an inline-markdown body; the body the ::steps VornDoc block renders through."),
        QStringLiteral("list"),
        stepsExamples(),
        stepsStates(),
        stepsProps(),
        stepsMetrics(),
        stepsCode(codeMember(QStringLiteral("corpusSteps"))),
        // A step opens at a heading: each of the three is a "## " line with its text under it.
        QStringLiteral("::steps\n## Write the doc\nOne source for every target.\n## Render the web\nThe renderer resolves the style "
                       "pack once.\n## Ship the app\nThe same blocks draw natively.\n::"),
        stepsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
