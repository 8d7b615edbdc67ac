// The task board's records: tasks and their partial updates, reminders and stage views, comments,
// pages, runs, doors and confirmations.
#include "WireChecks.h"

#include "VornAPIKit/Models/TaskRecords.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The trailing Z in the text is what makes the result UTC; without it Qt would read the text as
// local time. An unreadable text gives an invalid QDateTime and no error here.
QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

// Sets only the two fields that decoding a task requires, so the optional ones stay empty and a
// test sees just what it adds itself.
VornTask named(const char *id, const char *name)
{
    VornTask task;
    task.id = QString::fromLatin1(id);
    task.name = QString::fromLatin1(name);
    return task;
}

// Filled by position, so the order here must follow the struct's: id, run, task, kind, app, sha,
// summary, command, state, opening time. Most of these are texts, so a swapped pair would still
// compile. The last four optionals stay empty, which is why a written door has ten keys.
TaskRunDoor door(const char *state, const char *kind = "land")
{
    return {"door-1", "run-1", "t-1", kind, "a-1", "0123456789abcdef0123456789abcdef01234567", "Land the fix", "land a-1", state,
            QString("2026-09-12T19:00:00Z"), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

TEST(TaskRecords, WrittenWithOnlyWhatIsPresentAndReadBack)
{
    // Gives each optional field a value, so that every key a task can write turns up in the second
    // row below.
    VornTask full = named("t-9", "Ship it");
    full.status = "build";
    full.priority = "high";
    full.taskType = "bug";
    full.assigneeName = "Ines";
    full.description = "Body";
    full.assignee = "u-1";
    full.assigneeKind = "member";
    full.runStatus = "running";
    full.createdAt = "2026-09-10 09:00";
    // False on purpose: a present false must still be written, unlike an empty optional.
    full.blocked = false;
    full.ageInStageSec = 30;
    full.timeTotalSec = 90;
    full.tokensTotal = 7;
    full.timeInStatus = TaskTimeInStatus{1, 2, 3, 4, 5, 6, 7, 100, 8, 9};
    // Deploy sits next to last here too, so its value is 12. One of the values is negative, so the
    // sign must survive the round trip.
    full.tokenCost = TaskTokenCost{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 12, 13};
    full.remindAt = "2026-09-12T19:20:00Z";
    full.remindedAt = "2026-09-12T19:21:00Z";
    // Each row pairs a value with the exact keys it may write. An empty optional leaves its key
    // out altogether, so the first task has two keys and no nulls.
    expectWrittenAs<VornTask>({
        {named("t-1", "Two keys"), {"task_id", "name"}},
        {full,
         {"task_id", "name", "status", "priority", "description", "assignee", "blocked", "remind_at", "reminded_at", "task_type",
          "assignee_name", "assignee_kind", "run_status", "created_at", "age_in_stage_sec", "time_total_sec", "tokens_total",
          "time_in_status", "token_cost"}},
    });
    // The stage times are plain counters, not optionals: a default object still writes all ten
    // keys, each with zero.
    expectWrittenAs<TaskTimeInStatus>({{{}, {"research_sec", "plan_sec", "design_sec", "breakdown_sec", "build_sec", "verify_sec",
                                             "done_sec", "total_sec", "todo_sec", "deploy_sec"}}});
    // Estimated, variance and the cost are the optional part of this record. A default object
    // writes eleven keys, and the full one adds those three to make fourteen.
    expectWrittenAs<TaskTokenCost>({
        {{}, {"research", "plan", "design", "breakdown", "build", "verify", "deploy", "done", "total", "tokens_in", "tokens_out"}},
        {*full.tokenCost,
         {"research", "plan", "design", "breakdown", "build", "verify", "deploy", "done", "total", "estimated", "variance", "tokens_in",
          "tokens_out", "cost_micro_usd"}},
    });
    expectWrittenAs<TaskComment>({
        {{"tc-1", std::nullopt, "Ines", "Hi", std::nullopt}, {"id", "content", "author_name"}},
        {{"tc-2", QString("u-1"), "Ines", "Hi", QString("now")}, {"id", "content", "author_id", "author_name", "created_at"}},
    });
    // The list itself is written even when it is empty, since a page without the tasks key does
    // not decode; the other three keys appear only when set.
    expectWrittenAs<TaskPage>({
        {{{}, std::nullopt, std::nullopt, std::nullopt}, {"tasks"}},
        {{{full}, 7, true, 1}, {"tasks", "total", "count", "has_more"}},
    });
    // Also filled by position. The text "ship" goes out under the key class, which is a reserved
    // word in C++ and so cannot be the member's name.
    TaskRun run{"run-1", QString("autonomous"), "waiting", QString("build"), QString("deploy"), QString("s"), QString("f"), 1, 2,
                QString("sum"), QString("err"), QString("ship"), QString("door"), door("open")};
    expectWrittenAs<TaskRun>({
        {{"run-2", std::nullopt, "queued", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}}, {"id", "status"}},
        {run,
         {"id", "mode", "status", "summary", "error", "stage", "door", "from_stage", "to_stage", "started_at", "finished_at",
          "tokens_in", "tokens_out", "class"}},
    });
    expectWrittenAs<TaskRunDoor>({{door("open"), {"id", "kind", "sha", "summary", "command", "state", "run_id", "task_id", "app_id",
                                                  "opened_at"}}});
    // The resumed flag is written even when false, while resumed_run depends only on whether a run
    // is present.
    expectWrittenAs<TaskRunDoorConfirmation>({
        {{door("confirmed"), run, false, std::nullopt}, {"door", "run", "resumed"}},
        {{door("confirmed"), run, true, run}, {"door", "run", "resumed", "resumed_run"}},
    });
    // A null status reads as absent and is not written back as null. The unknown id key is dropped
    // and does not replace task_id.
    EXPECT_EQ(wireBytes(decodeText<VornTask>(R"({"task_id":"t-1","name":"n","status":null,"id":"x"})")), R"({"task_id":"t-1","name":"n"})");
    // An absent blocked and a false one are different states, and a round trip must keep them
    // apart.
    EXPECT_EQ(wireBytes(decodeText<VornTask>(R"({"task_id":"t-1","name":"n","blocked":false})")),
              R"({"task_id":"t-1","name":"n","blocked":false})");
}

TEST(TaskRecords, RequiredKeysAndTypesAreChecked)
{
    // The decoding happens while this table is being built, so the loop below only compares
    // results. The last column says whether the text should decode, the opposite sense of the
    // second.
    const struct {
        const char *what;
        bool fails;
        bool decodes;
    } cases[] = {
        {"task with id but no task_id", failsToDecode<VornTask>(R"({"id":"t-1","name":"n"})"), false},
        {"task with only task_id and name", failsToDecode<VornTask>(R"({"task_id":"t-1","name":"n"})"), true},
        {"task with a text blocked", failsToDecode<VornTask>(R"({"task_id":"t-1","name":"n","blocked":"no"})"), false},
        {"task with a null name", failsToDecode<VornTask>(R"({"task_id":"t-1","name":null})"), false},
        {"task with a text tokens total", failsToDecode<VornTask>(R"({"task_id":"t","name":"n","tokens_total":"5"})"), false},
        {"task with a mistyped stage time", failsToDecode<VornTask>(R"({"task_id":"t","name":"n","time_in_status":{"plan_sec":"1"}})"),
         false},
        {"empty time and tokens", failsToDecode<VornTask>(R"({"task_id":"t","name":"n","time_in_status":{},"token_cost":{}})"), true},
        {"page with only tasks", failsToDecode<TaskPage>(R"({"tasks":[]})"), true},
        {"page without tasks", failsToDecode<TaskPage>(R"({"total":0})"), false},
        {"page with one broken task", failsToDecode<TaskPage>(R"({"tasks":[{"task_id":"t","name":"n"},{"name":"x"}]})"), false},
        {"comment without author_name", failsToDecode<TaskComment>(R"({"id":"c","content":"x"})"), false},
        {"comment without author_id and created_at", failsToDecode<TaskComment>(R"({"id":"c","content":"x","author_name":"a"})"), true},
        {"comments as an object", failsToDecode<TaskCommentsEnvelope>(R"({"comments":[]})"), true},
        {"comments as a bare array", failsToDecode<TaskCommentsEnvelope>(R"([])"), false},
        {"created envelope", failsToDecode<TaskCreatedEnvelope>(R"({"task_id":"t-101"})"), true},
        {"created envelope without task_id", failsToDecode<TaskCreatedEnvelope>(R"({"id":"t-101"})"), false},
        {"run without status", failsToDecode<TaskRun>(R"({"id":"r"})"), false},
        {"run with only id and status", failsToDecode<TaskRun>(R"({"id":"r","status":"done"})"), true},
        {"run whose door lacks its sha", failsToDecode<TaskRun>(
                                             R"({"id":"r","status":"done","door":{"id":"d","run_id":"r","task_id":"t","kind":"land",)"
                                             R"("app_id":"a","summary":"s","command":"c","state":"open"}})"),
         false},
        {"confirmation without resumed", failsToDecode<TaskRunDoorConfirmation>(R"({"door":null,"run":{"id":"r","status":"x"}})"), false},
        {"runs as a bare array", failsToDecode<TaskRunsEnvelope>(R"([{"id":"r","status":"done"}])"), true},
        {"runs as an object", failsToDecode<TaskRunsEnvelope>(R"({"runs":[{"id":"r","status":"done"}]})"), true},
        {"runs under a misspelt key", failsToDecode<TaskRunsEnvelope>(R"({"run":[]})"), false},
        {"a bare array holding a broken run", failsToDecode<TaskRunsEnvelope>(R"([{"id":"r"}])"), false},
        {"an object holding a broken run", failsToDecode<TaskRunsEnvelope>(R"({"runs":[{"id":"r"}]})"), false},
    };
    // The two flags have opposite senses, hence the negation: the task without task_id has decodes
    // false, so its decoding must have failed.
    for (const auto &c : cases)
        EXPECT_EQ(c.fails, !c.decodes) << c.what;

    // An empty object is not the same as a missing one: it gives a present record with its
    // counters at zero, and the optional estimate inside it stays empty.
    const VornTask bare = decodeText<VornTask>(R"({"task_id":"t","name":"n","time_in_status":{},"token_cost":{}})");
    EXPECT_EQ(bare.timeInStatus, TaskTimeInStatus{});
    EXPECT_EQ(bare.tokenCost, TaskTokenCost{});
    EXPECT_EQ(bare.tokenCost->estimated, std::nullopt);
    // A bare array is accepted as well as an object with runs, and an empty one is a valid answer
    // with no runs.
    EXPECT_EQ(decodeText<TaskRunsEnvelope>("[]").runs.size(), 0);
    // Only the class key decides whether a run is a ship run. Here run_class says something else
    // and is ignored; in the next check it says ship on its own and still does not count.
    const TaskRun ship = decodeText<TaskRun>(R"({"id":"r","status":"done","class":"ship","run_class":"x"})");
    EXPECT_TRUE(ship.isShip());
    EXPECT_FALSE(decodeText<TaskRun>(R"({"id":"r","status":"done","run_class":"ship"})").isShip());
    // A true resumed flag does not require a resumed_run key; the run is just empty. The door's
    // text comes from the encoder, so this also reads back what the encoder wrote.
    EXPECT_EQ(decodeText<TaskRunDoorConfirmation>(
                  QByteArray("{\"door\":" + wireBytes(door("confirmed")) + ",\"run\":{\"id\":\"r\",\"status\":\"x\"},\"resumed\":true}"))
                  .resumedRun,
              std::nullopt);
    // The words are matched with their case, so "Agent" gives no kind at all and does not fall
    // back to one.
    EXPECT_EQ(taskAssigneeKindFromWord("member"), TaskAssigneeKind::member);
    EXPECT_EQ(taskAssigneeKindFromWord("agent"), TaskAssigneeKind::agent);
    EXPECT_EQ(taskAssigneeKindFromWord("Agent"), std::nullopt);
    EXPECT_EQ(taskAssigneeKindWord(TaskAssigneeKind::agent), "agent");
}

TEST(TaskRecords, WithChangesOnlyWhatItIsGiven)
{
    // Every field checked below starts with a value, so a field that gets lost shows up just as
    // one that wrongly changes does.
    VornTask task = named("t-1", "n");
    task.status = "plan";
    task.priority = "low";
    task.assignee = "u-1";
    task.assigneeName = "Ines";
    task.assigneeKind = "member";
    task.remindAt = "2026-09-12T18:00:00Z";
    task.remindedAt = "2026-09-12T18:00:05Z";
    task.description = "kept";
    // The optionals are the values expected after the change; an empty one means that the field
    // must have been cleared, not that it goes unchecked.
    struct Case {
        const char *what;
        VornTask changed;
        std::optional<QString> assignee, assigneeName, assigneeKind, remindAt, remindedAt, status;
    };
    // An empty argument to with() means "leave as it is", so clearing needs the special values
    // unassigned and noReminder. Unassigned also clears name and kind, even when both are passed
    // along. A new reminder time clears remindedAt, without which hasRung would go on answering
    // true. The reminder text is stored unchecked, as the last row shows.
    const std::vector<Case> cases{
        {"nothing", task.with(), "u-1", "Ines", "member", "2026-09-12T18:00:00Z", "2026-09-12T18:00:05Z", "plan"},
        {"unassigned wins over a name and kind", task.with({}, {}, VornTask::unassigned, "Theo", "agent"), {}, {}, {},
         "2026-09-12T18:00:00Z", "2026-09-12T18:00:05Z", "plan"},
        {"an assignee alone keeps name and kind", task.with({}, {}, "u-2"), "u-2", "Ines", "member", "2026-09-12T18:00:00Z",
         "2026-09-12T18:00:05Z", "plan"},
        {"no reminder removes both", task.with({}, {}, {}, {}, {}, VornTask::noReminder), "u-1", "Ines", "member", {}, {}, "plan"},
        {"a new reminder can ring again", task.with("done", {}, {}, {}, {}, "not even a date"), "u-1", "Ines", "member",
         "not even a date", {}, "done"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.changed.assignee, c.assignee) << c.what;
        EXPECT_EQ(c.changed.assigneeName, c.assigneeName) << c.what;
        EXPECT_EQ(c.changed.assigneeKind, c.assigneeKind) << c.what;
        EXPECT_EQ(c.changed.remindAt, c.remindAt) << c.what;
        EXPECT_EQ(c.changed.remindedAt, c.remindedAt) << c.what;
        EXPECT_EQ(c.changed.status, c.status) << c.what;
        EXPECT_EQ(c.changed.description, "kept") << c.what;
        EXPECT_EQ(c.changed.priority, "low") << c.what;
    }
    // with() works on a copy, so the rows above could all be built from the same task without
    // affecting each other.
    EXPECT_EQ(task.assignee, "u-1") << "the task itself is not changed";
    // Only the exact id "vorny" is an agent. Another case, a trailing space or an empty text makes
    // it a member.
    EXPECT_EQ(VornTask::kind("vorny"), TaskAssigneeKind::agent);
    for (const char *member : {"Vorny", "", "u-1", "vorny "})
        EXPECT_EQ(VornTask::kind(member), TaskAssigneeKind::member) << member;
}

TEST(TaskReminders, InstantsAreReadOnlyInTheInternetForms)
{
    // Accepted texts need a T, seconds, and either Z or an offset with a colon; a fraction is
    // optional. An offset is subtracted to reach UTC: 14:30:00.5 at -03:30 is 18:00:00.500. A date
    // that does not exist, such as 30 February, is refused and not moved into March.
    const struct {
        const char *text;
        const char *utc; // nullptr: no instant
    } cases[] = {
        {"2026-09-12T18:00:00Z", "2026-09-12T18:00:00.000Z"},
        {"2026-09-12T18:00:00.250Z", "2026-09-12T18:00:00.250Z"},
        {"2026-09-12T20:00:00+02:00", "2026-09-12T18:00:00.000Z"},
        {"2026-09-12T14:30:00.5-03:30", "2026-09-12T18:00:00.500Z"},
        {"2026-09-13 09:00", nullptr},
        {"2026-09-13", nullptr},
        {"2026-09-12T18:00:00", nullptr},
        {"2026-09-12 18:00:00Z", nullptr},
        {"2026-09-12T18:00Z", nullptr},
        {"2026-02-30T18:00:00Z", nullptr},
        {"2026-09-12T18:00:00+0200", nullptr},
        {"soon", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QDateTime> read = VornTask::instant(QString::fromLatin1(c.text));
        // This has to be an ASSERT: it leaves the test when an instant was read where none is
        // expected, so the comparison below never gets a null text.
        ASSERT_EQ(read.has_value(), c.utc != nullptr) << c.text;
        if (read)
            EXPECT_EQ(read->toUTC().toString(Qt::ISODateWithMs), c.utc) << c.text;
    }
}

TEST(TaskReminders, InstantsAreWrittenInTheirZoneWithWholeSeconds)
{
    // The 750 milliseconds are cut off, not rounded up: each result below has 00 seconds, not 01.
    const QDateTime at = utc("2026-09-12T18:00:00.750Z");
    EXPECT_EQ(VornTask::rfc3339(at, QTimeZone::utc()), "2026-09-12T18:00:00Z");
    EXPECT_EQ(VornTask::rfc3339(at, QTimeZone(2 * 3600)), "2026-09-12T20:00:00+02:00");
    // A negative offset with a half hour: 3 * 3600 + 1800 is 12600 seconds, written as -03:30, and
    // 18:00 becomes 14:30.
    EXPECT_EQ(VornTask::rfc3339(at, QTimeZone(-(3 * 3600 + 1800))), "2026-09-12T14:30:00-03:30");
    // A named zone whose offset is zero at the instant writes Z as well.
    EXPECT_EQ(VornTask::rfc3339(utc("2026-01-12T18:00:00Z"), QTimeZone("Europe/London")), "2026-01-12T18:00:00Z");
    // The same zone as above, now in summer time: the offset is taken at the instant itself and is
    // not fixed per zone.
    EXPECT_EQ(VornTask::rfc3339(at, QTimeZone("Europe/London")), "2026-09-12T19:00:00+01:00");
}

TEST(TaskReminders, RungAndSnoozeRules)
{
    const QDateTime now = utc("2026-09-12T18:00:00Z");
    auto reminder = [](std::optional<QString> remindAt, std::optional<QString> remindedAt) {
        VornTask task = named("t-1", "n");
        task.taskType = VornTask::reminderType;
        task.remindAt = std::move(remindAt);
        task.remindedAt = std::move(remindedAt);
        return task;
    };
    // Any remindedAt counts as rung, even an empty or unreadable text, and even when the reminder
    // lies ahead. Without one, the reminder's instant decides, and the exact moment counts as due:
    // 20:00 at +02:00 is 18:00 UTC, equal to now. A reminder that cannot be read never becomes
    // due.
    const struct {
        const char *what;
        VornTask task;
        QDateTime at;
        bool rung;
    } rung[] = {
        {"rang, even with an empty text and no reminder", reminder({}, QString("")), now, true},
        {"rang, with an unreadable text", reminder(QString("2026-09-13T00:00:00Z"), QString("whenever")), now, true},
        {"exactly at the instant", reminder(QString("2026-09-12T20:00:00+02:00"), {}), now, true},
        {"one second before", reminder(QString("2026-09-12T18:00:00Z"), {}), now.addSecs(-1), false},
        {"an unreadable reminder never becomes due", reminder(QString("2026-09-12 18:00"), {}), now.addYears(5), false},
        {"no reminder", reminder({}, {}), now, false},
    };
    for (const auto &c : rung)
        EXPECT_EQ(c.task.hasRung(c.at), c.rung) << c.what;
    // The task type alone makes a task a reminder; it needs no time set.
    EXPECT_TRUE(reminder({}, {}).isReminder());
    EXPECT_FALSE(named("t", "n").isReminder());
    // Compared as instants, so the differing offsets do not matter.
    EXPECT_EQ(reminder(QString("2026-09-12T20:00:00+02:00"), {}).remindAtDate(), now);
    EXPECT_EQ(reminder({}, QString("x")).remindedAtDate(), std::nullopt);

    // The snooze is added to the later of the reminder's time and now. With 3600 seconds and now
    // at 18:00, a reminder at 18:10 moves to 19:10, while one at 17:00 moves to 19:00 and not to
    // 18:00, which would be due at once. A missing or unreadable time counts as now.
    const struct {
        const char *what;
        std::optional<QString> from;
        const char *expected;
    } snoozes[] = {
        {"ahead: from the reminder's own time", QString("2026-09-12T18:10:00Z"), "2026-09-12T19:10:00Z"},
        {"due: from now", QString("2026-09-12T17:00:00Z"), "2026-09-12T19:00:00Z"},
        {"exactly now: from now", QString("2026-09-12T18:00:00Z"), "2026-09-12T19:00:00Z"},
        {"unreadable: from now", QString("tomorrow"), "2026-09-12T19:00:00Z"},
        {"none: from now", std::nullopt, "2026-09-12T19:00:00Z"},
    };
    for (const auto &c : snoozes)
        EXPECT_EQ(VornTask::snoozedInstant(c.from, now, 3600, QTimeZone::utc()), c.expected) << c.what;
    // The zone changes only how the result is written: 21:00 at +02:00 is the same instant as
    // 19:00 UTC.
    EXPECT_EQ(VornTask::snoozedInstant(std::nullopt, now, 3600, QTimeZone(2 * 3600)), "2026-09-12T21:00:00+02:00");
}

TEST(TaskReminders, SnoozesAgreeWithPythonsDatetimeAcrossZonesAndTheirChanges)
{
    // Instants around the zones' clock changes as well as anywhere in three decades.
    const QList<QByteArray> zones{"UTC",         "Europe/Berlin",  "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
                                  "Pacific/Apia", "America/St_Johns", "Europe/London", "Asia/Tokyo",        "America/Santiago"};
    // The fixed seed gives the same cases on each run, so a reported difference can be reproduced.
    QRandomGenerator random(94);
    QByteArray input;
    QStringList ours;
    for (int i = 0; i < 10000; ++i) {
        const QByteArray zoneName = zones[random.bounded(qsizetype(zones.size()))];
        const QTimeZone zone(zoneName);
        qint64 seconds = 946684800 + random.bounded(946684800);
        // Every second case is moved next to a clock change, which purely random instants would
        // seldom hit.
        if (i % 2 == 0) {
            // Near a transition: up to two hours either side of one.
            const QTimeZone::OffsetData next = zone.nextTransition(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()));
            // A zone with no later transition, such as UTC, gives an invalid one; the case then
            // keeps its random instant.
            if (next.atUtc.isValid())
                seconds = next.atUtc.toSecsSinceEpoch() + random.bounded(-7200, 7200);
        }
        const QDateTime now = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
        // Lies up to two hours before or after now, so both the reminder still ahead and the one
        // already past come up.
        const qint64 fromSeconds = seconds + random.bounded(-7200, 7200);
        // Always a whole number of seconds, from 1 to 259199, so the cast to an integer for
        // Python's input loses nothing.
        const double by = double(random.bounded(1, 3 * 86400));
        // Form 0 passes no time, form 1 a readable one and form 2 an unreadable one.
        const int form = random.bounded(3);
        std::optional<QString> from;
        if (form == 1)
            from = QDateTime::fromSecsSinceEpoch(fromSeconds, QTimeZone::utc()).toString(Qt::ISODate);
        else if (form == 2)
            from = QStringLiteral("not a time");
        ours << VornTask::snoozedInstant(from, now, by, zone);
        // One line per case, in the same order as ours, so that the answers can be matched by
        // index. Forms 0 and 2 both send -1, because both must count from now; real start times
        // here are far above zero, so -1 cannot be mistaken for one.
        input += zoneName + ' ' + QByteArray::number(seconds) + ' ' + QByteArray::number(form == 1 ? fromSeconds : -1) + ' ' +
                 QByteArray::number(qint64(by)) + '\n';
    }
    // Works out the rule a second time without Qt. The seconds are added in UTC and only then
    // turned into local time, so a snooze is elapsed time even across a clock change. The offset
    // is split by its absolute value: -210 minutes gives 3 and 30, written as -03:30.
    const QByteArray output = runPython(QStringLiteral(
                                            "import sys\n"
                                            "from datetime import datetime, timedelta, timezone\n"
                                            "from zoneinfo import ZoneInfo\n"
                                            "for line in sys.stdin:\n"
                                            "    zone, now, start, by = line.split()\n"
                                            "    now, start = int(now), int(start)\n"
                                            "    base = start if start >= 0 and start > now else now\n"
                                            "    at = datetime.fromtimestamp(base, timezone.utc) + timedelta(seconds=int(by))\n"
                                            "    local = at.astimezone(ZoneInfo(zone))\n"
                                            "    text = local.strftime('%Y-%m-%dT%H:%M:%S')\n"
                                            "    offset = int(local.utcoffset().total_seconds()) // 60\n"
                                            "    if offset == 0:\n"
                                            "        text += 'Z'\n"
                                            "    else:\n"
                                            "        sign = '-' if offset < 0 else '+'\n"
                                            "        text += '%s%02d:%02d' % (sign, abs(offset) // 60, abs(offset) % 60)\n"
                                            "    print(text)\n"),
                                        input);
    // Skipping empty parts drops the piece after the final newline, which would otherwise make the
    // count one too high.
    const QStringList theirs = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    // An ASSERT, because the loop below indexes both lists by the same number and a short answer
    // would run past the end.
    ASSERT_EQ(theirs.size(), ours.size()) << "Python did not answer every case";
    int differing = 0;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        // Differences are counted only where the texts differ, and the first five are printed with
        // their input line. Later ones still raise the count, so the check after the loop gives
        // the full number.
        if (ours[i] != theirs[i] && ++differing <= 5)
            ADD_FAILURE() << input.split('\n')[i].toStdString() << ": ours " << ours[i].toStdString() << ", Python's "
                          << theirs[i].toStdString();
    }
    EXPECT_EQ(differing, 0);
}

