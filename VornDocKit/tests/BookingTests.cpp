/*
 * Checks the booking card from its text and index rules up to the shown widget and its gallery
 * entry. The plain tests feed literal tables to the static style functions and the adapter, with
 * no window involved. Tests on the BookingCard fixture build a visible card, click its rows and
 * pills, then compare both the check marks and the selections passed to the callback. Several of
 * them take their services and days from the catalog, so editing those samples changes strings and
 * counts expected here. The catalog tests also address states by index, which ties them to the
 * order of the entry's list.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Booking/BookingBlockView.h"
#include "VornDocKit/Blocks/Booking/VornBookingCatalog.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Text = std::optional<QString>;

namespace {

// Cleaning decides by the name or date alone: an entry goes when that is blank and stays
// otherwise, whatever the rest of it holds.
TEST(BookingStyle, CleaningDropsBlankLinesAndKeepsRepeats)
{
    // Four services become three. The first is dropped although it has a duration and a price. "
    // Trim " loses its spaces and its blank duration becomes absent instead of an empty string.
    // Both "Cut" rows stay, in order.
    const QList<VornBookingService> services{{"  ", "30 min", "Free"},
                                             {" Trim ", " \n", "$30"},
                                             {"Cut", {}, {}},
                                             {"Cut", "15 min", "  "}};
    EXPECT_EQ(VornBookingStyle::cleanedServices(services),
              (QList<VornBookingService>{{"Trim", {}, "$30"}, {"Cut", {}, {}}, {"Cut", "15 min", {}}}));
    // Within a day blank slots go but equal ones stay, so four slots shrink to two "9:00 AM". A
    // day left with no slots is kept with an empty list, because the card still has to name it as
    // unavailable. The repeated date is not merged.
    const QList<VornBookingDay> days{{" ", {"9:00 AM"}},
                                     {" 2026-10-03 ", {" 9:00 AM ", "", "  ", "9:00 AM"}},
                                     {"2026-10-04", {"\t", ""}},
                                     {"2026-10-03", {}}};
    EXPECT_EQ(VornBookingStyle::cleanedDays(days),
              (QList<VornBookingDay>{{"2026-10-03", {"9:00 AM", "9:00 AM"}}, {"2026-10-04", {}}, {"2026-10-03", {}}}));
    // The check trims for itself, so it also holds for a day that was not cleaned: " " and ""
    // count as no slots, " 1 " counts as one.
    EXPECT_TRUE(VornBookingStyle::isUnavailable({"x", {" ", ""}}));
    EXPECT_FALSE(VornBookingStyle::isUnavailable({"x", {" 1 "}}));
    // The dot is written only between two parts that have text. With both blank the result is
    // absent, not an empty string, which is why the expected value is an optional.
    const struct {
        Text duration, price;
        Text meta;
    } metas[] = {{"30 min", "Free", "30 min · Free"}, {{}, "$120", "$120"}, {"  ", "$30", "$30"}, {"45 min", {}, "45 min"}, {" ", "\n", {}}};
    for (const auto& c : metas) EXPECT_EQ(VornBookingStyle::serviceMeta({"S", c.duration, c.price}), c.meta);
}

TEST(BookingStyle, HeadingsCountsAndSpokenLabel)
{
    const QList<VornBookingService> two{{"A", {}, {}}, {"B", {}, {}}};
    const QList<VornBookingDay> twoDays{{"d1", {"1"}}, {"d2", {}}};
    // Blank titles and labels fall back to "Booking" and "Service", and a zero count drops out of
    // the counts line together with its separator. The last row has one service and one day, both
    // with blank names, and still counts as empty: counting has to follow cleaning. The spoken
    // label joins title and counts, with "nothing" in lower case after the dash.
    const struct {
        Text title, label;
        QList<VornBookingService> services;
        QList<VornBookingDay> days;
        const char* resolvedTitle;
        const char* resolvedLabel;
        const char* counts;
        bool isEmpty;
        QStringList unavailable;
        const char* spoken;
    } cases[] = {
        {"Book a visit", "Treatment", two, twoDays, "Book a visit", "Treatment", "2 services · 2 days", false, {"d2"}, "Book a visit — 2 services · 2 days"},
        {" \n ", "  ", two.first(1), twoDays.first(1), "Booking", "Service", "1 service · 1 day", false, {}, "Booking — 1 service · 1 day"},
        {{}, {}, two, {}, "Booking", "Service", "2 services", false, {}, "Booking — 2 services"},
        {{}, {}, {}, twoDays, "Booking", "Service", "2 days", false, {"d2"}, "Booking — 2 days"},
        {{}, {}, {}, {}, "Booking", "Service", "Nothing to book", true, {}, "Booking — nothing to book"},
        {{}, {}, {{" ", "1", "2"}}, {{"\t", {"1"}}}, "Booking", "Service", "Nothing to book", true, {}, "Booking — nothing to book"},
    };
    for (const auto& c : cases) {
        const VornBookingStyle style = VornBookingStyle::resolve(c.title, c.label, c.services, c.days);
        // The expected texts are plain char strings holding a middle dot and a dash, so they have
        // to be decoded as UTF-8 before comparing.
        EXPECT_EQ(style.title, QString::fromUtf8(c.resolvedTitle));
        EXPECT_EQ(style.serviceLabel, QString::fromUtf8(c.resolvedLabel));
        EXPECT_EQ(style.countsLabel, QString::fromUtf8(c.counts));
        EXPECT_EQ(style.isEmpty, c.isEmpty);
        EXPECT_EQ(style.unavailableDates, c.unavailable);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.spoken));
    }
    // A negative count reads like zero, and large numbers get no grouping mark.
    EXPECT_EQ(VornBookingStyle::countsLabelFor(-1, 0), QStringLiteral("Nothing to book"));
    EXPECT_EQ(VornBookingStyle::countsLabelFor(1000, 1), QStringLiteral("1000 services · 1 day"));
}

TEST(BookingStyle, ChosenServiceAndSelection)
{
    // A missing or out-of-range pick falls back to index 0: with three services 2 stands, while 3,
    // 5 and -1 all give 0. With no services there is no answer, even for a pick of 0.
    const struct {
        std::optional<int> picked;
        int count;
        std::optional<int> chosen;
    } chosen[] = {{{}, 3, 0}, {5, 3, 0}, {-1, 3, 0}, {2, 3, 2}, {3, 3, 0}, {{}, 0, {}}, {0, 0, {}}};
    for (const auto& c : chosen) EXPECT_EQ(VornBookingStyle::selectedService(c.picked, c.count), c.chosen);
    const QList<VornBookingService> services{{"Consultation", {}, {}}, {"Deep clean", {}, {}}};
    const QList<VornBookingDay> days{{"2026-10-01", {"9:00 AM", "10:30 AM"}}, {"2026-10-02", {}}};
    using Pick = std::optional<VornBookingSelection>;
    // A selection is lenient about the service and strict about the slot. Service 7 of 2 becomes
    // "Consultation", but day 2, day -1, slot 2 and slot -1 give no selection at all. Day 1 exists
    // yet has no slots, so slot 0 fails there too. An empty service list still yields a selection,
    // with its service absent.
    const struct {
        QList<VornBookingService> services;
        std::optional<int> service;
        int day, slot;
        Pick selection;
    } picks[] = {
        {services, {}, 0, 1, VornBookingSelection{"Consultation", "2026-10-01", "10:30 AM"}},
        {services, 1, 0, 0, VornBookingSelection{"Deep clean", "2026-10-01", "9:00 AM"}},
        {services, 7, 0, 0, VornBookingSelection{"Consultation", "2026-10-01", "9:00 AM"}},
        {{}, 1, 0, 0, VornBookingSelection{std::nullopt, "2026-10-01", "9:00 AM"}},
        {services, {}, 1, 0, {}},
        {services, {}, 2, 0, {}},
        {services, {}, -1, 0, {}},
        {services, {}, 0, 2, {}},
        {services, {}, 0, -1, {}},
    };
    for (const auto& c : picks) EXPECT_EQ(VornBookingStyle::selection(c.services, days, c.service, c.day, c.slot), c.selection);
}

// The adapter must not trim: cleaning belongs to the style, and " $1 " has to arrive there with
// its spaces. A null QString equals an empty one in Qt, so the last slot and date compare as "".
TEST(BookingAdapter, CopiesEveryFieldUnchanged)
{
    EXPECT_EQ(BookingBlockView::services({{" ", std::nullopt, QStringLiteral(" $1 ")}, {QStringLiteral("A"), QStringLiteral("1h"), std::nullopt}}),
              (QList<VornBookingService>{{" ", {}, " $1 "}, {"A", "1h", {}}}));
    EXPECT_EQ(BookingBlockView::days({{QStringLiteral(" 2026-10-01 "), {QStringLiteral(" 9 "), QString()}}, {QString(), {}}}),
              (QList<VornBookingDay>{{" 2026-10-01 ", {" 9 ", ""}}, {"", {}}}));
}

// Fixture for tests that need a real, visible card in a known colour scheme.
class BookingCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any card is made, since Qt cannot construct a widget without an application
        // object.
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
    }
    // The scheme object is shared, so a forced value left behind would reach tests that run later
    // in the same process. GoogleTest runs this after a failed ASSERT as well.
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
    // Returns a visible card at its final size, owned by the caller. Events are settled twice:
    // first so the layout knows its width, then so the new height reaches the children before a
    // test clicks them or reads their positions.
    static std::unique_ptr<VornBooking> shown(VornBooking::Props props, int width = 460)
    {
        auto card = std::make_unique<VornBooking>(std::move(props));
        // The 400 is only a starting height; the real one depends on how the content fits the
        // width.
        card->resize(width, 400);
        card->show();
        Grab::settleEvents();
        // QWidget answers -1 when its layout has no height for a width, so anything not above zero
        // falls back to the size hint.
        card->resize(width, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : card->sizeHint().height());
        Grab::settleEvents();
        return card;
    }
    // Writes the check marks as one string: a star or dot per service row, a bar, then the pills
    // of each day, each day closed by its own bar. "*.|...||" reads as first of two services
    // checked, three free pills on the first day, and a second day without slots. An empty day
    // still adds its bar, so day positions stay readable.
    static QString chosen(const VornBooking& card)
    {
        QString marks;
        for (QAbstractButton* row : card.serviceRows()) marks += row->isChecked() ? u'*' : u'.';
        marks += u'|';
        for (const auto& day : card.slotPills()) {
            for (QAbstractButton* pill : day) marks += pill->isChecked() ? u'*' : u'.';
            marks += u'|';
        }
        return marks;
    }
};

TEST_F(BookingCard, PicksAndReports)
{
    // The callback holds this list by reference. Declaring it before the card makes it outlive the
    // card.
    QList<VornBookingSelection> reports;
    auto card = shown({"Book a visit", "Treatment", Catalog::bookingServices(), Catalog::bookingDays(),
                       [&reports](const VornBookingSelection& selection) { reports << selection; }});
    // The first service is marked before any click, while no slot is preselected.
    EXPECT_EQ(chosen(*card), QStringLiteral("*.|...||"));
    // A service click before any slot reports nothing.
    QTest::mouseClick(card->serviceRows()[1], Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    QTest::mouseClick(card->serviceRows()[0], Qt::LeftButton);
    QTest::mouseClick(card->slotPills()[0][1], Qt::LeftButton);
    // Stops here on a mismatch, because last() on an empty list is undefined.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.last(), (VornBookingSelection{"Consultation", "2026-10-01", "10:30 AM"}));
    // Then every service click reports again at once, with the same slot.
    QTest::mouseClick(card->serviceRows()[1], Qt::LeftButton);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.last(), (VornBookingSelection{"Deep clean", "2026-10-01", "10:30 AM"}));
    QTest::mouseClick(card->serviceRows()[1], Qt::LeftButton);
    EXPECT_EQ(reports.size(), 3);
    // The same slot twice reports twice.
    QTest::mouseClick(card->slotPills()[0][1], Qt::LeftButton);
    QTest::mouseClick(card->slotPills()[0][1], Qt::LeftButton);
    // One report came from the first slot click, two from service clicks and two from repeating
    // the slot: five. The repeats do not toggle anything off, as the marks below show.
    EXPECT_EQ(reports.size(), 5);
    EXPECT_EQ(chosen(*card), QStringLiteral(".*|.*.||"));
    // isVisible() is true only if the parents are shown too, so this needs the card from shown().
    // The catalog's second day has no slots, which brings the label up.
    EXPECT_TRUE(card->findChild<QLabel*>(QStringLiteral("booking.unavailable"))->isVisible());
}

TEST_F(BookingCard, FirstServiceUntilAnotherIsPickedAndOnePillPerCard)
{
    QList<VornBookingSelection> reports;
    const QList<VornBookingDay> days{{"Mon", {"9", "10"}}, {"Tue", {"11", "12"}}};
    auto card = shown({{}, {}, Catalog::bookingServices(), days, [&reports](const VornBookingSelection& s) { reports << s; }});
    // No service row has been clicked, so the report carries the fallback to the first service.
    QTest::mouseClick(card->slotPills()[0][0], Qt::LeftButton);
    EXPECT_EQ(reports.last().service, QStringLiteral("Consultation"));
    // The earlier pill on "Mon" must clear: the card holds a single day and slot pair, not one
    // pick per day.
    QTest::mouseClick(card->slotPills()[1][1], Qt::LeftButton);
    EXPECT_EQ(chosen(*card), QStringLiteral("*.|..|.*|"));
    EXPECT_EQ(reports.last(), (VornBookingSelection{"Consultation", "Tue", "12"}));
    // Picks survive new inputs; one that no longer fits highlights and reports nothing.
    card->setProps({{}, {}, Catalog::bookingServices().first(1), days.first(1), [&reports](const VornBookingSelection& s) { reports << s; }});
    // The held pick is day 1, slot 1, and only day 0 is left, so no pill is marked.
    EXPECT_EQ(chosen(*card), QStringLiteral("*|..|"));
    const auto before = reports.size();
    // Service index 0 is valid, but without a fitting slot there is still no selection to report.
    QTest::mouseClick(card->serviceRows()[0], Qt::LeftButton);
    EXPECT_EQ(reports.size(), before);
}

TEST_F(BookingCard, WithoutCallbackClicksOnlyMoveTheHighlight)
{
    auto card = shown({"Book a visit", {}, Catalog::bookingServices(), Catalog::bookingDays(), {}});
    QTest::mouseClick(card->serviceRows()[1], Qt::LeftButton);
    QTest::mouseClick(card->slotPills()[0][2], Qt::LeftButton);
    EXPECT_EQ(chosen(*card), QStringLiteral(".*|..*||"));
    // Day first, then slot, both from zero: the third pill of the first day is (0, 2). The pick is
    // stored even though nobody is told about it.
    EXPECT_EQ(card->pickedSlot(), std::pair(0, 2));
    // Days without services: the report has no service.
    QList<VornBookingSelection> reports;
    auto slotsOnly = shown({"Office hours", {}, {}, Catalog::bookingDays(), [&reports](const VornBookingSelection& s) { reports << s; }});
    EXPECT_TRUE(slotsOnly->serviceRows().isEmpty());
    QTest::mouseClick(slotsOnly->slotPills()[0][0], Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].service, std::nullopt);
    // Services without days never report.
    reports.clear();
    auto servicesOnly = shown({"Menu", {}, Catalog::bookingServices(), {}, [&reports](const VornBookingSelection& s) { reports << s; }});
    QTest::mouseClick(servicesOnly->serviceRows()[1], Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(servicesOnly->slotPills().isEmpty());
}

TEST_F(BookingCard, HeadPlacardAndSections)
{
    auto empty = shown({});
    // A fatal check, since the lines below go through this pointer.
    ASSERT_NE(empty->placard(), nullptr);
    EXPECT_EQ(empty->placard()->icon(), QStringLiteral("calendar"));
    EXPECT_EQ(empty->placard()->label(), QStringLiteral("Booking"));
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no services or days declared"));
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("booking.counts"))->text(), QStringLiteral("Nothing to book"));
    EXPECT_EQ(empty->head()->accessibleLabel(), QStringLiteral("Booking — nothing to book"));
    // The head is spoken as one phrase, so its child labels are hidden from assistive tools;
    // otherwise title and counts would be read twice.
    EXPECT_TRUE(empty->head()->accessibleChildrenHidden());
    // QRect::bottom() is the last row inside the rectangle, so a greater y means the two do not
    // overlap.
    EXPECT_GT(empty->placard()->y(), empty->head()->geometry().bottom());
    auto full = shown({"Book a visit", {}, Catalog::bookingServices(), Catalog::bookingDays(), {}});
    EXPECT_EQ(full->placard(), nullptr);
    EXPECT_EQ(full->head()->accessibleLabel(), QStringLiteral("Book a visit — 2 services · 2 days"));
    // One heading for the services and one for each of the two days. The indexes below rely on
    // findChildren returning them in that order.
    const QList<QLabel*> sections = full->findChildren<QLabel*>(QStringLiteral("booking.section"));
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0]->text(), QStringLiteral("Service"));
    // Capitals come from the font alone, so text() still returns "Service" in mixed case.
    EXPECT_EQ(sections[0]->font().capitalization(), QFont::AllUppercase);
    EXPECT_EQ(sections[1]->text(), QStringLiteral("2026-10-01"));
    // 16 points of padding, 14 between the head and the service section.
    EXPECT_EQ(full->head()->mapTo(full.get(), QPoint(0, 0)), QPoint(16, 16));
    // Both ends are mapped into the card, so the result does not depend on which parent holds the
    // label. Using the head's height instead of its last row gives the exact gap.
    EXPECT_EQ(sections[0]->mapTo(full.get(), QPoint(0, 0)).y() - full->head()->mapTo(full.get(), QPoint(0, full->head()->height())).y(), 14);
}

TEST_F(BookingCard, SlotColumnsAtTheirLeastWidth)
{
    QStringList times;
    for (int hour = 8; hour < 18; ++hour) times << QStringLiteral("%1:00").arg(hour);
    // Padding takes 32, a pill needs 84 and a gap 6, so n columns fit when 84n + 6(n - 1) is at
    // most the width less 32. At 460 that leaves 428: four need 354, five would need 444. At 206
    // two fit exactly with 174; one point less gives a single column.
    const struct {
        int width, columns;
    } cases[] = {{460, 4}, {300, 3}, {32 + 84, 1}, {32 + 84 * 2 + 6, 2}, {32 + 84 * 2 + 5, 1}};
    for (const auto& c : cases) {
        auto card = shown({{}, {}, {}, {{"Mon", times}}, {}}, c.width);
        // A dynamic_cast of null is null, so the one check below covers both a missing child and
        // one of another type.
        auto* grid = dynamic_cast<VornDocAdaptiveGrid*>(card->findChild<QWidget*>(QStringLiteral("booking.slots")));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns(), c.columns) << c.width;
        ASSERT_EQ(card->slotPills().size(), 1);
        const QList<QAbstractButton*>& pills = card->slotPills()[0];
        ASSERT_EQ(pills.size(), 10);
        // Leftover width is shared out: four columns in 428 leave 410 after three gaps, about 102
        // for each pill.
        EXPECT_GE(pills[0]->width(), 84);
        // Pills fill their cell, 6 points apart across and down.
        if (c.columns > 1) EXPECT_EQ(pills[1]->x() - pills[0]->geometry().right() - 1, 6);
        // The pill at index columns is the first of the second row. Ten pills and at most four
        // columns ensure it exists. The extra 1 is there because bottom() names the last row
        // inside the pill.
        EXPECT_EQ(pills[c.columns]->y() - pills[0]->geometry().bottom() - 1, 6);
    }
}

TEST(BookingCatalog, EntryStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::booking();
    EXPECT_EQ(entry.block, QStringLiteral("booking"));
    EXPECT_EQ(entry.component, QStringLiteral("VornBooking"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Booking"));
    EXPECT_EQ(entry.glyph, QStringLiteral("calendar"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornBooking({.title = "Book a visit", .serviceLabel = "Treatment", .services = VornBlockCatalog::bookingServices(), .days = VornBlockCatalog::bookingDays()})));
    EXPECT_EQ(entry.vornUsage.count(u'\n'), 5);
    EXPECT_FALSE(entry.vornUsage.endsWith(u'\n'));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornBooking({.title = "Book a visit", .services = VornBlockCatalog::bookingServices(), .days = VornBlockCatalog::bookingDays(), .onSelect = [](const auto&) {}})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornBooking()));
    // One row per state, in the entry's order. An em dash stands for an empty list, and the
    // figures are those after cleaning, so the "Ragged" state shows one service and one day.
    const QStringList listed[] = {
        {"title=Book a visit", "service label=Treatment", "counts=2 services · 2 days", "isEmpty=false", "services=Consultation, Deep clean", "unavailable=2026-10-02"},
        {"title=Booking", "service label=Service", "counts=2 days", "isEmpty=false", "services=—", "unavailable=2026-10-02"},
        {"title=Tailor", "service label=Service", "counts=1 service · 1 day", "isEmpty=false", "services=Fitting", "unavailable=—"},
        {"title=Menu", "service label=Service", "counts=2 services", "isEmpty=false", "services=Consultation, Deep clean", "unavailable=—"},
        {"title=Ragged", "service label=Service", "counts=1 service · 1 day", "isEmpty=false", "services=Trim", "unavailable=—"},
        {"title=Booking", "service label=Service", "counts=2 services · 2 days", "isEmpty=false", "services=Consultation, Deep clean", "unavailable=2026-10-02"},
        {"title=Booking", "service label=Service", "counts=Nothing to book", "isEmpty=true", "services=—", "unavailable=—"},
    };
    // Fatal, because the loop indexes both lists up to 6.
    ASSERT_EQ(entry.states.size(), 7);
    for (int index = 0; index < 7; ++index) EXPECT_EQ(galleryValueLines(entry.states[index].values), listed[index]) << index;
    EXPECT_EQ(entry.metrics.size(), 16);
    EXPECT_EQ(entry.props.size(), 5);
    const VornBlockKnobs& panel = *entry.knobs;
    // The panel's defaults must give the same code as the entry's usage text, so the two cannot
    // drift apart.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // A knob missing from the values counts as off, and a prop that is off is left out of the
    // code.
    EXPECT_EQ(panel.code(knobs({})), QStringLiteral("VornBooking()"));
    EXPECT_EQ(panel.code(knobs({{"days", true}, {"onSelect", true}})), HOST_CODE(VornBooking({.days = VornBlockCatalog::bookingDays(), .onSelect = [](const auto&) {}})));
    EXPECT_EQ(Catalog::bookingKnobProps(knobs({{"labels", true}, {"onSelect", true}})), (Catalog::BookingKnobProps{true, false, false, true}));
}

TEST_F(BookingCard, KnobViewsAndTheRaggedState)
{
    const VornBlockKnobs& panel = *Catalog::booking().knobs;
    // Built without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QWidget> bare(panel.view(knobs({{"labels", true}}), nullptr));
    // The cast is unchecked: the knob view has to return the card itself, not a wrapper around it.
    auto* card = static_cast<VornBooking*>(bare.get());
    // Labels alone leave nothing to book, so the placard stays although the title is set.
    EXPECT_NE(card->placard(), nullptr);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("booking.title"))->text(), QStringLiteral("Book a visit"));
    // Index 4 is the state titled "Ragged" in the list above; reordering the states means changing
    // it here.
    std::unique_ptr<QWidget> ragged(Catalog::booking().states[4].view(nullptr));
    auto* raggedCard = static_cast<VornBooking*>(ragged.get());
    ASSERT_EQ(raggedCard->serviceRows().size(), 1);
    EXPECT_EQ(raggedCard->serviceRows()[0]->text(), QStringLiteral("Trim"));
    ASSERT_EQ(raggedCard->slotPills().size(), 1);
    ASSERT_EQ(raggedCard->slotPills()[0].size(), 1);
    EXPECT_EQ(raggedCard->slotPills()[0][0]->text(), QStringLiteral("9:00 AM"));
}

TEST_F(BookingCard, Pictures) { grabGalleryPictures(Catalog::booking(), Catalog::bookingExampleWidth, false); }

} // namespace
