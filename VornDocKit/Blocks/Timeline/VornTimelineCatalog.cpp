/*
 * Builds the timeline's gallery page as data: sample entries, the widgets and code snippets shown
 * for them, and the tables of states, props, metrics and knobs. The fixed lists sit in
 * function-local statics, so they are built on the first call and handed out by reference
 * afterwards. A sample list reaches the page twice, as the entries a widget draws and as the
 * accessor's name written in the snippet. State values are read from a resolved VornTimelineStyle,
 * and timeline() gathers all the parts into one entry.
 */
#include "VornDocKit/Blocks/Timeline/VornTimelineCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the examples, states, knobs and entry, so their titles agree. It is initialised at
// namespace scope, so the functions that read it must first run after this file's static
// initialisation.
const QString milestones = QStringLiteral("Milestones");

// The builder holds its own copy of the props, so it can run long after the caller's are gone, and
// more than once. Each run makes a new widget owned by the given parent.
VornBlockViewBuilder timelineView(VornTimeline::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornTimeline(props, parent); };
}

// The call for a title and the entry list named `member` (either may be absent).
QString timelineCode(const std::optional<QString>& title, const QString& member)
{
    // Title goes before entries. With neither, the list stays empty and the call has no arguments;
    // a title that is present but blank would still be written, because only its presence is
    // tested.
    QList<CodeArgument> arguments;
    if (title) arguments << CodeArgument{QStringLiteral("title"), codeString(*title)};
    if (!member.isEmpty()) arguments << CodeArgument{QStringLiteral("entries"), codeMember(member)};
    return codeCall(QStringLiteral("VornTimeline"), arguments);
}

VornBlockState timelineState(QString name, const VornTimelineStyle& style, VornBlockViewBuilder view)
{
    // The values are worked out here, once, from the style; only the widget is left for later.
    return {std::move(name), timelineStateValues(style), std::move(view)};
}

// Resolves the same props that the view captures, so the listed values describe the widget drawn
// beside them.
VornBlockState timelineState(QString name, VornTimeline::Props props)
{
    return timelineState(std::move(name), VornTimelineStyle::resolve(props.title, props.entries), timelineView(props));
}

// `member` must name the accessor that returned `entries`: one goes into the snippet, the other
// into the widget, and nothing checks that they match.
VornBlockExample timelineExample(QString title, std::optional<QString> heading, const QString& member, QList<VornTimelineEntry> entries)
{
    return {std::move(title), timelineExampleWidth, timelineCode(heading, member), timelineView({heading, std::move(entries)})};
}

} // namespace

const QList<VornTimelineEntry>& timelineMilestoneEntries()
{
    // Both entries share a group, so only the first row gets a head. "2026-01" followed by "18:30"
    // shows that a when is plain text and is not ordered.
    static const QList<VornTimelineEntry> entries{
        {QStringLiteral("2026-01"), QStringLiteral("TaskVorn beta launch"), QStringLiteral("Q1 2026")},
        {QStringLiteral("18:30"), QStringLiteral("Deploy Build #38"), QStringLiteral("Q1 2026")},
    };
    return entries;
}

const QList<VornTimelineEntry>& timelineQuarterEntries()
{
    // Five rows in three groups: heads fall on the first, third and fifth rows, giving a group
    // count of 3 and "5 entries".
    static const QList<VornTimelineEntry> entries{
        {QStringLiteral("2026-01"), QStringLiteral("Beta opens"), QStringLiteral("Q1 2026")},
        {QStringLiteral("2026-03"), QStringLiteral("Pricing page"), QStringLiteral("Q1 2026")},
        {QStringLiteral("2026-04"), QStringLiteral("General availability"), QStringLiteral("Q2 2026")},
        {QStringLiteral("2026-06"), QStringLiteral("Mobile apps"), QStringLiteral("Q2 2026")},
        {QStringLiteral("2026-07"), QStringLiteral("Vorn Space 2"), QStringLiteral("Q3 2026")},
    };
    return entries;
}

