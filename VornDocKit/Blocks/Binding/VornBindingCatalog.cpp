/*
 * Builds the binding card's gallery page around one sample route, one sample list and three event
 * samples. The entry gathers the examples, states, parameters, metrics and knobs, whose lists are
 * built on first use. An example carries printed code and a view builder side by side: the code
 * names the function that the view's events come from, and only matching arguments keep the two in
 * step. States add the resolved style's values as words next to the view. The knobs turn three
 * switches into both a card and its code.
 */
#include "VornDocKit/Blocks/Binding/VornBindingCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the examples, the states, the knobs and the entry's code, so a change here reaches
// printed calls and views together.
const QString bindingTasks = QStringLiteral("/api/tasks");
const QString bindingList = QStringLiteral("task-list");

VornBlockViewBuilder bindingView(VornBinding::Props props)
{
    // Holds a copy of the props, so it can run after the caller is gone and more than once, with a
    // new card each time.
    return [props](QWidget* parent) -> QWidget* { return new VornBinding(props, parent); };
}

// The call with the arguments given (an empty source, target or member left out).
QString bindingCode(const QString& source, const QString& target, const QString& member)
{
    QList<CodeArgument> arguments;
    if (!source.isEmpty()) arguments << CodeArgument{QStringLiteral("source"), codeString(source)};
    if (!target.isEmpty()) arguments << CodeArgument{QStringLiteral("target"), codeString(target)};
    if (!member.isEmpty()) arguments << CodeArgument{QStringLiteral("events"), codeMember(member)};
    return codeCall(QStringLiteral("VornBinding"), arguments);
}

VornBlockState bindingState(QString name, const VornBindingStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), bindingStateValues(style), std::move(view)};
}

VornBlockState bindingState(QString name, std::optional<QString> source, std::optional<QString> target, QList<VornBindingEvent> events)
{
    // Resolved from the optionals as given, before events is moved into the view. The view's props
    // hold plain strings, so a missing endpoint becomes an empty one there and the card resolves
    // it again on its own: the state's words match the card only while both are read alike.
    const VornBindingStyle style = VornBindingStyle::resolve(source, target, events);
    return bindingState(std::move(name), style,
                        bindingView({source.value_or(QString()), target.value_or(QString()), std::move(events)}));
}

VornBlockExample bindingExample(QString title, QString source, QString target, const QString& member, QList<VornBindingEvent> events)
{
    // source and target are copied into the view because the code reads them too; events is needed
    // only there and is moved. member has to name the function that events came from, since
    // nothing checks it.
    return {std::move(title), bindingExampleWidth, bindingCode(source, target, member), bindingView({source, target, std::move(events)})};
}

} // namespace

// The printed code refers to this function by a string, so a rename has to reach those strings as
// well.
const QList<VornBindingEvent>& bindingTaskEvents()
{
    static const QList<VornBindingEvent> events{{QStringLiteral("change"), QStringLiteral("refresh")},
                                                {QStringLiteral("submit"), QStringLiteral("post")}};
    return events;
}

const QList<VornBindingEvent>& bindingOneEvent()
{
    static const QList<VornBindingEvent> events{{QStringLiteral("select"), QStringLiteral("open")}};
    return events;
}

const QList<VornBindingEvent>& bindingRaggedEvents()
{
    // One pair lacks the action, one lacks the event and one is whole, so both blank cases stand
    // beside a row that has both sides.
    static const QList<VornBindingEvent> events{{QStringLiteral("change"), QStringLiteral("  ")},
                                                {QStringLiteral(" "), QStringLiteral("refresh")},
                                                {QStringLiteral("submit"), QStringLiteral("post")}};
    return events;
}

const QList<VornBlockExample>& bindingExamples()
{
    // The third example passes no member and no events, so its code has no events argument; the
    // fourth passes empty endpoints, so its code has events alone.
    static const QList<VornBlockExample> examples{
        bindingExample(QStringLiteral("A route wired to a list, two events"), bindingTasks, bindingList, QStringLiteral("bindingTaskEvents"),
                       bindingTaskEvents()),
        bindingExample(QStringLiteral("One event"), QStringLiteral("Task"), QStringLiteral("task-detail"), QStringLiteral("bindingOneEvent"),
                       bindingOneEvent()),
        bindingExample(QStringLiteral("No events — the head and a quiet sentence"), bindingTasks, bindingList, QString(), {}),
        bindingExample(QStringLiteral("Blank endpoints read as a dash"), QString(), QString(), QStringLiteral("bindingTaskEvents"),
                       bindingTaskEvents()),
    };
    return examples;
}

QList<VornBlockState::Value> bindingStateValues(const VornBindingStyle& style)
{
    QStringList rows;
    // The same form the card gives its rows' accessible names, such as change: refresh; changing
    // one means changing the other.
    for (const VornBindingRow& row : style.rows) rows << row.event + QStringLiteral(": ") + row.action;
    return {{QStringLiteral("source"), style.sourceLabel},
            {QStringLiteral("target"), style.targetLabel},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("events"), listWord(rows)}};
}

