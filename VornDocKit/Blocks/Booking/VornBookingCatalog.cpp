/*
 * Supplies the gallery with sample cards, their host code, their resolved values and the tables
 * that describe the block. A sample names its service and day lists, and bookingSample() turns
 * those names into data; from that one value come both the printed call and the live widget, so
 * they describe the same card. Examples, states and knobs all pass through it. The public lists
 * are function-local statics that fetch each other through calls, so whichever is asked for first
 * builds what it needs.
 */
#include "VornDocKit/Blocks/Booking/VornBookingCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// A sample card: its inputs, how its lists are named in host code, and whether it listens.
struct BookingSample {
    std::optional<QString> title;
    std::optional<QString> serviceLabel;
    QList<VornBookingService> services;
    // The function name printed in the host code in place of the list's contents. Empty leaves the
    // argument out.
    QString servicesCode;
    QList<VornBookingDay> days;
    QString daysCode;
    bool listens = false;
};

// Takes the lists by name so that the data drawn and the name printed come from one argument. A
// new sample list must be added to the lookup below: a name it does not know gives an empty list,
// while bookingCode() still prints that name.
BookingSample bookingSample(std::optional<QString> title, std::optional<QString> serviceLabel, const QString& services,
                            const QString& days, bool listens = false)
{
    const auto servicesNamed = [](const QString& name) -> const QList<VornBookingService>& {
        // The lookup returns a reference, so its fallback has to outlive the call.
        static const QList<VornBookingService> none;
        if (name == QLatin1String("bookingServices")) return bookingServices();
        if (name == QLatin1String("bookingOneService")) return bookingOneService();
        if (name == QLatin1String("bookingRaggedServices")) return bookingRaggedServices();
        return none;
    };
    const auto daysNamed = [](const QString& name) -> const QList<VornBookingDay>& {
        static const QList<VornBookingDay> none;
        if (name == QLatin1String("bookingDays")) return bookingDays();
        if (name == QLatin1String("bookingOneDay")) return bookingOneDay();
        if (name == QLatin1String("bookingRaggedDays")) return bookingRaggedDays();
        return none;
    };
    // Filled by position, so the order here must follow the fields of BookingSample.
    return {std::move(title), std::move(serviceLabel), servicesNamed(services), services, daysNamed(days), days, listens};
}

// Writes only the arguments the sample sets, in the order of VornBooking::Props. The slots-only
// example therefore prints title and days and nothing else. Title and label are tested for
// presence, not for content, so a blank title would still be printed.
QString bookingCode(const BookingSample& sample)
{
    QList<CodeArgument> arguments;
    if (sample.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*sample.title)};
    if (sample.serviceLabel) arguments << CodeArgument{QStringLiteral("serviceLabel"), codeString(*sample.serviceLabel)};
    if (!sample.servicesCode.isEmpty()) arguments << CodeArgument{QStringLiteral("services"), codeMember(sample.servicesCode)};
    if (!sample.daysCode.isEmpty()) arguments << CodeArgument{QStringLiteral("days"), codeMember(sample.daysCode)};
    if (sample.listens) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornBooking"), arguments);
}

// Each view is a card of its own, with its own empty picks.
VornBlockViewBuilder bookingView(const BookingSample& sample)
{
    // The sample is captured by value because the builder is called later, when the temporary it
    // came from is gone.
    return [sample](QWidget* parent) -> QWidget* {
        std::function<void(const VornBookingSelection&)> onSelect;
        // An empty lambda still counts as a listener, so the card goes through its reporting step.
        // Without it the function stays null and VornBooking::report() returns at once.
        if (sample.listens) onSelect = [](const VornBookingSelection&) {};
        return new VornBooking({sample.title, sample.serviceLabel, sample.services, sample.days, std::move(onSelect)}, parent);
    };
}

// Gets the values through the same resolve call VornBooking::style() makes, on the same inputs, so
// the listed values match the card without a widget being built.
VornBlockState bookingState(QString name, const BookingSample& sample)
{
    const VornBookingStyle style = VornBookingStyle::resolve(sample.title, sample.serviceLabel, sample.services, sample.days);
    return {std::move(name), bookingStateValues(style), bookingView(sample)};
}