const QList<VornTimelineEntry>& timelineBareEntries()
{
    // A missing when and one of two spaces resolve alike, to none, so the second row is spoken as
    // "2 of 3: Review with the team".
    static const QList<VornTimelineEntry> entries{
        {std::nullopt, QStringLiteral("Draft the plan"), std::nullopt},
        {QStringLiteral("  "), QStringLiteral("Review with the team"), std::nullopt},
        {std::nullopt, QStringLiteral("Ship"), std::nullopt},
    };
    return entries;
}

const QList<VornTimelineEntry>& timelineRaggedEntries()
{
    // The blank label drops the 09:00 entry. " Morning " is trimmed and opens the first head at
    // Stand-up, Lunch has no group, and Review opens "Afternoon": three rows and two heads.
    static const QList<VornTimelineEntry> entries{
        {QStringLiteral("09:00"), QStringLiteral("  "), QStringLiteral("Morning")},
        {QStringLiteral("09:30"), QStringLiteral("Stand-up"), QStringLiteral(" Morning ")},
        {QStringLiteral("12:00"), QStringLiteral("Lunch"), QStringLiteral("  ")},
        {QStringLiteral("13:00"), QStringLiteral("Review"), QStringLiteral("Afternoon")},
    };
    return entries;
}

const QList<VornBlockExample>& timelineExamples()
{
    // The last example pairs an empty member name with an empty list, so its snippet has no
    // entries argument, just as its widget has no entries.
    static const QList<VornBlockExample> examples{
        timelineExample(QStringLiteral("A titled, grouped rail"), milestones, QStringLiteral("timelineMilestoneEntries"), timelineMilestoneEntries()),
        timelineExample(QStringLiteral("Three groups — a head where the group changes"), QStringLiteral("Roadmap"),
                        QStringLiteral("timelineQuarterEntries"), timelineQuarterEntries()),
        timelineExample(QStringLiteral("Bare labels — the when column stays"), std::nullopt, QStringLiteral("timelineBareEntries"),
                        timelineBareEntries()),
        timelineExample(QStringLiteral("Nothing authored — the placard"), std::nullopt, QString(), {}),
    };
    return examples;
}

QString timelineHeads(const VornTimelineStyle& style)
{
    // Heads are collected, not distinct groups, so a group that returns after another is listed
    // twice. The quarter entries give "Q1 2026 · Q2 2026 · Q3 2026".
    QStringList heads;
    for (const VornTimelineRow& row : style.rows)
        if (row.groupHead) heads << *row.groupHead;
    return heads.isEmpty() ? QStringLiteral("—") : heads.join(QStringLiteral(" · "));
}

QList<VornBlockState::Value> timelineStateValues(const VornTimelineStyle& style)
{
    // The emptiness test has to come before first(), which needs at least one element. For the
    // milestone entries the first row reads "1 of 2: 2026-01, TaskVorn beta launch".
    return {{QStringLiteral("title"), textWord(style.title)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("groups"), QString::number(style.groupCount)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), style.rows.isEmpty() ? QStringLiteral("—") : style.rows.first().accessibilityLabel},
            {QStringLiteral("heads"), timelineHeads(style)}};
}

