/*
 * Supplies the gallery page for the task list, with everything derived from short lists of sample
 * lines. One list yields both the printed call, through taskLineCode and tasksCode, and the
 * builder of the live view, through tasksView, so text and picture agree. States add a table of
 * values resolved the way VornTasks resolves them. tasks() gathers all of it into one entry on
 * first use, and the knob code can return to that entry for its text.
 */
#include "VornDocKit/Blocks/Tasks/VornTasksCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// One line's call: isDone only when done, the assignee only when signed.
QString taskLineCode(const VornTaskLine& line)
{
    // Arguments follow the order of the fields in VornTaskLine. An open, unsigned line prints its
    // text alone; a done and signed one prints isDone, text and assignee.
    QList<CodeArgument> arguments;
    if (line.isDone) arguments << CodeArgument{QStringLiteral("isDone"), codeFlag(true)};
    arguments << CodeArgument{QStringLiteral("text"), codeString(line.text)};
    // The test is for a value being present, so an assignee that is an empty string would still be
    // written.
    if (line.assignee) arguments << CodeArgument{QStringLiteral("assignee"), codeString(*line.assignee)};
    return codeCall(QStringLiteral("VornTaskLine"), arguments);
}

QString tasksCode(const QList<VornTaskLine>& lines)
{
    // Each line becomes a call of its own, and the calls are nested as a list in the single
    // "tasks" argument. With no lines that argument is still written, around an empty list.
    QStringList written;
    for (const VornTaskLine& line : lines) written << taskLineCode(line);
    return codeCall(QStringLiteral("VornTasks"), {{QStringLiteral("tasks"), codeList(written)}});
}

VornBlockViewBuilder tasksView(QList<VornTaskLine> lines)
{
    // The lines are captured by value because the builder is stored and run after this call has
    // ended. Each run makes a separate widget.
    return [lines](QWidget* parent) -> QWidget* { return new VornTasks({lines}, parent); };
}

VornBlockExample tasksExample(QString title, QList<VornTaskLine> lines)
{
    return {std::move(title), tasksExampleWidth, tasksCode(lines), tasksView(lines)};
}

VornBlockState tasksState(QString name, VornTaskLine line)
{
    // Resolved before the line is moved into the view below. VornTasks::setProps makes the same
    // two calls for each line, so the table shows the style the row is drawn with.
    const VornTasksStyle style = VornTasksStyle::resolve(line.isDone, VornTasksStyle::showsAssigneeOf(line.assignee));
    return {std::move(name), tasksStateValues(style), tasksView({std::move(line)})};
}

} // namespace

const QList<VornTaskLine>& corpusTasks()
{
    // The default knobs must produce exactly these two lines, as tasksKnobCode compares against
    // them. The Markdown sample in tasks() repeats them by hand, so an edit here has to be made in
    // tasksKnobProps and there as well.
    static const QList<VornTaskLine> lines{{true, QStringLiteral("Parse the source"), std::nullopt},
                                           {false, QStringLiteral("Render it natively"), std::nullopt}};
    return lines;
}

const QList<VornTaskLine>& signedTasks()
{
    // Two different assignees are used so that the chips are seen with different text.
    static const QList<VornTaskLine> lines{{true, QStringLiteral("Cut the ten folders"), tasksSampleAssignee},
                                           {false, QStringLiteral("Run the chain on the warm device"), tasksSampleAssignee},
                                           {false, QStringLiteral("Write the take notes"), tasksSecondAssignee}};
    return lines;
}

const QList<VornBlockExample>& tasksExamples()
{
    static const QList<VornBlockExample> examples{
        tasksExample(QStringLiteral("The corpus fixture"), corpusTasks()),
        tasksExample(QStringLiteral("Signed lines (a session's checklist)"), signedTasks()),
        tasksExample(QStringLiteral("A line that wraps"),
                     {{false,
                       QStringLiteral("Measure the width probe first, then fix it — an excluded page is a lie in the reference"),
                       std::nullopt}}),
    };
    return examples;
}