// Shared by the examples, the states, the knobs and the entry's host code. The markup sample in
// booking() spells both out by hand and has to be changed with them.
const QString bookingVisitTitle = QStringLiteral("Book a visit");
const QString bookingTreatmentLabel = QStringLiteral("Treatment");

// One "labels" switch governs both the title and the service label. Switched off they are unset,
// not blank, so they vanish from the printed code too. A list switched off becomes an empty name,
// which means no data and no argument.
BookingSample bookingKnobSample(const VornBlockKnobValues& values)
{
    const BookingKnobProps props = bookingKnobProps(values);
    return bookingSample(props.hasLabels ? std::optional(bookingVisitTitle) : std::nullopt,
                         props.hasLabels ? std::optional(bookingTreatmentLabel) : std::nullopt,
                         props.hasServices ? QStringLiteral("bookingServices") : QString(),
                         props.hasDays ? QStringLiteral("bookingDays") : QString(), props.listens);
}

} // namespace

// The function's name is also text: bookingSample() compares against it and the host code prints
// it. Renaming it means changing those strings as well; the same holds for the five lists that
// follow.
const QList<VornBookingService>& bookingServices()
{
    static const QList<VornBookingService> services{
        {QStringLiteral("Consultation"), QStringLiteral("30 min"), QStringLiteral("Free")},
        {QStringLiteral("Deep clean"), QStringLiteral("60 min"), QStringLiteral("$120")},
    };
    return services;
}

// The second day has no slots on purpose, so that samples using this list also draw the
// "Unavailable" line. It corresponds to the `full` day in the markup sample.
const QList<VornBookingDay>& bookingDays()
{
    static const QList<VornBookingDay> days{
        {QStringLiteral("2026-10-01"), {QStringLiteral("9:00 AM"), QStringLiteral("10:30 AM"), QStringLiteral("2:00 PM")}},
        {QStringLiteral("2026-10-02"), {}},
    };
    return days;
}

// Duration and price are unset, which covers a service that has only a name. Together with
// bookingOneDay() it gives the state whose counts read singular.
const QList<VornBookingService>& bookingOneService()
{
    static const QList<VornBookingService> services{{QStringLiteral("Fitting"), std::nullopt, std::nullopt}};
    return services;
}

const QList<VornBookingDay>& bookingOneDay()
{
    static const QList<VornBookingDay> days{{QStringLiteral("2026-10-05"), {QStringLiteral("11:00 AM")}}};
    return days;
}

// Untidy input for the ragged state: a name of spaces only, a name with spaces around it and a
// blank duration beside a real price. Tidying these strings would leave that state with nothing to
// show.
const QList<VornBookingService>& bookingRaggedServices()
{
    static const QList<VornBookingService> services{
        {QStringLiteral("  "), QStringLiteral("15 min"), std::nullopt},
        {QStringLiteral(" Trim "), QStringLiteral(" "), QStringLiteral("$30")},
    };
    return services;
}

// The first day has a real slot under a blank date, so dropping the day must take its slot along.
// The second mixes a padded time with an empty and a blank one.
const QList<VornBookingDay>& bookingRaggedDays()
{
    static const QList<VornBookingDay> days{
        {QStringLiteral(" "), {QStringLiteral("9:00 AM")}},
        {QStringLiteral("2026-10-03"), {QStringLiteral(" 9:00 AM "), QString(), QStringLiteral("  ")}},
    };
    return days;
}

const QList<VornBlockExample>& bookingExamples()
{
    // Feeds one sample to both the code and the view, so an example cannot print one card and draw
    // another.
    const auto example = [](QString title, const BookingSample& sample) {
        return VornBlockExample{std::move(title), bookingExampleWidth, bookingCode(sample), bookingView(sample)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("Services over a day of slots and a full day"),
                bookingSample(bookingVisitTitle, bookingTreatmentLabel, QStringLiteral("bookingServices"), QStringLiteral("bookingDays"))),
        example(QStringLiteral("A host listening for picks — the kit still books nothing"),
                bookingSample(bookingVisitTitle, std::nullopt, QStringLiteral("bookingServices"), QStringLiteral("bookingDays"), true)),
        example(QStringLiteral("Slots only — no service list"),
                bookingSample(QStringLiteral("Office hours"), std::nullopt, QString(), QStringLiteral("bookingDays"))),
        example(QStringLiteral("Nothing declared — the placard"), bookingSample(std::nullopt, std::nullopt, QString(), QString())),
    };
    return examples;
}