const QList<VornBlockState>& bindingStates()
{
    static const QList<VornBlockState> states{
        bindingState(QStringLiteral("two events — the wired card"), bindingTasks, bindingList, bindingTaskEvents()),
        bindingState(QStringLiteral("one event — the count reads singular"), QStringLiteral("Task"), QStringLiteral("task-detail"),
                     bindingOneEvent()),
        bindingState(QStringLiteral("no events — the head and \"No events\""), bindingTasks, bindingList, {}),
        bindingState(QStringLiteral("a blank source or target reads as —"), std::nullopt, std::nullopt, bindingTaskEvents()),
        bindingState(QStringLiteral("a line with a blank event or action is dropped"), bindingTasks, bindingList, bindingRaggedEvents()),
    };
    return states;
}

const QList<VornBlockProp>& bindingProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the route or model the data comes from, set monospaced. `parse_binding` defaults it to the EMPTY STRING, so "
                        "the dash a blank one reads as is the card's")},
        {QStringLiteral("target"), QStringLiteral("QString"), P::attribute(QStringLiteral("target")),
         QStringLiteral("the UI block the data lands in, set monospaced; blank reads as the dash")},
        {QStringLiteral("events"), QStringLiteral("QList<VornBindingEvent>"), P::body(QStringLiteral("event: action")),
         QStringLiteral("the events, in authored order — every one a body line; a line with a blank side is dropped (the parser's "
                        "rule). They cross as `NativeBindingEvent` (native schema v8) and the adapter maps each onto the view's own "
                        "`VornBindingEvent`. Shown as state — the kit wires nothing")},
    };
    return props;
}

const QList<VornBlockMetric>& bindingMetrics()
{
    namespace M = VornBindingMetrics;
    const QString pt = QStringLiteral("pt");
    // Read from VornBindingMetrics, which the card lays itself out with, so the numbers follow the
    // card; a metric added there needs a row here to be listed.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},       {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("arrowSize"), M::arrowSize, pt},   {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowLabelSpacing"), M::rowLabelSpacing, pt}, {QStringLiteral("keyWidth"), M::keyWidth, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

BindingKnobProps bindingKnobProps(const VornBlockKnobValues& values)
{
    // Filled by position, so the order here must stay that of the fields: source, target, events.
    return {values.isOn(QStringLiteral("source")), values.isOn(QStringLiteral("target")), values.isOn(QStringLiteral("events"))};
}

QString bindingKnobCode(const VornBlockKnobValues& values)
{
    const BindingKnobProps props = bindingKnobProps(values);
    // A switch turned off becomes an empty string, which bindingCode() leaves out: with only the
    // target on, the call has the target as its sole argument.
    return bindingCode(props.hasSource ? bindingTasks : QString(), props.hasTarget ? bindingList : QString(),
                       props.hasEvents ? QStringLiteral("bindingTaskEvents") : QString());
}

const VornBlockKnobs& bindingKnobs()
{
    // The three names are read back as strings in bindingKnobProps() and must match it exactly.
    // They start switched on, which prints the same call as the entry's own code.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("target"), true),
         VornBlockKnob::toggle(QStringLiteral("events"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const BindingKnobProps props = bindingKnobProps(values);
            // Uses the same switches and samples as bindingKnobCode(), so the card and its printed
            // code agree; a change to one belongs in both.
            return new VornBinding({props.hasSource ? bindingTasks : QString(), props.hasTarget ? bindingList : QString(),
                                    props.hasEvents ? bindingTaskEvents() : QList<VornBindingEvent>()},
                                   parent);
        },
        bindingKnobCode,
    };
    return knobs;
}

const VornBlockEntry& binding()
{
    // The sample markup repeats the endpoints and events by hand: a change to bindingTasks,
    // bindingList or bindingTaskEvents() has to be made in it too.
    static const VornBlockEntry entry{
        QStringLiteral("binding"),
        QStringLiteral("VornBinding"),
        QStringLiteral("BindingBlockView"),
        QStringLiteral("VornBindingStyle"),
        QStringLiteral("Blocks/Binding"),
        VornBlockTier::chrome,
        QStringLiteral("The binding card — a source wired to a target, over one row per event and the action it names; declared, "
                       "not run, so every row is state and nothing is a control."),
        QStringLiteral("link"),
        bindingExamples(),
        bindingStates(),
        bindingProps(),
        bindingMetrics(),
        bindingCode(bindingTasks, bindingList, QStringLiteral("bindingTaskEvents")),
        QStringLiteral("::binding[source=/api/tasks target=task-list]\nchange: refresh\nsubmit: post\n::"),
        bindingKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
