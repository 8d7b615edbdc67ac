/*
 * Supplies the catalog's data for the action block: examples, resolved states, tables of props and
 * metrics, and interactive knobs, all gathered into one entry by action(). An ActionSample
 * describes one drawing, and the printed call, the live view and the state readout are each
 * derived from it, so they can't disagree. The lists are function-local statics, built on the
 * first call and returned by reference, so callers may hold on to them. The knobs take their own
 * route through ActionKnobProps but print their code with the same actionCode().
 */
#include "VornDocKit/Blocks/Action/VornActionCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using Kind = VornFormField::Kind;

const QString actionTasks = QStringLiteral("/api/tasks");
const QString actionTask42 = QStringLiteral("/api/tasks/42");
const QString actionArchive = QStringLiteral("/api/tasks/42/archive");
const QString actionAddTask = QStringLiteral("Add task");
const QString actionDeleteTask = QStringLiteral("Delete task");

// An empty function, not one that does nothing, stands for the unwired state, because VornAction
// turns editable as soon as a callback is present. The wired one accepts the values and drops
// them, so a sample can be filled in and pressed with no effect.
VornForm::SubmitCallback actionIgnoring(bool wired)
{
    if (!wired) return {};
    return [](const VornForm::Values&) {};
}

// What one sample draws; the view and its printed call are both made from it.
struct ActionSample {
    // Samples are filled by position, so the order of these members matters and new ones belong at
    // the end. Trailing members may be left out: {"DELETE", target, label} has no fields, no
    // prompt and no callback.
    QString method;
    QString target;
    QString label;
    // A flag instead of a list, because the printed code refers to the fields by name: a sample
    // has either the whole of actionTaskFields() or nothing.
    bool hasFields = false;
    std::optional<QString> confirm;
    bool isWired = false;
};

