/*
 * Builds the gallery page for the countdown card out of function-local static tables, each made on
 * its first call and handed out by reference afterwards. One set of props feeds both sides of a
 * sample: the same values go to the widget builder and to the code printer, so the snippet
 * describes the card on show. State rows take their values from VornCountdownStyle::resolve
 * without making a widget. The knobs first turn their switches into props and then follow the same
 * two routes. countdown() gathers the tables, building whichever of them does not exist yet.
 */
#include "VornDocKit/Blocks/Countdown/VornCountdownCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// These are namespace-scope objects, while the tables that copy them are built on first call. That
// first call has to come after this file's globals are constructed, so not from a static
// initialiser in another file.
const QString countdownLaunchDate = QStringLiteral("2026-03-15");
const QString countdownLaunchLabel = QStringLiteral("Launch day");

// Prints props as a constructor call, leaving out each absent field, in the field order of Props.
// A label without a date gives one argument, and empty props give none.
QString countdownCode(const VornCountdown::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.date) arguments << CodeArgument{QStringLiteral("date"), codeString(*props.date)};
    if (props.label) arguments << CodeArgument{QStringLiteral("label"), codeString(*props.label)};
    // The instant itself is not printed: whatever now holds, the snippet names countdownNow(). New
    // samples should pass that value or nothing, or their snippet would describe a different card.
    if (props.now) arguments << CodeArgument{QStringLiteral("now"), QStringLiteral("VornBlockCatalog::countdownNow()")};
    return codeCall(QStringLiteral("VornCountdown"), arguments);
}

// The lambda holds its own copy of the props, so it can outlive the caller and run repeatedly.
// Each run makes a new widget, owned by parent when one is given.
VornBlockViewBuilder countdownView(VornCountdown::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornCountdown(props, parent); };
}

VornBlockExample countdownExample(QString title, VornCountdown::Props props)
{
    return {std::move(title), countdownExampleWidth, countdownCode(props), countdownView(props)};
}

// The listed values are counted in UTC, whatever zone the viewer's card counts in.
VornBlockState countdownState(QString name, VornCountdown::Props props)
{
    // Resolved before the next line moves props into the view builder; the other way round the
    // style would be read from moved-from strings.
    const VornCountdownStyle style = VornCountdownStyle::resolve(props.date, props.label, props.now, VornCountdownStyle::utc());
    return {std::move(name), countdownStateValues(style), countdownView(std::move(props))};
}

} // namespace

const QDateTime& countdownNow()
{
    // dateFrom gives midnight UTC, and 43200 seconds are twelve hours, hence noon. It returns an
    // optional, so value_or has to name a fallback; the literal is a valid date, so the epoch is
    // not used.
    static const QDateTime now = VornCountdownStyle::dateFrom(QStringLiteral("2026-03-03"))
                                     .value_or(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()))
                                     .addSecs(43200);
    return now;
}

const QList<VornBlockExample>& countdownExamples()
{
    // Each row gives its props by position: date, label, now. The first two have the same type, so
    // swapping them in Props would still compile and exchange the texts. The second and third rows
    // both lose the sentence, one for want of now, the other because its date does not parse.
    static const QList<VornBlockExample> examples{
        countdownExample(QStringLiteral("A launch twelve days out"), {countdownLaunchDate, countdownLaunchLabel, countdownNow()}),
        countdownExample(QStringLiteral("No now — the date alone"), {countdownLaunchDate, countdownLaunchLabel, std::nullopt}),
        countdownExample(QStringLiteral("An unparsable date — drawn as authored"), {QStringLiteral("next spring"), countdownLaunchLabel, countdownNow()}),
        countdownExample(QStringLiteral("A label and no date"), {std::nullopt, countdownLaunchLabel, std::nullopt}),
        countdownExample(QStringLiteral("Nothing authored — the placard"), {}),
    };
    return examples;
}