const QList<VornBlockState>& timelineStates()
{
    // Each braced pair becomes a VornTimeline::Props. With a title and no entries, the style keeps
    // the title while isEmpty stays true, which is how that state differs from the last one.
    static const QList<VornBlockState> states{
        timelineState(QStringLiteral("titled, one group"), {milestones, timelineMilestoneEntries()}),
        timelineState(QStringLiteral("three groups — three heads"), {QStringLiteral("Roadmap"), timelineQuarterEntries()}),
        timelineState(QStringLiteral("no when — the column stays empty"), {std::nullopt, timelineBareEntries()}),
        timelineState(QStringLiteral("a blank label has no row; a blank group is none"), {std::nullopt, timelineRaggedEntries()}),
        timelineState(QStringLiteral("a title and no entries — still the placard"), {milestones, {}}),
        timelineState(QStringLiteral("nothing authored — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& timelineProps()
{
    using P = VornBlockProp::Provenance;
    // The title is credited to an attribute and the entries to the block's body. The names match
    // the argument names timelineCode writes.
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the rail's heading, semibold; trimmed, and a blank one draws none")},
        {QStringLiteral("entries"), QStringLiteral("QList<VornTimelineEntry>"), P::body(QStringLiteral("- when — label · - when: label · ## group")),
         QStringLiteral("the entries, in authored order — `- when — label`, `- when: label` (bold markers stripped) or a bare "
                        "`- label`, a `## heading` line opening a group for the entries under it. They cross the foreign-function "
                        "boundary as `NativeTimelineEntry`, and the adapter maps each onto the view layer's own `VornTimelineEntry`; "
                        "a blank label has no row, and a group head draws where the group changes")},
    };
    return props;
}

const QList<VornBlockMetric>& timelineMetrics()
{
    namespace M = VornTimelineMetrics;
    const QString pt = QStringLiteral("pt");
    // Values come straight from the layout constants, so a changed constant shows here by itself,
    // but a new one needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},   {QStringLiteral("whenWidth"), M::whenWidth, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt}, {QStringLiteral("railWidth"), M::railWidth, pt},
        {QStringLiteral("dotSize"), M::dotSize, pt},         {QStringLiteral("dotTopPadding"), M::dotTopPadding, pt},
        {QStringLiteral("groupTopPadding"), M::groupTopPadding, pt}, {QStringLiteral("groupBottomPadding"), M::groupBottomPadding, pt},
    };
    return metrics;
}

TimelineKnobProps timelineKnobProps(const VornBlockKnobValues& values)
{
    // These keys must be spelled as the toggles in timelineKnobs() are.
    return {values.isOn(QStringLiteral("title")), values.isOn(QStringLiteral("entries"))};
}

QString timelineKnobCode(const VornBlockKnobValues& values)
{
    // Reads the switches through the same helper as the widget builder below, so snippet and
    // widget agree on what is on. With both on, the snippet equals the one in timeline().
    const TimelineKnobProps props = timelineKnobProps(values);
    return timelineCode(props.hasTitle ? std::optional(milestones) : std::nullopt,
                        props.hasEntries ? QStringLiteral("timelineMilestoneEntries") : QString());
}

const VornBlockKnobs& timelineKnobs()
{
    // Both toggles start on, so the page opens with the titled, filled timeline. Switching entries
    // off passes an empty list and keeps the title if that is on.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::toggle(QStringLiteral("entries"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const TimelineKnobProps props = timelineKnobProps(values);
            return new VornTimeline({props.hasTitle ? std::optional(milestones) : std::nullopt,
                                     props.hasEntries ? timelineMilestoneEntries() : QList<VornTimelineEntry>()},
                                    parent);
        },
        timelineKnobCode,
    };
    return knobs;
}

const VornBlockEntry& timeline()
{
    // The values are positional, so their order must follow VornBlockEntry. The functions called
    // here build their own statics and must not call timeline() back, since re-entering a static
    // still being initialised is undefined. The markup sample spells out the milestone entries by
    // hand, once with a colon and once with a dash, and has to be edited along with them.
    static const VornBlockEntry entry{
        QStringLiteral("timeline"),
        QStringLiteral("VornTimeline"),
        QStringLiteral("TimelineBlockView"),
        QStringLiteral("VornTimelineStyle"),
        QStringLiteral("Blocks/Timeline"),
        VornBlockTier::content,
        QStringLiteral("The timeline — the title over a vertical rail, an accent dot per entry, the when in a fixed muted column "
                       "beside the label, a group head where the heading changes; it records a sequence as authored and sorts nothing."),
        VornTimelineStyle::glyph(),
        timelineExamples(),
        timelineStates(),
        timelineProps(),
        timelineMetrics(),
        timelineCode(milestones, QStringLiteral("timelineMilestoneEntries")),
        QStringLiteral("::timeline[title=\"Milestones\"]\n## Q1 2026\n- 2026-01: TaskVorn beta launch\n- 18:30 — Deploy Build #38\n::"),
        timelineKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