// Method, target and label are printed even when blank, the other three only when the sample has
// them. The order is that of VornAction::Props. An unwired DELETE with a prompt and no fields thus
// prints four arguments: method, target, label, confirm.
QString actionCode(const ActionSample& sample)
{
    QList<CodeArgument> arguments{{QStringLiteral("method"), codeString(sample.method)},
                                  {QStringLiteral("target"), codeString(sample.target)},
                                  {QStringLiteral("label"), codeString(sample.label)}};
    // Printed as a reference to the shared list, which keeps the call short; the fields themselves
    // are not spelled out.
    if (sample.hasFields) arguments << CodeArgument{QStringLiteral("fields"), codeMember(QStringLiteral("actionTaskFields"))};
    if (sample.confirm) arguments << CodeArgument{QStringLiteral("confirm"), codeString(*sample.confirm)};
    if (sample.isWired) arguments << CodeArgument{QStringLiteral("onSubmit"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornAction"), arguments);
}

// Filled by position, so it must follow the member order of VornAction::Props. Method, target and
// label are all QString, and the compiler would not notice two of them swapped.
VornAction::Props actionPropsOf(const ActionSample& sample)
{
    return {sample.method,
            sample.target,
            sample.label,
            sample.hasFields ? actionTaskFields() : QList<VornFormField>{},
            sample.confirm,
            actionIgnoring(sample.isWired)};
}

VornBlockViewBuilder actionView(const ActionSample& sample)
{
    // The props are worked out once and held in the builder. Each call copies them into a new
    // widget owned by the given parent, so one sample can be drawn many times over.
    return [props = actionPropsOf(sample)](QWidget* parent) -> QWidget* { return new VornAction(props, parent); };
}

VornBlockState actionState(QString name, const ActionSample& sample)
{
    // Passes the same arguments as VornAction::style(), so the values listed are those the drawn
    // view resolves to. The field count is the size of actionTaskFields(), 3, or 0 without fields.
    const VornActionStyle style = VornActionStyle::resolve(sample.method, sample.target, sample.label, sample.confirm,
                                                           sample.hasFields ? static_cast<int>(actionTaskFields().size()) : 0,
                                                           sample.isWired);
    return {std::move(name), actionStateValues(style), actionView(sample)};
}

// Constants in one file are initialised from top to bottom, so this has to stay below the strings
// it copies. It serves as the first example, the first state and the entry's printed call.
const ActionSample actionCorpusSample{QStringLiteral("POST"), actionTasks, actionAddTask, true, std::nullopt, false};

} // namespace

// The knobs store only a flag; the callback is made from it on request, by the same rule as for
// the samples.
VornForm::SubmitCallback ActionKnobProps::onSubmit() const { return actionIgnoring(isWired); }

QString actionExampleTarget() { return actionTasks; }
QString actionConfirmPrompt() { return QStringLiteral("Delete this task? This cannot be undone."); }
QString actionKnobLabel() { return actionAddTask; }
// The same sentence stands as confirm= in the source text of action(), so a change here has to be
// repeated there.
QString actionKnobConfirm() { return QStringLiteral("Add this task to the board?"); }

const QStringList& actionVerbs()
{
    // The lambda is called on the spot, so the list is filled once and can still be const. It
    // follows the order of allVornDocHttpVerbs, and a verb added there turns up in the method knob
    // by itself.
    static const QStringList verbs = [] {
        QStringList pills;
        for (const VornDocHttpVerb verb : allVornDocHttpVerbs) pills << VornDocHttpVerbs::pill(verb);
        return pills;
    }();
    return verbs;
}

const QList<VornFormField>& actionTaskFields()
{
    // The labels, kinds and options match the item lines in the source text of action(). The two
    // are written separately and have to be changed together. Only the select has options; the
    // other two pass an empty list.
    static const QList<VornFormField> fields{
        {QStringLiteral("Title"), QStringLiteral("title"), Kind::text, true, QStringLiteral("Ship the lane"), {}, std::nullopt},
        {QStringLiteral("Priority"), QStringLiteral("priority"), Kind::select, false, std::nullopt,
         {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")}, std::nullopt},
        {QStringLiteral("Due"), QStringLiteral("due"), Kind::date, false, QStringLiteral("YYYY-MM-DD"), {}, std::nullopt},
    };
    return fields;
}

const QList<VornBlockExample>& actionExamples()
{
    // Code and view are made from the same sample, so an example can't print one call and draw
    // another.
    const auto example = [](QString title, const ActionSample& sample) -> VornBlockExample {
        return {std::move(title), actionExampleWidth, actionCode(sample), actionView(sample)};
    };
    // Between them the examples show fields, prompt and callback both present and absent.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("The corpus fixture (preview)"), actionCorpusSample),
        example(QStringLiteral("DELETE with a confirm — recorded, never asked"),
                {QStringLiteral("DELETE"), actionTask42, actionDeleteTask, false, actionConfirmPrompt(), false}),
        example(QStringLiteral("Wired — a host owns the mutation"), {QStringLiteral("POST"), actionTasks, actionAddTask, true, std::nullopt, true}),
        example(QStringLiteral("No fields — the strip is a lone button"),
                {QStringLiteral("PUT"), actionArchive, QStringLiteral("Archive"), false, std::nullopt, false}),
    };
    return examples;
}

// Reads the resolved style, not the raw sample, so the fallbacks become visible: a sample without
// a label lists "Submit" as its submitLabel. Each value is turned into text here, the field count
// included.
QList<VornBlockState::Value> actionStateValues(const VornActionStyle& style)
{
    return {{QStringLiteral("verb"), rawValue(style.verb)},
            {QStringLiteral("pill"), style.pill},
            {QStringLiteral("colorWord"), rawValue(style.colorWord)},
            {QStringLiteral("target"), style.target},
            {QStringLiteral("submitLabel"), style.submitLabel},
            {QStringLiteral("confirm"), textWord(style.confirm)},
            {QStringLiteral("showsConfirm"), flagWord(style.showsConfirm)},
            {QStringLiteral("fieldCount"), QString::number(style.fieldCount)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("isEditable"), flagWord(style.isEditable)}};
}

const QList<VornBlockState>& actionStates()
{
    // Several rows exist for one fallback each: a null method, a null label, a blank target, an
    // unknown verb. Rows with only three values leave fields, prompt and callback at their
    // defaults, so their fieldCount is 0 and isEditable depends on no callback being set.
    static const QList<VornBlockState> states{
        actionState(QStringLiteral("POST — the create verb is blue"), actionCorpusSample),
        actionState(QStringLiteral("DELETE — the destructive verb is red"), {QStringLiteral("DELETE"), actionTask42, actionDeleteTask}),
        actionState(QStringLiteral("PUT — a replace warns in orange"), {QStringLiteral("PUT"), actionTask42, QStringLiteral("Replace")}),
        actionState(QStringLiteral("no method — an action defaults to POST, not GET"), {QString(), actionTasks, actionAddTask}),
        actionState(QStringLiteral("confirm recorded — a sentence, never a dialog"),
                    {QStringLiteral("DELETE"), actionTask42, actionDeleteTask, false, actionConfirmPrompt(), false}),
        actionState(QStringLiteral("no label — the parser's Submit fallback, repeated"),
                    {QStringLiteral("POST"), actionTasks, QString(), true, std::nullopt, false}),
        actionState(QStringLiteral("no fields — a lone button, not an empty state"),
                    {QStringLiteral("PUT"), actionArchive, QStringLiteral("Archive")}),
        actionState(QStringLiteral("wired — the form goes editable"), {QStringLiteral("POST"), actionTasks, actionAddTask, true, std::nullopt, true}),
        actionState(QStringLiteral("a blocked target — validate_source_path hands over a blank"), {QStringLiteral("POST"), QString(), actionAddTask}),
        actionState(QStringLiteral("an unknown verb reads as POST"), {QStringLiteral("TELEPORT"), actionTasks, actionAddTask}),
    };
    return states;
}

// Written by hand in the order of VornAction::Props; a member added there does not appear here by
// itself. Each row names where the value comes from: an attribute of the block, its body for the
// fields, or the host's wiring for the callback.
const QList<VornBlockProp>& actionProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("method"), QStringLiteral("QString"), P::attribute(QStringLiteral("method")),
         QStringLiteral("the five verbs, case-insensitively; anything else is POST — parse_action's own fallback, because an "
                        "action mutates. The FFI carries it UPPERCASE")},
        {QStringLiteral("target"), QStringLiteral("QString"), P::attribute(QStringLiteral("target")),
         QStringLiteral("parse_action runs it through validate_source_path, so an external URL, a javascript: scheme or a .. "
                        "traversal arrives BLANK; the kit then draws the root")},
        {QStringLiteral("label"), QStringLiteral("QString"), P::attribute(QStringLiteral("label")),
         QStringLiteral("the submit button's words; blank draws Submit. A trailing item line with no parentheses becomes the "
                        "label when label= is absent — the parser resolves that before the binding, so the component only ever "
                        "sees the winner")},
        {QStringLiteral("fields"), QStringLiteral("QList<VornFormField>"), P::body(QStringLiteral("- Label (text) *")),
         QStringLiteral("the ::form item-line grammar, parsed by the same parse_form_field_spec; the adapter maps the native "
                        "fields across with FormBlockView::fields. ::action always parses group: none — fieldsets are a "
                        "::form feature")},
        {QStringLiteral("confirm"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("confirm")),
         QStringLiteral("the prompt a host would put up, drawn as a sentence and asked NEVER (the callback law); it does not "
                        "gate the submission")},
        {QStringLiteral("onSubmit"), QStringLiteral("std::function<void(const QMap<QString, QString>&)>"), P::wiring(),
         QStringLiteral("the adapter reads the host's vornDocFormSubmit and wraps the payload in a VornDocFormSubmission, "
                        "exactly as FormBlockView does; unset, the strip is the read-only preview")},
    };
    return props;
}

