/*
 * Describes the segmented control to the block catalog: example calls, named states, a table of
 * props, metrics and live knobs, gathered into one entry. A sample call is held as one set of
 * arguments, from which the widget, the resolved style and the shown source text are all derived,
 * so they agree with each other. The knobs take a similar path, with the chosen values first
 * turned into props and these then feeding both the live widget and its code. The lists are
 * function-local statics, built at the first call and handed out by reference afterwards.
 */
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Words.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// One call of the view over the sample segments (or none), with the arguments in the parameters' order.
struct SegmentedCall {
    // The fields are filled by position in the lists below, so reordering them changes what those
    // calls mean; fields left out keep the defaults given here.
    std::optional<QString> active;
    VornSegmentedControlSize size = VornSegmentedControlSize::compact;
    std::optional<QString> actionRaw;
    bool isWired = false;
    bool empty = false;

    std::vector<VornSegment> segments() const { return empty ? std::vector<VornSegment>{} : corpusSegments(); }
    VornSegmentedControl::Props props() const
    {
        std::function<void(const QString&)> onSelect;
        // A callback that does nothing is still a non-empty function, and that is what makes the
        // widget count as wired. Left empty, the widget's own style would disagree with `style()`
        // here.
        if (isWired) onSelect = [](const QString&) {};
        // Filled by position, so this has to follow the field order of `Props`.
        return {segments(), active, size, actionRaw, std::move(onSelect)};
    }
    VornSegmentedControlStyle style() const
    {
        return VornSegmentedControlStyle::resolve(segments(), active, size, actionRaw, isWired);
    }
    QString code() const
    {
        // The active argument is written even when absent, as an empty string. For the sample
        // segments this resolves the same way, since neither has an empty id. The arguments after
        // it appear only when they differ from the defaults: `{list}` writes two, while the wired
        // example with an action writes four.
        QList<CodeArgument> arguments{{QStringLiteral("segments"), codeMember(QStringLiteral("corpusSegments"))},
                                      {QStringLiteral("active"), codeString(active.value_or(QString()))}};
        if (size == VornSegmentedControlSize::regular)
            arguments << CodeArgument{QStringLiteral("size"), codeCase(QStringLiteral("VornSegmentedControlSize"), QStringLiteral("regular"))};
        if (actionRaw) arguments << CodeArgument{QStringLiteral("actionRaw"), codeString(*actionRaw)};
        if (isWired) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
        return codeCall(QStringLiteral("VornSegmentedControl"), arguments);
    }
    VornBlockViewBuilder view() const
    {
        // Keeps its own copy of the props, so the builder can run after this call object is gone,
        // and more than once; each run makes a new widget under the given parent.
        return [props = props()](QWidget* parent) -> QWidget* { return new VornSegmentedControl(props, parent); };
    }
};

// Has to equal the id of the first sample segment; it is also the starting value of the "active"
// knob.
const QString list = QStringLiteral("list");
constexpr auto compact = VornSegmentedControlSize::compact;
constexpr auto regular = VornSegmentedControlSize::regular;

VornBlockExample segmentedExample(QString title, const SegmentedCall& call)
{
    return {std::move(title), segmentedControlExampleWidth, call.code(), call.view()};
}

// The listed values come from resolving the call's arguments, not from asking a widget, so no
// widget has to be built to fill the table.
VornBlockState segmentedState(QString name, const SegmentedCall& call)
{
    return {std::move(name), segmentedControlStateValues(call.style()), call.view()};
}

} // namespace

// The empty function matters: the control tests whether a callback is present, so returning the
// do-nothing one here would show the control as wired while the knob is off.
std::function<void(const QString&)> SegmentedControlKnobProps::onSelect() const
{
    if (!isWired) return {};
    return [](const QString&) {};
}

// The id "calendar" is left out on purpose of the samples below: a state and a knob choice use it
// as a name that matches nothing, and adding it here would stop them from showing the fallback.
const std::vector<VornSegment>& corpusSegments()
{
    static const std::vector<VornSegment> segments{{QStringLiteral("list"), QStringLiteral("List"), std::nullopt, std::nullopt},
                                                   {QStringLiteral("board"), QStringLiteral("Board"), std::nullopt, std::nullopt}};
    return segments;
}

