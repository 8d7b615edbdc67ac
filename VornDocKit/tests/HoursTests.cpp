/*
 * Takes the hours block from plain data to pixels: rows are resolved into display lines, parsed
 * rows and the weekday are adapted for the view, and a real card is shown and measured. The style
 * tests call VornHoursStyle::resolve directly and need no application, while tests that build
 * widgets call kitTestApp() first. The card tests get their widget from one fixture helper, which
 * settles its layout before geometry is read. The document clock, the TZ variable and the colour
 * scheme belong to the whole process, so the code that changes them also sets them back. The
 * catalog test ties the example code, the listed states and the knobs to the same week of data.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Hours/HoursBlockView.h"
#include "VornDocKit/Blocks/Hours/VornHoursCatalog.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Renderer/VornDocClock.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QLabel>
#include <QProcess>
#include <gtest/gtest.h>

#include <time.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Text = std::optional<QString>;

namespace {


// A line counts as closed when its row has no opening minute, or when its text, trimmed and with
// case ignored, is exactly "closed". The closing minute does not decide: Friday with 540 and no
// end stays open, while Saturday with only an end is closed.
TEST(HoursStyle, TheClosedRuleLabelsAndToday)
{
    const struct {
        // The row holds the weekday number, day label, opening and closing minute of the day, and
        // text. Monday's 660 is 11 x 60, so 11am, and 1260 is 21 x 60, so 9pm.
        VornHoursRow row;
        // Compared with the row's weekday number as it stands: 7 matches 7 and marks the line as
        // today although it names no weekday. Without a value no line is marked.
        std::optional<int> today;
        // The label is trimmed, and a blank one falls back to the name of the weekday, as 4 gives
        // "Thursday". The numbers 7 and -1 have no name, so the label stays empty.
        const char* day;
        // The authored text is trimmed but keeps its case, and a blank text reads "Closed" even
        // for the Friday row that is not counted as closed.
        const char* hours;
        bool isToday, isClosed;
    } cases[] = {
        {{1, "Monday", 660, 1260, "11am - 9pm"}, 1, "Monday", "11am - 9pm", true, false},
        {{2, "Tue", {}, {}, "By appointment"}, {}, "Tue", "By appointment", false, true},
        {{3, "Wed", 540, 1020, "closed"}, 3, "Wed", "closed", true, true},
        {{3, "Wed", 540, 1020, " CLOSED \n"}, {}, "Wed", "CLOSED", false, true},
        {{3, "Wed", 540, 1020, "Closed for lunch"}, {}, "Wed", "Closed for lunch", false, false},
        {{5, "Fri", {}, {}, "  "}, {}, "Fri", "Closed", false, true},
        {{5, "Fri", 540, {}, ""}, {}, "Fri", "Closed", false, false},
        {{6, "Sat", {}, 1020, "9am - 5pm"}, {}, "Sat", "9am - 5pm", false, true},
        {{4, "  ", 540, 1020, "9am - 5pm"}, 4, "Thursday", "9am - 5pm", true, false},
        {{7, "", 540, 1020, "x"}, 7, "", "x", true, false},
        {{-1, "\t", 540, 1020, "x"}, {}, "", "x", false, false},
        {{0, " Sun ", {}, {}, "Closed"}, 0, "Sun", "Closed", true, true},
    };
    for (const auto& c : cases) {
        const VornHoursStyle style = VornHoursStyle::resolve(std::nullopt, std::nullopt, {c.row}, c.today);
        // Stops the test here if the count is wrong, since the next line indexes the list.
        ASSERT_EQ(style.lines.size(), 1);
        const VornHoursLine& line = style.lines[0];
        EXPECT_EQ(line.dayLabel, QString::fromUtf8(c.day)) << c.row.text.toStdString();
        EXPECT_EQ(line.hoursText, QString::fromUtf8(c.hours)) << c.row.text.toStdString();
        EXPECT_EQ(line.isToday, c.isToday) << c.row.text.toStdString();
        EXPECT_EQ(line.isClosed, c.isClosed) << c.row.text.toStdString();
        // With one row per case the total can be 0 or 1, so it has to agree with the line's own
        // flag.
        EXPECT_EQ(style.closedCount, c.isClosed ? 1 : 0);
    }
}

// The spoken label joins the title, the zone and today's day with its hours by long dashes, and
// leaves out a part that has no value.
TEST(HoursStyle, HeadingTodayIndexAndSpokenLabel)
{
    // A split day: two rows share weekday 1. Both lines are marked as today, but the index and the
    // spoken label take the first, giving 0 and "10am - 3pm".
    const QList<VornHoursRow> twoMondays{{1, "Monday", 600, 900, "10am - 3pm"}, {0, "Sunday", {}, {}, "Closed"}, {1, "Monday", 1020, 1320, "5pm - 10pm"}};
    const struct {
        // Both are trimmed. A blank title becomes "Hours", whereas a blank zone becomes no value
        // at all.
        Text title, timezone;
        QList<VornHoursRow> rows;
        std::optional<int> today;
        const char* resolvedTitle;
        Text resolvedZone;
        // A position in the list, not a weekday: Sunday is weekday 0 but stands last in the week,
        // so today 0 gives index 6. A weekday that no row carries gives no index.
        std::optional<int> todayIndex;
        int closed;
        // Depends on the rows alone; the "Bar" case has a title, a zone and a today, and still
        // counts as empty.
        bool isEmpty;
        const char* spoken;
    } cases[] = {
        {"Hours", "America/Los_Angeles", Catalog::hoursWeek(), 1, "Hours", "America/Los_Angeles", 0, 1, false,
         "Hours — America/Los_Angeles — today Monday, 11am - 9pm"},
        {"   ", "  ", Catalog::hoursWeek(), 1, "Hours", {}, 0, 1, false, "Hours — today Monday, 11am - 9pm"},
        {"Hours", {}, Catalog::hoursWeek(), {}, "Hours", {}, {}, 1, false, "Hours"},
        {"Hours", {}, Catalog::hoursWeek(), 0, "Hours", {}, 6, 1, false, "Hours — today Sunday, Closed"},
        {"Kitchen", {}, Catalog::hoursParsed(), 3, "Kitchen", {}, {}, 1, false, "Kitchen"},
        {{}, {}, twoMondays, 1, "Hours", {}, 0, 1, false, "Hours — today Monday, 10am - 3pm"},
        {{}, {}, Catalog::hoursRagged(), 3, "Hours", {}, 1, 3, false, "Hours — today Wed, closed"},
        {" Bar ", "Europe/Paris", {}, 2, "Bar", "Europe/Paris", {}, 0, true, "Bar — Europe/Paris"},
    };
    for (const auto& c : cases) {
        const VornHoursStyle style = VornHoursStyle::resolve(c.title, c.timezone, c.rows, c.today);
        EXPECT_EQ(style.title, QString::fromUtf8(c.resolvedTitle));
        EXPECT_EQ(style.timezone, c.resolvedZone);
        EXPECT_EQ(style.todayIndex, c.todayIndex);
        EXPECT_EQ(style.closedCount, c.closed);
        EXPECT_EQ(style.isEmpty, c.isEmpty);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.spoken));
        // Rows are neither merged nor dropped, even when a weekday repeats.
        EXPECT_EQ(style.lines.size(), c.rows.size());
    }
    const VornHoursStyle both = VornHoursStyle::resolve({}, {}, twoMondays, 1);
    EXPECT_TRUE(both.lines[0].isToday && both.lines[2].isToday);
    EXPECT_EQ(both.lines[2].index, 2);
}

// The adapter copies the parsed strings with their spaces, so " Mon " arrives untrimmed; trimming
// happens later, when the style is resolved.
TEST(HoursAdapter, RowsAndTheWeekdayOfTheMachine)
{
    const std::vector<VorndocRender::NativeHoursRow> parsed{{1, QStringLiteral(" Mon "), 660, 1260, QStringLiteral(" 11 ")},
                                                            {0, QStringLiteral("Sun"), std::nullopt, std::nullopt, QStringLiteral("Closed")}};
    EXPECT_EQ(HoursBlockView::rows(parsed), (QList<VornHoursRow>{{1, " Mon ", 660, 1260, " 11 "}, {0, "Sun", {}, {}, "Closed"}}));
    // Sunday noon UTC is Monday at +14; 10:00 UTC on the Sunday is still Saturday at -11.
    const QDateTime instant = QDateTime::fromString(QStringLiteral("2026-03-08T12:00:00Z"), Qt::ISODate);
    // Weekdays count from Sunday 0 to Saturday 6. QDate::dayOfWeek gives 7 for a Sunday, so this
    // case tells the two numberings apart.
    EXPECT_EQ(HoursBlockView::today(instant, QTimeZone::utc()), 0);
    EXPECT_EQ(HoursBlockView::today(instant, QTimeZone("Pacific/Kiritimati")), 1);
    EXPECT_EQ(HoursBlockView::today(QDateTime::fromString(QStringLiteral("2026-03-08T10:00:00Z"), Qt::ISODate), QTimeZone("Pacific/Pago_Pago")), 6);
}

// The machine's zone as the TZ variable names it, against the weekday `date +%w` gives in that zone at
// the same instant.
TEST(HoursAdapter, TodayFollowsTheMachinesZone)
{
    kitTestApp();
    const QByteArray saved = qgetenv("TZ");
    // At 10:30 UTC on this Sunday it is 00:30 on Monday at +14 and 23:30 on Saturday at -11. The
    // two zones must therefore give 1 and 6, and a block that used UTC would give 0 for both.
    const qint64 seconds = QDateTime::fromString(QStringLiteral("2026-03-08T10:30:00Z"), Qt::ISODate).toSecsSinceEpoch();
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        qputenv("TZ", zone);
        // Makes the C library read the changed variable now; otherwise it may keep working with
        // the zone it loaded earlier.
        tzset();
        QProcess date;
        // The child process inherits TZ from this one, so its answer is worked out in the zone
        // just set.
        date.start(QStringLiteral("date"), {QStringLiteral("-d"), QStringLiteral("@%1").arg(seconds), QStringLiteral("+%w")});
        ASSERT_TRUE(date.waitForFinished(30000));
        // Unreadable output turns into 0, a Sunday, which is right in neither zone, so a failed
        // run of the command cannot pass as a match.
        const int expected = QString::fromLatin1(date.readAllStandardOutput()).trimmed().toInt();
        // The clock has to be in place before the block is built, because the block's props are
        // read straight after construction.
        VornDocClock::install(std::make_shared<FixedDocClock>(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())));
        HoursBlockView block(VorndocRender::block::Hours{});
        EXPECT_EQ(block.hours()->props().today, expected) << zone;
        // Confirms that Qt follows the variable too, so the weekday above was not right by chance.
        EXPECT_EQ(QTimeZone::systemTimeZoneId(), QByteArray(zone));
    }
    VornDocClock::install(nullptr);
    // An unset variable and an empty one both read back as empty here, and both end up unset.
    if (saved.isEmpty()) qunsetenv("TZ");
    else qputenv("TZ", saved);
    tzset();
}

// Holds the shared colour scheme at light while a card is tested, so inks are compared under a
// known appearance, and releases it afterwards for the tests that follow.
class HoursCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
    }
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
    // Gives back a visible card at the height it asks for. The 300 is a provisional height: the
    // card is shown and its events settled first, so that the height is asked of a finished
    // layout.
    static std::unique_ptr<VornHours> shown(VornHours::Props props, int width = 400)
    {
        auto card = std::make_unique<VornHours>(std::move(props));
        card->resize(width, 300);
        card->show();
        Grab::settleEvents();
        // A widget without a height for its width answers -1, and then the size hint supplies the
        // height.
        card->resize(width, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : card->sizeHint().height());
        Grab::settleEvents();
        return card;
    }
};

TEST_F(HoursCard, TheWeekWithMondayToday)
{
    auto card = shown({"Hours", "America/Los_Angeles", Catalog::hoursWeek(), 1});
    EXPECT_EQ(card->card()->accessibleLabel(), QStringLiteral("Hours — America/Los_Angeles — today Monday, 11am - 9pm"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("hours.timezone"))->text(), QStringLiteral("America/Los_Angeles"));
    // The card's label already speaks the title, zone and today, so the head keeps its own labels
    // out of the accessible tree.
    EXPECT_TRUE(card->findChild<VornDocAccessibleGroup*>(QStringLiteral("hours.head"))->accessibleChildrenHidden());
    const auto rows = card->rows();
    ASSERT_EQ(rows.size(), 7);
    const VornDocEnvironment environment = VornDocEnvironment::of(card.get());
    for (int index = 0; index < 7; ++index) {
        // The cast is unchecked and relies on both widgets of a pair being labels.
        auto* day = static_cast<QLabel*>(rows[index].first);
        auto* hours = static_cast<QLabel*>(rows[index].second);
        EXPECT_EQ(day->width(), 112);
        // QRect::right() is x + width - 1, hence the extra 1. A day label at x 0 with width 112
        // has its right at 111, and hours at x 124 give 124 - 111 - 1 = 12.
        EXPECT_EQ(hours->x() - day->geometry().right() - 1, 12);
        // Today changes the weight and closed changes the ink, independently of each other: Monday
        // is demibold in primary ink, Sunday normal in secondary ink.
        const bool today = index == 0, closed = index == 6;
        EXPECT_EQ(day->font().weight(), today ? QFont::DemiBold : QFont::Normal) << index;
        EXPECT_EQ(hours->font().weight(), today ? QFont::DemiBold : QFont::Normal) << index;
        const QColor ink = inkColor(closed ? Ink::secondary : Ink::primary, environment);
        EXPECT_EQ(day->palette().color(QPalette::WindowText), ink) << index;
        EXPECT_EQ(hours->palette().color(QPalette::WindowText), ink) << index;
    }
    EXPECT_EQ(static_cast<QLabel*>(rows[6].first)->text(), QStringLiteral("Sunday"));
    // The row spacing is measured between the widgets that hold the labels, with the same
    // correction of 1 for QRect::bottom().
    EXPECT_EQ(rows[1].first->parentWidget()->y() - rows[0].first->parentWidget()->geometry().bottom() - 1, 6);
    EXPECT_EQ(card->findChild<VornDocAccessibleGroup*>(QStringLiteral("hours.row"))->accessibleLabel(), QStringLiteral("Monday, 11am - 9pm"));
}

TEST_F(HoursCard, PlacardNoTodayAndLongClosedText)
{
    auto empty = shown({});
    ASSERT_NE(empty->placard(), nullptr);
    EXPECT_EQ(empty->placard()->icon(), QStringLiteral("clock"));
    EXPECT_EQ(empty->placard()->label(), QStringLiteral("Hours"));
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no days authored"));
    // A title is trimmed and takes the place of "Hours" on the placard; a today without rows does
    // not bring up the week.
    auto titled = shown({"  Bar  ", {}, {}, 2});
    EXPECT_EQ(titled->placard()->label(), QStringLiteral("Bar"));
    auto noToday = shown({"Kitchen", {}, Catalog::hoursWeek(), {}});
    for (const auto& [day, hours] : noToday->rows()) EXPECT_EQ(day->font().weight(), QFont::Normal);
    EXPECT_EQ(noToday->card()->accessibleLabel(), QStringLiteral("Kitchen"));
    const QString note = QStringLiteral("Closed for the season while the kitchen is rebuilt; the bar opens again in spring");
    auto wrapped = shown({{}, {}, {{3, "Wed", {}, {}, note}}, {}}, 320);
    const auto [day, hours] = wrapped->rows().first();
    EXPECT_EQ(day->width(), 112);
    // Heights are whole numbers, so exceeding twice the line height less 1 means room for at least
    // two lines: the long text wraps while the day column keeps its 112.
    EXPECT_GT(hours->height(), 2 * QFontMetrics(hours->font()).height() - 1);
    EXPECT_EQ(static_cast<QLabel*>(hours)->text(), note);
}

TEST(HoursCatalog, EntryStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::hours();
    EXPECT_EQ(entry.block, QStringLiteral("hours"));
    EXPECT_EQ(entry.component, QStringLiteral("VornHours"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Hours"));
    EXPECT_EQ(entry.glyph, QStringLiteral("clock"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornHours({.title = "Hours", .timezone = "America/Los_Angeles", .rows = VornBlockCatalog::hoursWeek(), .today = 1})));
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornHours({.rows = VornBlockCatalog::hoursWeek(), .today = 1})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornHours()));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::hours[title=\"Hours\" timezone=\"America/Los_Angeles\"]\n- Monday: 11am - 9pm\n- Sunday: Closed\n::"));
    // One list per state, in the order of entry.states, where a dash stands for a value that is
    // absent. The third list shows Sunday, weekday 0, as a real today and not as a missing one.
    const QStringList listed[] = {
        {"title=Hours", "timezone=America/Los_Angeles", "rows=7", "today=Monday", "closed=1", "isEmpty=false"},
        {"title=Hours", "timezone=—", "rows=7", "today=Monday", "closed=1", "isEmpty=false"},
        {"title=Hours", "timezone=—", "rows=7", "today=Sunday", "closed=1", "isEmpty=false"},
        {"title=Hours", "timezone=—", "rows=7", "today=—", "closed=1", "isEmpty=false"},
        {"title=Hours", "timezone=—", "rows=4", "today=Wed", "closed=3", "isEmpty=false"},
        {"title=Hours", "timezone=—", "rows=0", "today=—", "closed=0", "isEmpty=true"},
    };
    // Has to hold before the loop indexes both lists up to 5.
    ASSERT_EQ(entry.states.size(), 6);
    for (int index = 0; index < 6; ++index) EXPECT_EQ(galleryValueLines(entry.states[index].values), listed[index]) << index;
    EXPECT_EQ(entry.metrics.size(), 7);
    EXPECT_EQ(entry.props.size(), 4);
    const VornBlockKnobs& panel = *entry.knobs;
    // The panel starts out on the code shown as the entry's usage, and with no knob set it shrinks
    // to a bare constructor call.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    EXPECT_EQ(panel.code(knobs({})), QStringLiteral("VornHours()"));
    EXPECT_EQ(panel.code(knobs({{"rows", true}, {"today", true}})), entry.examples[1].code);
    // The knobs map to flags by position, and today is the fourth.
    EXPECT_EQ(Catalog::hoursKnobProps(knobs({{"today", true}})), (Catalog::HoursKnobProps{false, false, false, true}));
    kitTestApp();
    // The view is made without a parent, so the unique_ptr owns it. A title and a today without
    // rows still lead to the placard.
    std::unique_ptr<QWidget> noRows(panel.view(knobs({{"title", true}, {"today", true}}), nullptr));
    EXPECT_NE(static_cast<VornHours*>(noRows.get())->placard(), nullptr);
    std::unique_ptr<QWidget> untitled(panel.view(knobs({{"rows", true}}), nullptr));
    EXPECT_EQ(untitled->findChild<QLabel*>(QStringLiteral("hours.title"))->text(), QStringLiteral("Hours"));
    // Without a zone there is no label at all, not an empty one that would take up space.
    EXPECT_EQ(untitled->findChild<QLabel*>(QStringLiteral("hours.timezone")), nullptr);
}

TEST_F(HoursCard, Pictures) { grabGalleryPictures(Catalog::hours(), Catalog::hoursExampleWidth, false); }

} // namespace