const QList<VornBlockMetric>& actionMetrics()
{
    namespace M = VornActionMetrics;
    // Made before the static list, whose rows all use it as their unit.
    const QString pt = QStringLiteral("pt");
    // Read from the constants that VornAction lays out with, so the table follows a change to
    // them. It shows the exact value, while the layout cuts off fractions.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("headPaddingHorizontal"), M::headPaddingHorizontal, pt},
        {QStringLiteral("headPaddingVertical"), M::headPaddingVertical, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("confirmSpacing"), M::confirmSpacing, pt},
        {QStringLiteral("confirmPaddingBottom"), M::confirmPaddingBottom, pt},
    };
    return metrics;
}

// Turns the knob settings into props for both the drawn view and the printed code. Target and
// label have no knob and stay fixed; fields and prompt keep their empty defaults unless switched
// on.
ActionKnobProps actionKnobProps(const VornBlockKnobValues& values)
{
    ActionKnobProps props;
    // The picked word goes to a verb and back to its pill text, with POST given as the fallback,
    // so what reaches the view is one of the known spellings.
    props.method = VornDocHttpVerbs::pill(VornDocHttpVerbs::from(values.pick(QStringLiteral("method")), VornDocHttpVerb::post));
    props.target = actionTasks;
    props.label = actionAddTask;
    if (values.isOn(QStringLiteral("fields"))) props.fields = actionTaskFields();
    if (values.isOn(QStringLiteral("confirm"))) props.confirm = actionKnobConfirm();
    props.isWired = values.isOn(QStringLiteral("wired"));
    return props;
}