TEST(TaskRuns, QueriesOfRunsAndDoors)
{
    // Only the id, the status and the door are set, enough for the queries below.
    TaskRun run{"run-1", {}, "waiting", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, door("open")};
    EXPECT_TRUE(run.isActive());
    // The door is returned only while its state is open; a confirmed door and a missing one both
    // give an empty result.
    EXPECT_EQ(run.openDoor(), door("open"));
    run.door = door("confirmed");
    EXPECT_EQ(run.openDoor(), std::nullopt);
    run.door.reset();
    EXPECT_EQ(run.openDoor(), std::nullopt);
    for (const char *status : {"queued", "running", "waiting"}) {
        run.status = status;
        EXPECT_TRUE(run.isActive()) << status;
    }
    // Statuses are matched with their case, and whatever is not one of the three active words
    // counts as not active, including an empty text.
    for (const char *status : {"done", "Running", "", "failed"}) {
        run.status = status;
        EXPECT_FALSE(run.isActive()) << status;
    }
    EXPECT_FALSE(run.isShip());
    EXPECT_EQ(TaskRun::shipStages, (QStringList{"build", "gates", "pr", "door", "land", "watch", "release", "record"}));

    // Open and confirmed are not opposites: a closed door is neither, so one must not be derived
    // by negating the other.
    const struct {
        const char *state;
        bool open, confirmed;
    } states[] = {{"open", true, false}, {"confirmed", false, true}, {"closed", false, false}, {"Open", false, false}};
    for (const auto &s : states) {
        EXPECT_EQ(door(s.state).isOpen(), s.open) << s.state;
        EXPECT_EQ(door(s.state).isConfirmed(), s.confirmed) << s.state;
    }
    // The short form is the first eight characters; a shorter or empty sha comes back whole.
    TaskRunDoor d = door("open");
    EXPECT_EQ(d.shortSha(), "01234567");
    d.sha = "abc123";
    EXPECT_EQ(d.shortSha(), "abc123");
    d.sha = "";
    EXPECT_EQ(d.shortSha(), "");
    // Only the exact kind "release" gets its own verb. Any other kind, a capitalised one included,
    // falls back to "Land".
    for (const auto &[kind, verb] : {std::pair{"release", "Release"}, {"land", "Land"}, {"Release", "Land"}, {"deploy", "Land"}})
        EXPECT_EQ(door("open", kind).verb(), verb) << kind;
}