// Flattens a resolved style into named words. daysRemaining is tested before it is read, since it
// is empty without now or a parsed date; the dash keeps that case apart from the 0 of the day
// itself.
QList<VornBlockState::Value> countdownStateValues(const VornCountdownStyle& style)
{
    return {{QStringLiteral("label"), textWord(style.label)},
            {QStringLiteral("date"), textWord(style.dateText)},
            {QStringLiteral("parsed"), flagWord(style.date.has_value())},
            {QStringLiteral("daysRemaining"), style.daysRemaining ? QString::number(*style.daysRemaining) : QStringLiteral("—")},
            {QStringLiteral("sentence"), textWord(style.sentence)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& countdownStates()
{
    // The counts run from 3 March 2026: 15 March is 12 days on, 4 March is 1, and 28 February is 3
    // days back, as 2026 is no leap year. The row with 18:30 also gives 12, because the time is
    // cut before parsing though it stays in the shown date. The blank label leaves isEmpty false,
    // since a date is still there; the last row has neither, so it is true.
    static const QList<VornBlockState> states{
        countdownState(QStringLiteral("in 12 days"), {countdownLaunchDate, countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("in 1 day — singular"), {QStringLiteral("2026-03-04"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("the day itself — today"), {QStringLiteral("2026-03-03"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("passed — 3 days ago"), {QStringLiteral("2026-02-28"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("a time after T — calendar days"), {QStringLiteral("2026-03-15T18:30"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("an impossible date does not parse"), {QStringLiteral("2026-02-30"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("unparsable — no sentence"), {QStringLiteral("next spring"), countdownLaunchLabel, countdownNow()}),
        countdownState(QStringLiteral("no now — no count"), {countdownLaunchDate, countdownLaunchLabel, std::nullopt}),
        countdownState(QStringLiteral("a blank label is absent"), {countdownLaunchDate, QStringLiteral("   "), countdownNow()}),
        countdownState(QStringLiteral("nothing authored — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& countdownProps()
{
    using P = VornBlockProp::Provenance;
    // The names and types are typed by hand, so a change to the fields of Props has to be repeated
    // here. date and label are attributes of the block, while now is marked as wiring because the
    // host supplies it.
    static const QList<VornBlockProp> props{
        {QStringLiteral("date"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("date")),
         QStringLiteral("the event's date, drawn monospaced in the accent as authored; parsed as ISO `yyyy-mm-dd` (or its date "
                        "part before a `T`) with a fixed POSIX/UTC formatter — an unparsable one shows its text and no sentence")},
        {QStringLiteral("label"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("label")),
         QStringLiteral("the event's name, semibold over the date; trimmed, and a blank one is absent")},
        {QStringLiteral("now"), QStringLiteral("std::optional<QDateTime>"), P::wiring(),
         QStringLiteral("the instant to count calendar days from — the adapter passes `VornDocClock::current()->now()`; the "
                        "component keeps no clock, and nil shows the date alone")},
    };
    return props;
}

const QList<VornBlockMetric>& countdownMetrics()
{
    namespace M = VornCountdownMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers come from VornCountdownMetrics and are not typed again, so a changed constant
    // shows here by itself; a new constant needs its own row.
    static const QList<VornBlockMetric> metrics{{QStringLiteral("padding"), M::padding, pt},
                                                {QStringLiteral("spacing"), M::spacing, pt},
                                                {QStringLiteral("headSpacing"), M::headSpacing, pt},
                                                {QStringLiteral("glyphSize"), M::glyphSize, pt}};
    return metrics;
}

CountdownKnobProps countdownKnobProps(const VornBlockKnobValues& values)
{
    // These strings must match the toggle names in countdownKnobs(), as nothing but the spelling
    // ties a switch to its flag.
    return {values.isOn(QStringLiteral("date")), values.isOn(QStringLiteral("label")), values.isOn(QStringLiteral("now"))};
}

namespace {
// Starts from empty props and fills in what is switched on, so a switch that is off means an
// absent field and not a blank one. With date and label off the style is empty, whatever now is.
VornCountdown::Props countdownKnobCard(const VornBlockKnobValues& values)
{
    const CountdownKnobProps knobs = countdownKnobProps(values);
    VornCountdown::Props props;
    if (knobs.hasDate) props.date = countdownLaunchDate;
    if (knobs.hasLabel) props.label = countdownLaunchLabel;
    if (knobs.hasNow) props.now = countdownNow();
    return props;
}
} // namespace

// Goes through countdownKnobCard like the preview below, so the code and the card agree for any
// setting of the switches.
QString countdownKnobCode(const VornBlockKnobValues& values) { return countdownCode(countdownKnobCard(values)); }

const VornBlockKnobs& countdownKnobs()
{
    // The lambda captures nothing and makes a fresh card from the switch values on each call;
    // parent takes ownership when given.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("date"), true), VornBlockKnob::toggle(QStringLiteral("label"), true),
         VornBlockKnob::toggle(QStringLiteral("now"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornCountdown(countdownKnobCard(values), parent); },
        countdownKnobCode,
    };
    return knobs;
}

const VornBlockEntry& countdown()
{
    // The fields are given by position, many of them strings, so their order must follow
    // VornBlockEntry. The markup sample repeats the launch date and label by hand and has to be
    // edited along with the two constants at the top; it carries no now, which is not authored.
    static const VornBlockEntry entry{
        QStringLiteral("countdown"),
        QStringLiteral("VornCountdown"),
        QStringLiteral("CountdownBlockView"),
        QStringLiteral("VornCountdownStyle"),
        QStringLiteral("Blocks/Countdown"),
        VornBlockTier::site,
        QStringLiteral("The countdown card — an event's label over its date, monospaced in the accent, and how far off it is in "
                       "calendar days; it keeps no clock, the host hands it now."),
        QStringLiteral("target"),
        countdownExamples(),
        countdownStates(),
        countdownProps(),
        countdownMetrics(),
        countdownCode({countdownLaunchDate, countdownLaunchLabel, countdownNow()}),
        QStringLiteral("::countdown[date=2026-03-15 label=\"Launch day\"]\n::"),
        countdownKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