// Built from the enum's own list through `rawValue`, so the words offered by the size knob are the
// ones the code prints, in the same order.
const QStringList& segmentedControlSizes()
{
    static const QStringList sizes = [] {
        QStringList raw;
        for (const auto size : allVornSegmentedControlSizes) raw << rawValue(size);
        return raw;
    }();
    return sizes;
}

const QList<VornBlockExample>& segmentedControlExamples()
{
    static const QList<VornBlockExample> examples{
        segmentedExample(QStringLiteral("active=list (the corpus)"), {list}),
        segmentedExample(QStringLiteral("size=regular — a document's filter row"), {QStringLiteral("board"), regular}),
        segmentedExample(QStringLiteral("The action recorded, no host — the switch is local"), {list, compact, segmentedControlKnobAction}),
        segmentedExample(QStringLiteral("Wired — a host owns the filter"), {list, compact, segmentedControlKnobAction, true}),
    };
    return examples;
}

// Works on any resolved style, including one without segments: that gives a count of 0, a dash for
// the index and the fallback flag set, yet a compact height of "20.0", because the height depends
// on the size alone.
QList<VornBlockState::Value> segmentedControlStateValues(const VornSegmentedControlStyle& style)
{
    return {{QStringLiteral("segments"), QString::number(style.segments.size())},
            {QStringLiteral("activeID"), textWord(style.activeID)},
            {QStringLiteral("activeIndex"), style.activeIndex ? QString::number(*style.activeIndex) : QStringLiteral("—")},
            {QStringLiteral("activeIsFallback"), flagWord(style.activeIsFallback)},
            {QStringLiteral("size"), rawValue(style.size)},
            {QStringLiteral("minHeight"), QString::number(style.minHeight, 'f', 1)},
            {QStringLiteral("action"), textWord(style.actionRaw)},
            {QStringLiteral("isWired"), flagWord(style.isWired)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& segmentedControlStates()
{
    // The "calendar" state and the one with no active text resolve to the same values: id "list",
    // index 0, fallback set. They differ only in how they get there. The last state spells out all
    // five fields because the empty flag is the final one.
    static const QList<VornBlockState> states{
        segmentedState(QStringLiteral("active=list — the authored pill lights"), {list}),
        segmentedState(QStringLiteral("active=board"), {QStringLiteral("board")}),
        segmentedState(QStringLiteral("active names a segment that is not here — the FIRST lights"), {QStringLiteral("calendar")}),
        segmentedState(QStringLiteral("no active — the first lights"), {}),
        segmentedState(QStringLiteral("size=regular — the strip's floor moves"), {list, regular}),
        segmentedState(QStringLiteral("the action recorded, no host — a state row, never a dispatch"),
                       {list, compact, segmentedControlKnobAction}),
        segmentedState(QStringLiteral("wired — a host owns the filter"), {list, compact, segmentedControlKnobAction, true}),
        segmentedState(QStringLiteral("empty — the block draws nothing"), {std::nullopt, compact, std::nullopt, false, true}),
    };
    return states;
}

const QList<VornBlockProp>& segmentedControlProps()
{
    using P = VornBlockProp::Provenance;
    // The rows follow the field order of `VornSegmentedControl::Props`. Names and types are plain
    // strings that the compiler does not check against it, so a renamed or added field has to be
    // changed here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("segments"), QStringLiteral("std::vector<VornSegment>"), P::body(QStringLiteral("- id \"Label\"")),
         QStringLiteral("one per item line; the FIRST word is the id active= names and a selection hands back, the rest is the "
                        "label — parse_segmented_control's own grammar, and the block's only body content")},
        {QStringLiteral("active"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("active")),
         QStringLiteral("the pill that lights, by id. A name no segment has — or no active= at all — lights the FIRST one: a "
                        "single-select filter is never in no state, which is the opposite of ::tab-bar's rule")},
        {QStringLiteral("size"), QStringLiteral("VornSegmentedControlSize"), P::attribute(QStringLiteral("size")),
         QStringLiteral("compact (.controlSize(.small), the toolbar's strip and the parser's default) or regular; it had reached "
                        "no drawing before session 8 — the carrier drew every strip small")},
        {QStringLiteral("actionRaw"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("action")),
         QStringLiteral("the authored verb, verbatim — a state row a reader can see. A raw action never reaches a dispatch from "
                        "the component (the callback law); the adapter posts the VornDocControlSelection")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const QString&)>"), P::wiring(),
         QStringLiteral("the wiring seam: the host that owns the filter hears the chosen segment's id. A document passes none "
                        "and the strip still switches, locally — the carrier's own behaviour")},
    };
    return props;
}