TEST(TaskStages, EveryViewListsItsStagesInBoardOrder)
{
    using Views = QList<std::pair<QString, int64_t>>;
    EXPECT_EQ(TaskTimeInStatus{}.byBoardStage(), (Views{{"todo", 0}, {"research", 0}, {"plan", 0}, {"design", 0}, {"breakdown", 0},
                                                         {"build", 0}, {"verify", 0}, {"deploy", 0}, {"done", 0}}));
    EXPECT_EQ(TaskTokenCost{}.byBoardStage(), (Views{{"research", 0}, {"plan", 0}, {"design", 0}, {"breakdown", 0}, {"build", 0},
                                                      {"verify", 0}, {"deploy", 0}, {"done", 0}}));
    const TaskTimeInStatus time{1, 2, 3, 4, 5, 6, 7, 999, 8, 9};
    EXPECT_EQ(time.byStage(), (Views{{"research", 1}, {"plan", 2}, {"design", 3}, {"breakdown", 4}, {"build", 5}, {"verify", 6}, {"done", 7}}));
    EXPECT_EQ(time.byBoardStage().front(), (std::pair<QString, int64_t>{"todo", 8}));
    EXPECT_EQ(time.byBoardStage()[7], (std::pair<QString, int64_t>{"deploy", 9}));
    // The hundreds fill the fields that are not stages, and none of them may appear in a view;
    // deploy's 8 stands next to last.
    const TaskTokenCost tokens{1, 2, 3, 4, 5, 6, 7, 100, 200, 300, 400, 500, 8, 600};
    EXPECT_EQ(tokens.byStage(), (Views{{"research", 1}, {"plan", 2}, {"design", 3}, {"breakdown", 4}, {"build", 5}, {"verify", 6}, {"done", 7}}));
    EXPECT_EQ(tokens.byBoardStage()[6], (std::pair<QString, int64_t>{"deploy", 8}));
    // Ties the view to the shared stage list: adding, removing or moving a stage in just one of
    // the two fails here.
    QStringList words;
    for (const auto &[stage, value] : time.byBoardStage())
        words << stage;
    EXPECT_EQ(words, taskBoardStages);
}