QString actionKnobCode(const VornBlockKnobValues& values)
{
    const ActionKnobProps props = actionKnobProps(values);
    // Whether there are fields is read back from the list being non-empty. That works because the
    // knob can put in only actionTaskFields(), which has three entries and is the very name
    // actionCode() prints.
    return actionCode({props.method, props.target, props.label, !props.fields.isEmpty(), props.confirm, props.isWired});
}

const VornBlockKnobs& actionKnobs()
{
    // The names given here are the keys actionKnobProps() looks up, so a rename has to be made in
    // both places. The starting values, POST with fields and neither prompt nor callback, draw the
    // same form as actionCorpusSample.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("method"), actionVerbs(), QStringLiteral("POST")),
         VornBlockKnob::toggle(QStringLiteral("fields"), true), VornBlockKnob::toggle(QStringLiteral("confirm"), false),
         VornBlockKnob::toggle(QStringLiteral("wired"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ActionKnobProps props = actionKnobProps(values);
            // onSubmit() is called here, turning the wired flag into a callback or an empty
            // function before the props are handed over.
            return new VornAction({props.method, props.target, props.label, props.fields, props.confirm, props.onSubmit()}, parent);
        },
        actionKnobCode,
    };
    return knobs;
}

const VornBlockEntry& action()
{
    // Filled by position, and the first five values are all QString, so two of them swapped would
    // still compile. Building the entry calls the other list functions, so the first call to
    // action() also builds the examples, states, tables and knobs.
    static const VornBlockEntry entry{
        QStringLiteral("action"),
        QStringLiteral("VornAction"),
        QStringLiteral("ActionBlockView"),
        QStringLiteral("VornActionStyle"),
        QStringLiteral("Blocks/Action"),
        VornBlockTier::content,
        QStringLiteral("The CRUD form — a head band naming the mutation (a method pill coloured by its verb, the target "
                       "monospaced, the confirm prompt recorded and never asked) over fields drawn through VornForm; the kit "
                       "posts nothing."),
        QStringLiteral("bolt"),
        actionExamples(),
        actionStates(),
        actionProps(),
        actionMetrics(),
        actionCode(actionCorpusSample),
        QStringLiteral("::action[method=post target=\"/api/tasks\" label=\"Add task\" confirm=\"Add this task to the board?\"]\n"
                       "- Title (text) *\n"
                       "- Priority (select: Low | Medium | High)\n"
                       "- Due (date, YYYY-MM-DD)\n"
                       "::"),
        actionKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