// Reads the resolved style, not the raw inputs, so fallbacks and dropped entries show up in the
// values. Services are listed by name alone; a change to a duration or price does not show here.
QList<VornBlockState::Value> bookingStateValues(const VornBookingStyle& style)
{
    QStringList names;
    for (const VornBookingService& service : style.services) names << service.name;
    return {{QStringLiteral("title"), style.title},
            {QStringLiteral("service label"), style.serviceLabel},
            {QStringLiteral("counts"), style.countsLabel},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("services"), listWord(names)},
            {QStringLiteral("unavailable"), listWord(style.unavailableDates)}};
}

// Between them the states take both sides of the tests in VornBooking::rebuild(): services or
// none, days or none, pills or the unavailable line, and the placard when nothing is declared. A
// new branch there calls for a state here.
const QList<VornBlockState>& bookingStates()
{
    static const QList<VornBlockState> states{
        bookingState(QStringLiteral("two services, two days — the booking surface"),
                     bookingSample(bookingVisitTitle, bookingTreatmentLabel, QStringLiteral("bookingServices"), QStringLiteral("bookingDays"))),
        bookingState(QStringLiteral("a day written full reads Unavailable"),
                     bookingSample(std::nullopt, std::nullopt, QString(), QStringLiteral("bookingDays"))),
        bookingState(QStringLiteral("one service, one day — the counts read singular"),
                     bookingSample(QStringLiteral("Tailor"), std::nullopt, QStringLiteral("bookingOneService"), QStringLiteral("bookingOneDay"))),
        bookingState(QStringLiteral("services only — no day half in the counts"),
                     bookingSample(QStringLiteral("Menu"), std::nullopt, QStringLiteral("bookingServices"), QString())),
        bookingState(QStringLiteral("nameless service and dateless day dropped, slots trimmed"),
                     bookingSample(QStringLiteral("Ragged"), std::nullopt, QStringLiteral("bookingRaggedServices"),
                                   QStringLiteral("bookingRaggedDays"))),
        bookingState(QStringLiteral("untitled — Booking over Service"),
                     bookingSample(std::nullopt, std::nullopt, QStringLiteral("bookingServices"), QStringLiteral("bookingDays"))),
        bookingState(QStringLiteral("nothing declared — the placard arm"), bookingSample(std::nullopt, std::nullopt, QString(), QString())),
    };
    return states;
}

// Names, types and descriptions are typed by hand, so a change to VornBooking::Props must be
// repeated here. The provenance tells where a value comes from: an attribute in the markup, a body
// line, or wiring for the callback, which the host supplies in code.
const QList<VornBlockProp>& bookingProps()
{
    using P = VornBlockProp::Provenance;
    const QString optionalText = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), optionalText, P::attribute(QStringLiteral("title")),
         QStringLiteral("the surface's heading; unauthored or blank reads as \"Booking\", the card's fallback")},
        {QStringLiteral("serviceLabel"), optionalText, P::attribute(QStringLiteral("service-label")),
         QStringLiteral("the heading over the service list; unauthored or blank reads as \"Service\"")},
        {QStringLiteral("services"), QStringLiteral("QList<VornBookingService>"), P::body(QStringLiteral("- service: Name | duration | price")),
         QStringLiteral("the bookable services in authored order, one body line each with the duration and the price optional; they "
                        "cross the parser boundary as `NativeBookingService` and the adapter maps each onto the view-side "
                        "`VornBookingService`")},
        {QStringLiteral("days"), QStringLiteral("QList<VornBookingDay>"), P::body(QStringLiteral("- day: YYYY-MM-DD | slot, slot")),
         QStringLiteral("the days and their slots, the date as authored; `full`, `none` or no `|` is a day with no slots, which "
                        "draws \"Unavailable\"")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornBookingSelection&)>"), P::wiring(),
         QStringLiteral("the ONE closure a pick is reported through (service, date, slot); the selection itself is the card's local "
                        "state and the kit books nothing")},
    };
    return props;
}

