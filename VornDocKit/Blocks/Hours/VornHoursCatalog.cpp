/*
 * Builds the opening-hours page of the gallery: sample weeks, examples, named states, parameters,
 * metrics and knobs, gathered by hours() into one entry. A single VornHours::Props value feeds
 * both the printed code and the live widget of an example, and the knobs go through
 * hoursKnobCard() in the same way. States instead list the values that VornHoursStyle resolves
 * from their props. The lists are built once, on first use, and none of them may call hours(),
 * whose own static is being initialised while it collects them.
 */
#include "VornDocKit/Blocks/Hours/VornHoursCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString hoursSampleZone = QStringLiteral("America/Los_Angeles");

QString hoursCode(const VornHours::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    if (props.timezone) arguments << CodeArgument{QStringLiteral("timezone"), codeString(*props.timezone)};
    // The rows are printed as a reference to hoursWeek and not spelled out, and only their being
    // empty or not is looked at. That holds because the callers here pass either that week or no
    // rows; another list would be printed under the wrong name.
    if (!props.rows.isEmpty()) arguments << CodeArgument{QStringLiteral("rows"), codeMember(QStringLiteral("hoursWeek"))};
    // Tests whether a day is set, not its number, so Sunday is printed as 0 and not dropped.
    if (props.today) arguments << CodeArgument{QStringLiteral("today"), QString::number(*props.today)};
    return codeCall(QStringLiteral("VornHours"), arguments);
}

VornBlockViewBuilder hoursView(VornHours::Props props)
{
    // The builder keeps its own copy of the props and may run more than once, each time making a
    // separate card.
    return [props](QWidget* parent) -> QWidget* { return new VornHours(props, parent); };
}

VornBlockState hoursState(QString name, VornHours::Props props)
{
    // Resolved before the props are moved into the view builder on the next line, since it reads
    // the fields that the move may empty.
    const VornHoursStyle style = VornHoursStyle::resolve(props.title, props.timezone, props.rows, props.today);
    return {std::move(name), hoursStateValues(style), hoursView(std::move(props))};
}

VornHours::Props hoursKnobCard(const VornBlockKnobValues& values)
{
    // A knob that is off leaves its field at the default: no title, no time zone, an empty list or
    // no day. The day is 1, Monday, which is the first row of the sample week; with the rows off
    // there is nothing for it to mark.
    const HoursKnobProps knobs = hoursKnobProps(values);
    VornHours::Props props;
    if (knobs.hasTitle) props.title = QStringLiteral("Hours");
    if (knobs.hasTimezone) props.timezone = hoursSampleZone;
    if (knobs.hasRows) props.rows = hoursWeek();
    if (knobs.hasToday) props.today = 1;
    return props;
}

} // namespace

const QList<VornHoursRow>& hoursWeek()
{
    const QString weekday = QStringLiteral("11am - 9pm");
    // Times are minutes since midnight: 11am is 11 * 60 = 660, 9pm is 21 * 60 = 1260 and 11pm is
    // 23 * 60 = 1380. The list runs from Monday to Sunday while days are numbered from Sunday as
    // 0, so a row's position is not its day number: Sunday is day 0 at position 6. The text is
    // written separately from the minutes, so a change to one needs the same change to the other.
    static const QList<VornHoursRow> rows{
        {1, QStringLiteral("Monday"), 660, 1260, weekday},
        {2, QStringLiteral("Tuesday"), 660, 1260, weekday},
        {3, QStringLiteral("Wednesday"), 660, 1260, weekday},
        {4, QStringLiteral("Thursday"), 660, 1260, weekday},
        {5, QStringLiteral("Friday"), 660, 1380, QStringLiteral("11am - 11pm")},
        {6, QStringLiteral("Saturday"), 600, 1380, QStringLiteral("10am - 11pm")},
        {0, QStringLiteral("Sunday"), std::nullopt, std::nullopt, QStringLiteral("Closed")},
    };
    return rows;
}

const QList<VornHoursRow>& hoursParsed()
{
    // The same two days as the markdown sample in hours(), in the form of the card's own rows; the
    // two should be changed together.
    static const QList<VornHoursRow> rows{{1, QStringLiteral("Monday"), 660, 1260, QStringLiteral("11am - 9pm")},
                                          {0, QStringLiteral("Sunday"), std::nullopt, std::nullopt, QStringLiteral("Closed")}};
    return rows;
}

const QList<VornHoursRow>& hoursRagged()
{
    // Rows in which the parts disagree or are blank: Tuesday has text but no times, Wednesday has
    // times (540 to 1020, 9am to 5pm) but says "closed", Thursday's label is just spaces, and
    // Friday has neither times nor visible text.
    static const QList<VornHoursRow> rows{
        {2, QStringLiteral("Tue"), std::nullopt, std::nullopt, QStringLiteral("By appointment")},
        {3, QStringLiteral("Wed"), 540, 1020, QStringLiteral("closed")},
        {4, QStringLiteral("  "), 540, 1020, QStringLiteral("9am - 5pm")},
        {5, QStringLiteral("Fri"), std::nullopt, std::nullopt, QStringLiteral("  ")},
    };
    return rows;
}

