/*
 * Checks the countdown from its date rule up to its catalog entry. Authored text is parsed to a
 * UTC midnight, the style counts calendar days from the viewer's date and words the sentence and
 * spoken label, and the card shows whichever parts exist or a placard. The block adapter takes the
 * present moment and zone from VornDocClock, which is shared by the whole process, so the card
 * fixture installs a fixed clock before each test and withdraws it afterwards. The day count is
 * also compared with Python's own calendar in a child process.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Countdown/CountdownBlockView.h"
#include "VornDocKit/Blocks/Countdown/VornCountdownCatalog.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocSelectableLine.h"
#include "VornDocKit/Renderer/VornDocClock.h"

#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Text = std::optional<QString>;

namespace {

// The text must carry its own offset, as the Z does in the calls here. Without one Qt reads local
// time, and the result would shift with the machine's zone.
QDateTime utcAt(const char* isoDateTime) { return QDateTime::fromString(QString::fromLatin1(isoDateTime), Qt::ISODate).toUTC(); }

// The date is four, two and two ASCII digits joined by hyphens, with outer white space trimmed. It
// may end there or go on after a T, a t or a space, and what follows does not change the result. A
// tab in that place, a further digit or digits of another script refuse the whole text, and so
// does a day the calendar lacks.
TEST(CountdownStyle, DatesParseByTheStrictRule)
{
    const struct {
        const char* text;
        const char* midnight;  // none: refused
    } cases[] = {
        {"2026-03-15", "2026-03-15"},
        {"2026-03-15T18:30", "2026-03-15"},
        {"2026-03-15 18:30", "2026-03-15"},
        {"2026-03-15t18:30", "2026-03-15"},
        {"  2026-03-15\n", "2026-03-15"},
        {"2024-02-29", "2024-02-29"},
        {"2026-02-30", nullptr},
        {"2026-13-01", nullptr},
        {"2026-00-10", nullptr},
        {"2026-3-15", nullptr},
        {"2026/03/15", nullptr},
        {"15-03-2026", nullptr},
        {"\u0662\u0660\u0662\u0666-03-15", nullptr},
        {"\uFF12026-03-15", nullptr},
        {"2026-03-15\t18:30", nullptr},
        {"+2026-03-15", nullptr},
        {"2026-03-150", nullptr},
        {"T2026-03-15", nullptr},
        {"next spring", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // Read as UTF-8 because two rows spell digits outside ASCII, which must reach the parser
        // as those characters.
        const std::optional<QDateTime> parsed = VornCountdownStyle::dateFrom(QString::fromUtf8(c.text));
        if (!c.midnight) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        // The time of day is dropped: 18:30 on the 15th still gives midnight UTC on the 15th. UTC
        // midnight only marks a calendar date here; the viewer's zone comes in when days are
        // counted.
        EXPECT_EQ(*parsed, QDateTime(QDate::fromString(QString::fromLatin1(c.midnight), Qt::ISODate), QTime(0, 0), QTimeZone::utc())) << c.text;
    }
}

TEST(CountdownStyle, CalendarDaysAndSentences)
{
    const QDateTime noon = utcAt("2026-03-03T12:00:00Z");
    // Days are the authored date less the viewer's own date. At 04:59 UTC on the 4th New York,
    // five hours behind, is at 23:59 on the 3rd, so the 4th is 1 day away. Los Angeles at 10:30
    // UTC on 8 March has just moved its clocks, and that local day lasts 23 hours; dividing
    // elapsed hours by 24 would give 0 where the calendar says 1.
    const struct {
        const char* date;
        QDateTime now;
        QTimeZone zone;
        // Positive ahead, zero on the day itself and negative once it has passed.
        qint64 days;
        const char* sentence;
    } cases[] = {
        {"2026-03-15", noon, QTimeZone::utc(), 12, "in 12 days"},
        {"2026-03-04", noon, QTimeZone::utc(), 1, "in 1 day"},
        {"2026-03-03", noon, QTimeZone::utc(), 0, "today"},
        {"2026-03-02", noon, QTimeZone::utc(), -1, "1 day ago"},
        {"2026-02-28", noon, QTimeZone::utc(), -3, "3 days ago"},
        {"2026-03-15T18:30", noon, QTimeZone::utc(), 12, "in 12 days"},
        // Today is the viewer's date: two hours ahead of UTC at 23:30 it is already the 4th.
        {"2026-03-15", utcAt("2026-03-03T23:30:00Z"), QTimeZone(7200), 11, "in 11 days"},
        // One minute before the viewer's midnight the day before reads one day.
        {"2026-03-04", utcAt("2026-03-04T04:59:00Z"), QTimeZone("America/New_York"), 1, "in 1 day"},
        // A change of clocks never shifts the count.
        {"2026-03-09", utcAt("2026-03-08T10:30:00Z"), QTimeZone("America/Los_Angeles"), 1, "in 1 day"},
        {"2027-03-03", noon, QTimeZone::utc(), 365, "in 365 days"},
        {"2025-03-03", noon, QTimeZone::utc(), -365, "365 days ago"},
    };
    for (const auto& c : cases) {
        const VornCountdownStyle style = VornCountdownStyle::resolve(QString::fromUtf8(c.date), QStringLiteral("Launch day"), c.now, c.zone);
        EXPECT_EQ(style.daysRemaining, c.days) << c.date;
        EXPECT_EQ(style.sentence, QString::fromUtf8(c.sentence)) << c.date;
        // The text keeps what was authored, time included, though the count uses only the date
        // part.
        EXPECT_EQ(style.dateText, QString::fromUtf8(c.date).trimmed());
    }
}

// Blank text counts as absent after trimming. The sentence needs both a date that parses and a
// present moment, while a date that fails to parse is still kept as text.
TEST(CountdownStyle, WhatIsLeftOutAndTheSpokenLabel)
{
    const QDateTime noon = utcAt("2026-03-03T12:00:00Z");
    const struct {
        Text date, label;
        std::optional<QDateTime> now;
        Text dateText, labelText;
        // Whether the text became a date, which does not depend on now: the second row parses
        // without one.
        bool parsed;
        Text sentence;
        bool isEmpty;
        // The parts that exist, in the order label, date text, sentence, joined by a spaced dash.
        // With none of them the block's own name is spoken, so the label is never blank.
        const char* spoken;
    } cases[] = {
        {"2026-03-15", "Launch day", noon, "2026-03-15", "Launch day", true, "in 12 days", false, "Launch day — 2026-03-15 — in 12 days"},
        {"2026-03-15", "Launch day", {}, "2026-03-15", "Launch day", true, {}, false, "Launch day — 2026-03-15"},
        {"next spring", " Launch day ", noon, "next spring", "Launch day", false, {}, false, "Launch day — next spring"},
        {"2026-02-30", {}, noon, "2026-02-30", {}, false, {}, false, "2026-02-30"},
        {"2026-03-15", "   ", noon, "2026-03-15", {}, true, "in 12 days", false, "2026-03-15 — in 12 days"},
        {{}, "Launch day", noon, {}, "Launch day", false, {}, false, "Launch day"},
        {"  \n", "\t ", noon, {}, {}, false, {}, true, "Countdown"},
        {{}, {}, {}, {}, {}, false, {}, true, "Countdown"},
    };
    for (const auto& c : cases) {
        const VornCountdownStyle style = VornCountdownStyle::resolve(c.date, c.label, c.now, QTimeZone::utc());
        EXPECT_EQ(style.dateText, c.dateText);
        EXPECT_EQ(style.label, c.labelText);
        EXPECT_EQ(style.date.has_value(), c.parsed);
        EXPECT_EQ(style.sentence, c.sentence);
        // The count and the sentence come and go together, so one must not be set without the
        // other.
        EXPECT_EQ(style.daysRemaining.has_value(), c.sentence.has_value());
        // Empty means neither a label nor a date text. An impossible date such as 2026-02-30 with
        // no label is not empty.
        EXPECT_EQ(style.isEmpty, c.isEmpty);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.spoken));
    }
}

// The day count against Python's own calendar and zone rules (zoneinfo over Debian's tzdata): random
// instants and dates in zones at +14 and -11 hours, half-hour and quarter-hour offsets, and on the days
// their clocks change.
TEST(CountdownDays, AgreeWithPythonZoneinfo)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // A machine without this interpreter fails here; the check is not skipped.
    ASSERT_TRUE(QFileInfo::exists(python)) << "Debian's python3 is needed for this check";
    const QStringList zones{"Pacific/Kiritimati", "Pacific/Pago_Pago", "Pacific/Apia", "America/Los_Angeles",
                            "America/New_York", "America/St_Johns", "Europe/London", "Europe/Berlin",
                            "Australia/Sydney", "Australia/Lord_Howe", "Asia/Kolkata", "Asia/Kathmandu"};
    // A fixed seed, so a mismatch comes back on the next run with the same standard library.
    std::mt19937_64 random(20260303);
    const qint64 from = QDateTime(QDate(1995, 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2035, 12, 31), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    // Runs parallel to zones, one list for each name. A zone with no change of clocks in the span
    // still adds its empty list, or the later indexes would point at the wrong zone.
    QList<QList<qint64>> changes;
    for (const QString& name : zones) {
        QList<qint64> instants;
        for (const auto& transition :
             QTimeZone(name.toLatin1()).transitions(QDateTime::fromSecsSinceEpoch(from, QTimeZone::utc()), QDateTime::fromSecsSinceEpoch(to, QTimeZone::utc())))
            instants << transition.atUtc.toSecsSinceEpoch();
        changes << instants;
    }
    QTemporaryDir folder;
    QFile cases(folder.filePath(QStringLiteral("cases.txt")));
    ASSERT_TRUE(cases.open(QIODevice::WriteOnly));
    for (int index = 0; index < 5000; ++index) {
        // Takes the twelve zones in turn, so each gets 416 or 417 of the 5000 cases.
        const int zone = index % zones.size();
        qint64 instant = std::uniform_int_distribution<qint64>(from, to)(random);
        // A quarter of the instants fall within a day and a half of a change of the zone's clocks.
        if (index % 4 == 0 && !changes[zone].isEmpty()) {
            // The emptiness check before this matters: with no entries the upper bound would be
            // -1, below the lower one, which the distribution does not allow.
            const qint64 change = changes[zone][std::uniform_int_distribution<qsizetype>(0, changes[zone].size() - 1)(random)];
            instant = change + std::uniform_int_distribution<qint64>(-129600, 129600)(random);
        }
        // The UTC date only picks a target near the instant. It may differ by a day from the date
        // in the zone, which does no harm because both sides work out the zone's own date from the
        // instant.
        const QDate around = QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc()).date();
        // Two cases in three lie within 40 days. Every third is multiplied by 30 and reaches up to
        // 1200 days either way, crossing years and leap days.
        const QDate target = around.addDays(std::uniform_int_distribution<int>(-40, 40)(random) * (index % 3 == 0 ? 30 : 1));
        const QString date = target.toString(Qt::ISODate);
        // Goes through the same parser as authored text, so the count starts from the midnight
        // that the card would use.
        const std::optional<QDateTime> parsed = VornCountdownStyle::dateFrom(date);
        ASSERT_TRUE(parsed) << date.toStdString();
        const std::optional<qint64> days = VornCountdownStyle::daysBetween(QDateTime::fromSecsSinceEpoch(instant, QTimeZone::utc()), *parsed,
                                                                           QTimeZone(zones[zone].toLatin1()));
        ASSERT_TRUE(days);
        // Four fields parted by single spaces. The script unpacks exactly four, so no field may
        // hold a space; zone names and ISO dates do not.
        cases.write(QStringLiteral("%1 %2 %3 %4\n").arg(instant).arg(zones[zone], date).arg(*days).toLatin1());
    }
    // Flushes the buffered rows to disk before another process opens the file.
    cases.close();
    // Works out today in the zone from the instant, subtracts it from the date and compares with
    // the count in the row. It prints how many rows it read as well as how many disagreed, so a
    // file cut short cannot pass as a clean run. Up to ten disagreeing rows follow and show in the
    // failed comparison.
    const QString script = QStringLiteral(
        "import sys, datetime, zoneinfo\n"
        "bad = []\n"
        "lines = open(sys.argv[1]).read().split('\\n')\n"
        "count = 0\n"
        "for line in lines:\n"
        "    if not line: continue\n"
        "    instant, zone, date, days = line.split(' ')\n"
        "    today = datetime.datetime.fromtimestamp(int(instant), zoneinfo.ZoneInfo(zone)).date()\n"
        "    expected = (datetime.date.fromisoformat(date) - today).days\n"
        "    count += 1\n"
        "    if expected != int(days): bad.append(line + ' python=' + str(expected))\n"
        "print('checked', count, 'mismatches', len(bad))\n"
        "for line in bad[:10]: print(line)\n");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes zoneinfo look for zone rules in the system folder rather than on the search path set
    // when Python was built.
    environment.insert(QStringLiteral("PYTHONTZPATH"), QStringLiteral("/usr/share/zoneinfo"));
    process.setProcessEnvironment(environment);
    process.start(python, {QStringLiteral("-c"), script, cases.fileName()});
    // Waits up to two minutes. The temporary folder is removed when its object is destroyed, so it
    // has to outlive the child process.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Compared in full: a different number of rows, one mismatch or one extra line fails.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), QStringLiteral("checked 5000 mismatches 0"));
}

// The clock and the colour scheme belong to the whole process, so both are set before each test
// and released after it; otherwise later tests would inherit them.
class CountdownCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
        // Noon on 3 March in UTC, which puts 15 March 12 days ahead.
        VornDocClock::install(std::make_shared<FixedDocClock>(utcAt("2026-03-03T12:00:00Z"), QTimeZone::utc()));
    }
    void TearDown() override
    {
        VornDocClock::install(nullptr);
        Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
    }
    // Takes its height from the size hint rather than a fixed number, so a test can tell from the
    // card's height whether a missing part left a gap. Events are settled before it returns, and
    // the caller owns the card and must hold it while using its parts.
    static std::unique_ptr<VornCountdown> shown(VornCountdown::Props props, int width = 360)
    {
        auto card = std::make_unique<VornCountdown>(std::move(props));
        card->resize(width, card->sizeHint().height());
        card->show();
        Grab::settleEvents();
        return card;
    }
    // Finds a part by object name and type together and gives null when no child has both. T may
    // be a base class: the date line is looked up as a plain QWidget in one test and as
    // VornDocSelectableLine in another.
    template <class T>
    static T* part(const QWidget& card, const char* name)
    {
        return card.findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(CountdownCard, DrawsWhatIsThereAndNothingElse)
{
    const QDateTime noon = utcAt("2026-03-03T12:00:00Z");
    const struct {
        VornCountdown::Props props;
        // The columns date and sentence tell which parts are visible; dateLine only picks the row
        // whose height is checked for a gap.
        bool placard, label, dateLine, date, sentence;
        const char* spoken;
    } cases[] = {
        {{"2026-03-15", "Launch day", noon}, false, true, true, true, true, "Launch day — 2026-03-15 — in 12 days"},
        {{"2026-03-15", "Launch day", {}}, false, true, true, true, false, "Launch day — 2026-03-15"},
        {{"next spring", "Launch day", noon}, false, true, true, true, false, "Launch day — next spring"},
        {{{}, "Launch day", noon}, false, true, false, false, false, "Launch day"},
        {{"  ", "  ", noon}, true, false, false, false, false, ""},
        {{}, true, false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        auto card = shown(c.props);
        // The placard may be null when there is something to show, so the pointer is tested before
        // its visibility.
        EXPECT_EQ(card->placard() && card->placard()->isVisible(), c.placard);
        EXPECT_EQ(card->card()->isVisible(), !c.placard);
        // In the placard rows the parts still exist. They are not visible because a child of a
        // hidden card is not visible either.
        EXPECT_EQ(part<QLabel>(*card, "countdown.label")->isVisible(), c.label);
        EXPECT_EQ(part<QWidget>(*card, "countdown.date")->isVisible(), c.date);
        EXPECT_EQ(part<QLabel>(*card, "countdown.sentence")->isVisible(), c.sentence);
        if (c.placard) {
            EXPECT_EQ(card->placard()->icon(), QStringLiteral("target"));
            EXPECT_EQ(card->placard()->label(), QStringLiteral("Countdown"));
            EXPECT_EQ(card->placard()->detail(), QStringLiteral("no date, no label"));
            continue;
        }
        EXPECT_EQ(card->card()->accessibleLabel(), QString::fromUtf8(c.spoken));
        // The card speaks its parts as one label. If its children were exposed too, a screen
        // reader would meet the same words twice.
        EXPECT_TRUE(card->card()->accessibleChildrenHidden());
        // No gap is left for a missing date line: the card is only as high as its label then.
        if (!c.dateLine) EXPECT_LT(card->height(), 2 * 16 + 2 * part<QLabel>(*card, "countdown.label")->height());
    }
}

TEST_F(CountdownCard, TheDateIsSelectableInTheAccentAndCutAtItsEnd)
{
    auto card = shown({"2026-03-15", "Launch day", utcAt("2026-03-03T12:00:00Z")});
    auto* date = part<VornDocSelectableLine>(*card, "countdown.date");
    // Its left edge is measured against the date's right edge below. QRect::right() is x + width -
    // 1, which is why that sum takes off one more.
    auto* sentence = part<QLabel>(*card, "countdown.sentence");
    EXPECT_EQ(date->text(), QStringLiteral("2026-03-15"));
    EXPECT_EQ(sentence->text(), QStringLiteral("in 12 days"));
    EXPECT_TRUE(date->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(part<QLabel>(*card, "countdown.label")->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(date->palette().color(QPalette::WindowText), VornTheme::vornSimple().accent);
    // The sentence sits 8 points after the date, not pushed to the far edge.
    EXPECT_EQ(sentence->x() - date->geometry().right() - 1, 8);
    // No present moment is given, so no sentence shares the row, and at 160 wide the long date
    // text alone must be cut.
    auto narrow = shown({QStringLiteral("2026-03-15T18:30:00.000+02:00 and a long note"), "Launch day", {}}, 160);
    auto* cut = part<VornDocSelectableLine>(*narrow, "countdown.date");
    EXPECT_TRUE(cut->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(cut->text().startsWith(QStringLiteral("2026")));
    // The cut touches only the drawn text; the line still holds everything that was authored.
    EXPECT_EQ(cut->fullText(), QStringLiteral("2026-03-15T18:30:00.000+02:00 and a long note"));
}

TEST_F(CountdownCard, TheAdapterCountsFromTheClockInTheMachinesZone)
{
    // Built after the fixture has installed its clock, because the adapter reads the time from
    // there and not from the machine.
    CountdownBlockView block(QStringLiteral("2026-03-15"), QStringLiteral("Launch day"));
    EXPECT_EQ(block.countdown()->props().now, utcAt("2026-03-03T12:00:00Z"));
    EXPECT_EQ(block.countdown()->style().daysRemaining, 12);
    // A zone two hours ahead at 23:30 UTC is already on the 4th.
    VornDocClock::install(std::make_shared<FixedDocClock>(utcAt("2026-03-03T23:30:00Z"), QTimeZone(7200)));
    // The inputs are the same as before, only the clock has changed. 23:30 UTC is 01:30 on the 4th
    // two hours ahead, and 15 less 4 gives 11.
    block.setInputs(QStringLiteral("2026-03-15"), QStringLiteral("Launch day"));
    EXPECT_EQ(block.countdown()->style().daysRemaining, 11);
    EXPECT_EQ(block.countdown()->style().sentence, QStringLiteral("in 11 days"));
}

TEST(CountdownCatalog, EntryStatesAndKnobs)
{
    const VornBlockEntry& entry = Catalog::countdown();
    EXPECT_EQ(entry.block, QStringLiteral("countdown"));
    EXPECT_EQ(entry.component, QStringLiteral("VornCountdown"));
    EXPECT_EQ(entry.adapter, QStringLiteral("CountdownBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Countdown"));
    EXPECT_EQ(entry.glyph, QStringLiteral("target"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::countdown[date=2026-03-15 label=\"Launch day\"]\n::"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCountdown({.date = "2026-03-15", .label = "Launch day", .now = VornBlockCatalog::countdownNow()})));
    // The catalog has its own fixed moment, so its examples and states do not change from day to
    // day.
    EXPECT_EQ(Catalog::countdownNow(), utcAt("2026-03-03T12:00:00Z"));
    // Stops the test if the number differs, since entries 3 and 4 are read by index next.
    ASSERT_EQ(entry.examples.size(), 5);
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornCountdown({.label = "Launch day"})));
    EXPECT_EQ(entry.examples[4].code, HOST_CODE(VornCountdown()));
    for (const auto& example : entry.examples) EXPECT_EQ(example.width, 360);
    // The expected lines for each state, in catalog order. A dash as the value means the field is
    // absent, which keeps a missing count apart from daysRemaining=0.
    const struct {
        const char* name;
        QStringList values;
    } states[] = {
        {"in 12 days", {"label=Launch day", "date=2026-03-15", "parsed=true", "daysRemaining=12", "sentence=in 12 days", "isEmpty=false"}},
        {"in 1 day — singular", {"label=Launch day", "date=2026-03-04", "parsed=true", "daysRemaining=1", "sentence=in 1 day", "isEmpty=false"}},
        {"the day itself — today", {"label=Launch day", "date=2026-03-03", "parsed=true", "daysRemaining=0", "sentence=today", "isEmpty=false"}},
        {"passed — 3 days ago", {"label=Launch day", "date=2026-02-28", "parsed=true", "daysRemaining=-3", "sentence=3 days ago", "isEmpty=false"}},
        {"a time after T — calendar days", {"label=Launch day", "date=2026-03-15T18:30", "parsed=true", "daysRemaining=12", "sentence=in 12 days", "isEmpty=false"}},
        {"an impossible date does not parse", {"label=Launch day", "date=2026-02-30", "parsed=false", "daysRemaining=—", "sentence=—", "isEmpty=false"}},
        {"unparsable — no sentence", {"label=Launch day", "date=next spring", "parsed=false", "daysRemaining=—", "sentence=—", "isEmpty=false"}},
        {"no now — no count", {"label=Launch day", "date=2026-03-15", "parsed=true", "daysRemaining=—", "sentence=—", "isEmpty=false"}},
        {"a blank label is absent", {"label=—", "date=2026-03-15", "parsed=true", "daysRemaining=12", "sentence=in 12 days", "isEmpty=false"}},
        {"nothing authored — the placard arm", {"label=—", "date=—", "parsed=false", "daysRemaining=—", "sentence=—", "isEmpty=true"}},
    };
    ASSERT_EQ(entry.states.size(), 10);
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(entry.states[index].name, QString::fromUtf8(states[index].name));
        EXPECT_EQ(galleryValueLines(entry.states[index].values), states[index].values) << states[index].name;
    }
    const VornBlockKnobs& panel = *entry.knobs;
    // The default knobs must print the same code as the entry's usage, present moment included;
    // the next check leaves that moment out.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    EXPECT_EQ(panel.code(knobs({{"date", true}, {"label", true}})), HOST_CODE(VornCountdown({.date = "2026-03-15", .label = "Launch day"})));
    EXPECT_EQ(panel.code(knobs({})), QStringLiteral("VornCountdown()"));
    // Knobs that are not named count as off, so only the third field, now, is set.
    EXPECT_EQ(Catalog::countdownKnobProps(knobs({{"now", true}})), (Catalog::CountdownKnobProps{false, false, true}));
    kitTestApp();
    // The view is made without a parent, so the pointer here has to own it.
    std::unique_ptr<QWidget> off(panel.view(knobs({}), nullptr));
    EXPECT_TRUE(static_cast<VornCountdown*>(off.get())->style().isEmpty);
    // With now switched off the panel must not fill in a time by itself, or a sentence would
    // appear.
    std::unique_ptr<QWidget> noNow(panel.view(knobs({{"date", true}, {"label", true}}), nullptr));
    EXPECT_EQ(static_cast<VornCountdown*>(noNow.get())->style().sentence, std::nullopt);
    EXPECT_EQ(entry.metrics.size(), 4);
    EXPECT_EQ(entry.props.size(), 3);
}

TEST_F(CountdownCard, Pictures)
{
    grabGalleryPictures(Catalog::countdown(), Catalog::countdownExampleWidth, false);
}

} // namespace