const QList<VornBlockMetric>& segmentedControlMetrics()
{
    // The numbers are the constants the control is laid out with, so a changed floor shows up here
    // without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("compactMinHeight"), VornSegmentedControlMetrics::compactMinHeight, QStringLiteral("pt")},
        {QStringLiteral("regularMinHeight"), VornSegmentedControlMetrics::regularMinHeight, QStringLiteral("pt")},
    };
    return metrics;
}

// The one place where knob values become props. The names asked for here have to match those
// declared in `segmentedControlKnobs`, as they are tied together by text alone.
SegmentedControlKnobProps segmentedControlKnobProps(const VornBlockKnobValues& values)
{
    SegmentedControlKnobProps props;
    props.active = values.pick(QStringLiteral("active"));
    // Read in the same lenient way as `VornSegmentedControlSizes::from`: trimmed and lower-cased,
    // with every word but "regular" taken as compact.
    props.size = trimSpacesTabsAndNewlines(values.pick(QStringLiteral("size"))).toString().toLower() == u"regular" ? regular : compact;
    // With the toggle off the action stays absent instead of becoming empty text, so the printed
    // code leaves the argument out.
    if (values.isOn(QStringLiteral("action"))) props.actionRaw = segmentedControlKnobAction;
    // The knob is called "selectable" but controls whether a host callback is attached; without
    // one, a click still switches the segment.
    props.isWired = values.isOn(QStringLiteral("selectable"));
    return props;
}

// Goes through the same conversion as the live widget, so the printed call describes the control
// on screen.
QString segmentedControlKnobCode(const VornBlockKnobValues& values)
{
    const SegmentedControlKnobProps props = segmentedControlKnobProps(values);
    return SegmentedCall{props.active, props.size, props.actionRaw, props.isWired}.code();
}

const VornBlockKnobs& segmentedControlKnobs()
{
    // The starting values (list, compact, both toggles off) give the same call as the first
    // example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("active"), {list, QStringLiteral("board"), QStringLiteral("calendar")}, list),
         VornBlockKnob::pick(QStringLiteral("size"), segmentedControlSizes(), QStringLiteral("compact")),
         VornBlockKnob::toggle(QStringLiteral("action"), false), VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Converted anew for each widget, so nothing carries over from the one built for
            // earlier knob values.
            const SegmentedControlKnobProps props = segmentedControlKnobProps(values);
            return new VornSegmentedControl({corpusSegments(), props.active, props.size, props.actionRaw, props.onSelect()},
                                            parent);
        },
        segmentedControlKnobCode,
    };
    return knobs;
}

const VornBlockEntry& segmentedControl()
{
    // The first call also builds the lists it draws on. None of them may call back into this
    // function, since entering a static's initialiser again while it runs is undefined. The item
    // lines in the markup sample repeat the ids and labels of `corpusSegments` by hand, so a
    // change there has to be made here too.
    static const VornBlockEntry entry{
        QStringLiteral("segmented-control"),
        QStringLiteral("VornSegmentedControl"),
        QStringLiteral("SegmentedControlBlockView"),
        QStringLiteral("VornSegmentedControlStyle"),
        QStringLiteral("Blocks/SegmentedControl"),
        VornBlockTier::chrome,
        QStringLiteral("The compact pill row the spec calls a filter idiom — one segment lit, resolved by id with the first as "
                       "the fallback; the authored action is recorded and the host follows it."),
        QStringLiteral("filter"),
        segmentedControlExamples(),
        segmentedControlStates(),
        segmentedControlProps(),
        segmentedControlMetrics(),
        SegmentedCall{list}.code(),
        QStringLiteral("::segmented-control[active=list size=compact action=setTasksView]\n- list \"List\"\n- board \"Board\"\n::"),
        segmentedControlKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