const QList<VornBlockExample>& hoursExamples()
{
    const auto example = [](QString title, VornHours::Props props) {
        // The code and the view are made from the same props, so what is printed is what is drawn.
        return VornBlockExample{std::move(title), hoursExampleWidth, hoursCode(props), hoursView(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("A week, Monday marked today"), {QStringLiteral("Hours"), hoursSampleZone, hoursWeek(), 1}),
        example(QStringLiteral("No title, no timezone — the heading reads Hours"), {std::nullopt, std::nullopt, hoursWeek(), 1}),
        example(QStringLiteral("No today — no row is marked"), {QStringLiteral("Kitchen"), std::nullopt, hoursWeek(), std::nullopt}),
        example(QStringLiteral("No days — the placard"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> hoursStateValues(const VornHoursStyle& style)
{
    return {{QStringLiteral("title"), style.title},
            {QStringLiteral("timezone"), textWord(style.timezone)},
            {QStringLiteral("rows"), QString::number(style.lines.size())},
            {QStringLiteral("today"), style.todayIndex ? style.lines[*style.todayIndex].dayLabel : QStringLiteral("—")},
            {QStringLiteral("closed"), QString::number(style.closedCount)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& hoursStates()
{
    static const QList<VornBlockState> states{
        hoursState(QStringLiteral("a week, Monday today"), {QStringLiteral("Hours"), hoursSampleZone, hoursWeek(), 1}),
        hoursState(QStringLiteral("a blank title reads Hours"), {QStringLiteral("   "), QStringLiteral("  "), hoursWeek(), 1}),
        hoursState(QStringLiteral("today is a closed day"), {QStringLiteral("Hours"), std::nullopt, hoursWeek(), 0}),
        hoursState(QStringLiteral("no today — no row marked"), {QStringLiteral("Hours"), std::nullopt, hoursWeek(), std::nullopt}),
        hoursState(QStringLiteral("closed rule — no times or the word closed"), {std::nullopt, std::nullopt, hoursRagged(), 3}),
        hoursState(QStringLiteral("no days — the placard arm"), {QStringLiteral("Hours"), std::nullopt, {}, std::nullopt}),
    };
    return states;
}

const QList<VornBlockProp>& hoursProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the heading; trimmed, and a blank one reads \"Hours\" — the markdown degradation's own word")},
        {QStringLiteral("timezone"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("timezone")),
         QStringLiteral("an IANA name drawn as a muted caption beside the title — recorded, never interpreted (neither the parser "
                        "nor the kit carries a tz database)")},
        {QStringLiteral("rows"), QStringLiteral("QList<VornHoursRow>"), P::body(QStringLiteral("- Day: text")),
         QStringLiteral("one per weekday line, in authored order — `parse_hours` ignores a line whose left side is not a weekday "
                        "name. They cross the FFI as `NativeHoursRow` (day 0 = Sunday, opens/closes minutes since local midnight, "
                        "nil where closed) and the adapter maps each onto `VornHoursRow`")},
        {QStringLiteral("today"), QStringLiteral("std::optional<int>"), P::wiring(),
         QStringLiteral("the host's weekday, 0 = Sunday — the row whose day matches draws semibold. The adapter passes "
                        "`VornDocClock::current()->weekday()`; the component keeps no clock")},
    };
    return props;
}

const QList<VornBlockMetric>& hoursMetrics()
{
    namespace M = VornHoursMetrics;
    const QString pt = QStringLiteral("pt");
    // The figures are read from VornHoursMetrics, which the card also lays itself out with, so a
    // changed constant shows up here without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},   {QStringLiteral("dayWidth"), M::dayWidth, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

HoursKnobProps hoursKnobProps(const VornBlockKnobValues& values)
{
    // The flags are passed by position in the order title, timezone, rows, today; a swapped pair
    // would still compile. The names must match the toggles in hoursKnobs().
    return {values.isOn(QStringLiteral("title")), values.isOn(QStringLiteral("timezone")), values.isOn(QStringLiteral("rows")),
            values.isOn(QStringLiteral("today"))};
}

// Uses the same card props as the live knob view, so the two cannot show different settings.
QString hoursKnobCode(const VornBlockKnobValues& values) { return hoursCode(hoursKnobCard(values)); }

const VornBlockKnobs& hoursKnobs()
{
    // All four start switched on, so the page opens with the full card and Monday marked.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::toggle(QStringLiteral("timezone"), true),
         VornBlockKnob::toggle(QStringLiteral("rows"), true), VornBlockKnob::toggle(QStringLiteral("today"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornHours(hoursKnobCard(values), parent); },
        hoursKnobCode,
    };
    return knobs;
}

const VornBlockEntry& hours()
{
    // The fields are given by position, and the leading ones are all strings, so their order needs
    // care. Filling them calls the functions above, which builds the lists that do not exist yet.
    static const VornBlockEntry entry{
        QStringLiteral("hours"),
        QStringLiteral("VornHours"),
        QStringLiteral("HoursBlockView"),
        QStringLiteral("VornHoursStyle"),
        QStringLiteral("Blocks/Hours"),
        VornBlockTier::site,
        QStringLiteral("The opening-hours card — the title and its timezone over a two-column table of days and hours, today's row "
                       "semibold and a closed day muted; it keeps no clock."),
        QStringLiteral("clock"),
        hoursExamples(),
        hoursStates(),
        hoursProps(),
        hoursMetrics(),
        hoursCode({QStringLiteral("Hours"), hoursSampleZone, hoursWeek(), 1}),
        QStringLiteral("::hours[title=\"Hours\" timezone=\"America/Los_Angeles\"]\n- Monday: 11am - 9pm\n- Sunday: Closed\n::"),
        hoursKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