// The numbers come straight from the constants the card is drawn with, so a changed value follows
// by itself. Only the names are typed by hand, and a new constant has to be added as a row.
const QList<VornBlockMetric>& bookingMetrics()
{
    namespace M = VornBookingMetrics;
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("sectionSpacing"), M::sectionSpacing, pt},
        {QStringLiteral("serviceSpacing"), M::serviceSpacing, pt},
        {QStringLiteral("servicePaddingHorizontal"), M::servicePaddingHorizontal, pt},
        {QStringLiteral("servicePaddingVertical"), M::servicePaddingVertical, pt},
        {QStringLiteral("serviceCornerRadius"), M::serviceCornerRadius, pt},
        {QStringLiteral("selectedTintAlpha"), M::selectedTintAlpha, alpha},
        {QStringLiteral("daySpacing"), M::daySpacing, pt},
        {QStringLiteral("slotMinWidth"), M::slotMinWidth, pt},
        {QStringLiteral("slotSpacing"), M::slotSpacing, pt},
        {QStringLiteral("slotPaddingHorizontal"), M::slotPaddingHorizontal, pt},
        {QStringLiteral("slotPaddingVertical"), M::slotPaddingVertical, pt},
        {QStringLiteral("slotTintAlpha"), M::slotTintAlpha, alpha},
    };
    return metrics;
}

// The four results are all bools filled by position, so a swapped pair would still compile. The
// order must follow BookingKnobProps, and the strings must match the toggles declared in
// bookingKnobs().
BookingKnobProps bookingKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("labels")), values.isOn(QStringLiteral("services")), values.isOn(QStringLiteral("days")),
            values.isOn(QStringLiteral("onSelect"))};
}

// Goes through the same sample as the knobs' view, so the printed call fits the card drawn for
// those values.
QString bookingKnobCode(const VornBlockKnobValues& values) { return bookingCode(bookingKnobSample(values)); }

// With the default switches the sample has both labels, both lists and no listener, which is the
// same card the entry's own host code shows. The view function makes a builder and calls it at
// once, so each call gives a new card with no picks carried over.
const VornBlockKnobs& bookingKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("labels"), true), VornBlockKnob::toggle(QStringLiteral("services"), true),
         VornBlockKnob::toggle(QStringLiteral("days"), true), VornBlockKnob::toggle(QStringLiteral("onSelect"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return bookingView(bookingKnobSample(values))(parent); },
        bookingKnobCode,
    };
    return knobs;
}

// The first call also builds the examples, states, props, metrics and knobs, as the entry is made
// from them. The fields are filled by position and several strings stand in a row, so two of them
// swapped would compile unnoticed.
const VornBlockEntry& booking()
{
    // The markup sample repeats the contents of bookingServices() and bookingDays() by hand: two
    // services, a day with three slots and a full one. Nothing ties them together, so an edit to
    // those lists must be made in the markup as well.
    static const VornBlockEntry entry{
        QStringLiteral("booking"),
        QStringLiteral("VornBooking"),
        QStringLiteral("BookingBlockView"),
        QStringLiteral("VornBookingStyle"),
        QStringLiteral("Blocks/Booking"),
        VornBlockTier::site,
        QStringLiteral("The booking surface — a title over selectable services and a per-day grid of slot pills; the selection is "
                       "the card's own and is reported through one closure, because the kit books nothing."),
        QStringLiteral("calendar"),
        bookingExamples(),
        bookingStates(),
        bookingProps(),
        bookingMetrics(),
        bookingCode(bookingSample(bookingVisitTitle, bookingTreatmentLabel, QStringLiteral("bookingServices"), QStringLiteral("bookingDays"))),
        QStringLiteral("::booking[title=\"Book a visit\" service-label=Treatment]\n"
                       "- service: Consultation | 30 min | Free\n"
                       "- service: Deep clean | 60 min | $120\n"
                       "- day: 2026-10-01 | 9:00 AM, 10:30 AM, 2:00 PM\n"
                       "- day: 2026-10-02 | full\n"
                       "::"),
        bookingKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