QList<VornBlockState::Value> tasksStateValues(const VornTasksStyle& style)
{
    // Every value is turned into text: the roles through rawValue, the flags through flagWord.
    return {{QStringLiteral("symbol"), style.symbol},
            {QStringLiteral("markRole"), rawValue(style.markRole)},
            {QStringLiteral("textRole"), rawValue(style.textRole)},
            {QStringLiteral("strikethrough"), flagWord(style.strikethrough)},
            {QStringLiteral("showsAssignee"), flagWord(style.showsAssignee)},
            {QStringLiteral("isSelected"), flagWord(style.isSelected)}};
}

const QList<VornBlockState>& tasksStates()
{
    // The four states are the full set of combinations of the two inputs to the style, done or not
    // and signed or not.
    static const QList<VornBlockState> states{
        tasksState(QStringLiteral("open"), {false, QStringLiteral("Render it natively"), std::nullopt}),
        tasksState(QStringLiteral("done"), {true, QStringLiteral("Parse the source"), std::nullopt}),
        tasksState(QStringLiteral("signed"), {false, QStringLiteral("Run the chain"), tasksSampleAssignee}),
        tasksState(QStringLiteral("done and signed"), {true, QStringLiteral("Cut the ten folders"), tasksSampleAssignee}),
    };
    return states;
}

const QList<VornBlockProp>& tasksProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("tasks"), QStringLiteral("QList<VornTaskLine>"),
         VornBlockProp::Provenance::body(QStringLiteral("- [x] text @assignee")),
         QStringLiteral("`[blocks.tasks]` has no attributes: every line is the body; the adapter maps the native items "
                        "onto the component's own type")},
    };
    return props;
}

const QList<VornBlockMetric>& tasksMetrics()
{
    namespace M = VornTasksMetrics;
    const QString pt = QStringLiteral("pt");
    // Built once from the constants the view uses, so the page follows a change to them; a new
    // constant needs a row. The fill's alpha is a fraction and so carries its own unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("markSpacing"), M::markSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipFillAlpha"), M::chipFillAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

TasksKnobProps tasksKnobProps(const VornBlockKnobValues& values)
{
    const bool done = values.isOn(QStringLiteral("done"));
    const std::optional<QString> assignee =
        values.isOn(QStringLiteral("assignee")) ? std::optional<QString>(tasksSampleAssignee) : std::nullopt;
    // The "done" toggle reaches the first line only, while "assignee" signs both. With done on and
    // assignee off the result equals corpusTasks().
    return {{{done, QStringLiteral("Parse the source"), assignee}, {false, QStringLiteral("Render it natively"), assignee}}};
}

QString tasksKnobCode(const VornBlockKnobValues& values)
{
    const TasksKnobProps props = tasksKnobProps(values);
    // Lines equal to the corpus return the usage text already held by the entry, which tasks()
    // made from those same lines; other lines are written out afresh. This must not run while
    // tasks() is still building its entry, because it would re-enter that static's initialization.
    return props.tasks == corpusTasks() ? tasks().codeUsage : tasksCode(props.tasks);
}

const VornBlockKnobs& tasksKnobs()
{
    // The toggles start as done on and assignee off, the setting that reproduces the corpus lines.
    // tasksKnobCode is only stored here and not called, which lets tasks() include these knobs
    // while its own entry is being built.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("done"), true), VornBlockKnob::toggle(QStringLiteral("assignee"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornTasks({tasksKnobProps(values).tasks}, parent);
        },
        tasksKnobCode,
    };
    return knobs;
}

const VornBlockEntry& tasks()
{
    static const VornBlockEntry entry{
        QStringLiteral("tasks"),
        QStringLiteral("VornTasks"),
        QStringLiteral("TasksBlockView"),
        QStringLiteral("VornTasksStyle"),
        QStringLiteral("Blocks/Tasks"),
        VornBlockTier::content,
        QStringLiteral("The task list — one read-only line per task: a box that fills when the task is done, the task's "
                       "words struck and dimmed once done, and the @assignee chip when the line was signed."),
        QStringLiteral("check-check"),
        tasksExamples(),
        tasksStates(),
        tasksProps(),
        tasksMetrics(),
        tasksCode(corpusTasks()),
        QStringLiteral("::tasks\n- [x] Parse the source\n- [ ] Render it natively\n::"),
        tasksKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
