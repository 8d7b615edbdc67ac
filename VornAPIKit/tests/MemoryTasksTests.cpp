// The task board on the in-memory platform: the demo board, its refusals and minted identifiers,
// the accounting overlay, comments, reminders, assignees and door confirmations.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryTasksService.h"
#include "VornAPIKit/Models/TaskRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The fixed present moment of these tests. It is the clock of every board and the time passed when
// a reminder is snoozed, so expected times can be written out exactly.
const QDateTime confirmedAt = QDateTime::fromString("2026-09-13T10:00:00Z", Qt::ISODate);

// A signed-in task service over a state the test can also reach directly. Tests act through the
// service and check the stored data past it, so what is answered and what is kept can be compared.
struct Board {
    std::shared_ptr<MemoryState> state;
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    // Members are initialised in declaration order, so this must stay below the state and the
    // credentials it is built from.
    MemoryTasksService tasks{state, credentials};

    explicit Board(MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{})) : state(MemoryState::create(std::move(seed)))
    {
        // One sign-in: its tokens take two values of the counter.
        credentials->save(state->mintTokens());
        // Confirmation times come from this clock, so a test can replace it later to show which
        // times are kept.
        state->setTasksClock([] { return confirmedAt; });
    }
    QStringList ids(const TaskPage &page) const
    {
        QStringList ids;
        for (const VornTask &task : page.tasks)
            ids << task.id;
        return ids;
    }
    // Reads the task from the seed without going through the service, so neither the sign-in nor
    // the accounting overlay plays a part. An identifier that is not found gives a default task
    // rather than a failure.
    VornTask stored(const QString &id)
    {
        return state->transact([&](MemoryState::Turn &turn) {
            for (const VornTask &task : turn.fields.seed.tasks)
                if (task.id == id)
                    return task;
            return VornTask{};
        });
    }
    // Returns a copy of the whole seed, so one taken before a call stays as it was and can be
    // compared with one taken afterwards.
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
};

// The door's identifier is derived from its run's: "run-d0" gets "door-run-d0", which is the pair
// the tests hand to confirmDoor. Kind and state are parameters so that a table of cases can vary
// them.
TaskRunDoor openDoor(const QString &run, const char *kind = "land", const char *state = "open")
{
    // The values are matched to the fields by position, so this list must follow the field order
    // of the record.
    return {"door-" + run, run, "t-6", kind, "a-1", "0123456789abcdef", "Land it", "land", state,
            QString("2026-09-13T08:00:00Z"), std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

// The demo seed with `count` runs of "t-6", each waiting at its open door.
MemorySeed seedWithDoors(int count, const char *kind = "land", const char *state = "open")
{
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    QList<TaskRun> runs;
    for (int i = 0; i < count; ++i) {
        // Runs are named run-d0 up to run-d(count - 1), and the tests rebuild these names from the
        // index.
        const QString id = QStringLiteral("run-d%1").arg(i);
        runs.append({id, QString("ship"), "waiting", QString("verify"), QString("deploy"), {}, {}, {}, {}, {}, {}, QString("ship"),
                     QString("door"), openDoor(id, kind, state)});
    }
    // This replaces the runs the demo seed has for the task, so index 0 of the list is run-d0.
    seed.taskRuns["t-6"] = runs;
    return seed;
}

} // namespace

TEST(MemoryTasks, TheDemoBoardListsAndPagesAsStored)
{
    Board board;
    // The pages are fetched while the table is built. Nothing here changes the board, so all rows
    // see the same seven tasks. The huge page number is there for the arithmetic: its offset at 50
    // tasks a page is over 107 thousand million, beyond 32 bits, and the answer must still be an
    // empty page. "Build" finds nothing because stages are matched by exact case.
    const struct {
        const char *what;
        TaskPage page;
        QStringList ids;
        int64_t total;
        bool hasMore;
    } cases[] = {
        {"everything", run(board.tasks.list()), {"t-1", "t-2", "t-3", "t-4", "t-5", "t-6", "t-7"}, 7, false},
        {"a stage", run(board.tasks.list(std::nullopt, QString("build"), std::nullopt)), {"t-1", "t-3"}, 2, false},
        {"the assistant", run(board.tasks.list(QString("vorny"), std::nullopt, QString("ignored"))), {"t-6"}, 1, false},
        {"empty filters are none", run(board.tasks.list(QString(""), QString(""), std::nullopt)),
         {"t-1", "t-2", "t-3", "t-4", "t-5", "t-6", "t-7"}, 7, false},
        {"page 2 of 3", run(board.tasks.list(std::nullopt, std::nullopt, std::nullopt, 2, 3)), {"t-4", "t-5", "t-6"}, 7, true},
        {"page 3 of 3", run(board.tasks.list(std::nullopt, std::nullopt, std::nullopt, 3, 3)), {"t-7"}, 7, false},
        {"past the end", run(board.tasks.list(std::nullopt, std::nullopt, std::nullopt, 4, 3)), {}, 7, false},
        {"page size 0 is one task", run(board.tasks.list(std::nullopt, std::nullopt, std::nullopt, 0, 0)), {"t-1"}, 7, true},
        {"a huge page number", run(board.tasks.list(std::nullopt, std::nullopt, std::nullopt, INT_MAX, 50)), {}, 7, false},
        {"a stage nobody is in", run(board.tasks.list(std::nullopt, QString("Build"), std::nullopt)), {}, 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(board.ids(c.page), c.ids) << c.what;
        // The total counts all tasks that pass the filters, while the count is only for this page.
        // With pages of 3, page 2 ends at task 6 of 7 and so has more, and page 3 holds the last
        // one. A page past the end still reports 7.
        EXPECT_EQ(c.page.total, c.total) << c.what;
        EXPECT_EQ(c.page.count, c.ids.size()) << c.what;
        EXPECT_EQ(c.page.hasMore, c.hasMore) << c.what;
    }
    // The seeded board as the demo shows it.
    const QList<VornTask> all = run(board.tasks.list()).tasks;
    // The list keeps the stored order, so index n holds task n + 1: index 3 is "t-4" and index 5
    // is "t-6".
    EXPECT_EQ(all[0].assignee, DemoPeople::userId);
    EXPECT_EQ(all[0].assigneeKind, "member");
    EXPECT_EQ(all[3].blocked, true);
    EXPECT_EQ(all[5].runStatus, "running");
    EXPECT_EQ(all[5].assigneeName, "Vorny");
    EXPECT_EQ(all[4].taskType, "chore");
    EXPECT_EQ(all[6].createdAt, "2026-09-13 06:00");
}

TEST(MemoryTasks, AccountingIsLaidOverOnlyInGet)
{
    Board board;
    const VornTask shown = run(board.tasks.get("t-6"));
    // The totals are in seconds: 114000 is 31 hours 40 minutes, of which 93600, or 26 hours, were
    // spent in the build stage.
    EXPECT_EQ(shown.timeTotalSec, 114000);
    EXPECT_EQ(shown.tokensTotal, 6400);
    EXPECT_EQ(shown.timeInStatus->buildSec, 93600);
    EXPECT_EQ(shown.tokenCost->variance, -1600);
    EXPECT_EQ(shown.tokenCost->costMicroUsd, 41000);
    // Index 5 is the same task "t-6", here without the figures that get has just shown.
    const VornTask listed = run(board.tasks.list()).tasks[5];
    EXPECT_EQ(listed.timeInStatus, std::nullopt);
    EXPECT_EQ(listed.tokensTotal, std::nullopt);
    EXPECT_EQ(board.stored("t-6").timeInStatus, std::nullopt) << "the stored task is not changed";
    // A task with no accounting of its own is still found, with the figures left absent instead of
    // zero.
    EXPECT_EQ(run(board.tasks.get("t-1")).timeInStatus, std::nullopt);
}

TEST(MemoryTasks, CreateRefusesOrNormalisesNamesAndReminders)
{
    Board board;
    // A second board with the same seed and the same one sign-in stands at the same point of the
    // counter. Minting there tells the next identifier without using it up on the board under
    // test.
    const QString next = [] {
        Board probe;
        return probe.state->nextId("t");
    }();
    const QString id = run(board.tasks.create("Tune the rig", {}, {}, {}));
    EXPECT_EQ(id, next) << "the first identifier after one sign-in";
    const VornTask made = run(board.tasks.get(id));
    // A new task goes to the front of the list, ahead of the seeded ones. Code that finds seeded
    // tasks by index must not run after a create.
    EXPECT_EQ(run(board.tasks.list()).tasks.front().id, id);
    EXPECT_EQ(made.status, "research");
    EXPECT_EQ(made.priority, "medium");
    EXPECT_EQ(made.taskType, "feature");
    EXPECT_EQ(made.createdAt, std::nullopt);
    EXPECT_EQ(made.assignee, std::nullopt);

    // A row with a refusal expects that error and no new task; the others expect the stored
    // reminder, if there is one. Only spaces and tabs make a name blank, which is why a line break
    // passes. In the offset row the blanks around the text are dropped, 21:20 at +02:00 becomes
    // 19:20 UTC, and the .750 is cut off.
    const struct {
        const char *what;
        QString name;
        std::optional<QString> type, remindAt;
        std::optional<QString> refusal; // else the stored reminder
        std::optional<QString> stored;
    } cases[] = {
        {"a name of spaces and tabs", " \t ", {}, {}, QString("task_name_required"), {}},
        {"a reminder type without a reminder", "Call", QString("reminder"), {}, QString("reminder_requires_remind_at"), {}},
        {"a reminder type with a blank reminder", "Call", QString("reminder"), QString("  "), QString("reminder_requires_remind_at"), {}},
        {"a reminder that is a word", "Call", QString("reminder"), QString("soon"), QString("invalid_remind_at"), {}},
        {"a reminder without a zone", "Call", {}, QString("2026-09-12T19:20:00"), QString("invalid_remind_at"), {}},
        {"a name of a line break is a name", "\n", {}, {}, {}, {}},
        {"a blank reminder is none", "Call", QString("bug"), QString(" \t"), {}, {}},
        {"fraction and offset stored in UTC", "Call", QString("reminder"), QString(" 2026-09-12T21:20:00.750+02:00\t"), {},
         QString("2026-09-12T19:20:00Z")},
        {"UTC whole seconds kept", "Call", QString("reminder"), QString("2026-09-12T19:20:00Z"), {}, QString("2026-09-12T19:20:00Z")},
    };
    for (const auto &c : cases) {
        // The total is taken anew for each row, because the accepted rows before it have added
        // tasks.
        const int64_t before = run(board.tasks.list()).total.value_or(0);
        if (c.refusal) {
            EXPECT_EQ(errorOf(board.tasks.create(c.name, {}, {}, c.type, c.remindAt)), VornError::rejected(400, *c.refusal)) << c.what;
            EXPECT_EQ(run(board.tasks.list()).total, before) << c.what;
            continue;
        }
        const VornTask task = run(board.tasks.get(run(board.tasks.create(c.name, QString(" kept "), QString(""), c.type, c.remindAt))));
        EXPECT_EQ(task.name, c.name) << c.what;
        EXPECT_EQ(task.description, " kept ") << c.what;
        // An empty priority is stored as given. Only an absent one becomes "medium", as the first
        // task of this test shows. The description likewise keeps its outer spaces.
        EXPECT_EQ(task.priority, "") << c.what;
        EXPECT_EQ(task.remindAt, c.stored) << c.what;
    }
    // Both forms of time used on the board, the short one without a zone and the UTC one, pass
    // through unchanged.
    EXPECT_EQ(MemoryState::wireInstant("2026-09-10 09:00"), "2026-09-10 09:00");
    EXPECT_EQ(MemoryState::wireInstant("2026-09-12T19:20:00Z"), "2026-09-12T19:20:00Z");
}

TEST(MemoryTasks, MovesAssigneesCommentsAndReminders)
{
    Board board;
    // Neither the stage nor the priority is checked against a list of known values, so an unknown
    // stage and an empty priority are both stored.
    run(board.tasks.setStatus("t-2", "Nowhere"));
    run(board.tasks.setPriority("t-2", ""));
    EXPECT_EQ(board.stored("t-2").status, "Nowhere");
    EXPECT_EQ(board.stored("t-2").priority, "");

    // The calls are wrapped in functions so that each runs in the loop just before its check. The
    // order matters: each row starts from what the last one left, and an unassign row proves
    // something only because a task was assigned before it. The two ways differ in the name they
    // store for the assistant: assign keeps the identifier "vorny", update writes "Vorny". For a
    // member both store the identifier.
    const struct {
        const char *what;
        std::function<void()> call;
        std::optional<QString> assignee, name, kind;
    } assignees[] = {
        {"assign the assistant", [&] { run(board.tasks.assign("t-2", "vorny")); }, "vorny", "vorny", "agent"},
        {"update to the assistant", [&] { run(board.tasks.update("t-2", QString("vorny"))); }, "vorny", "Vorny", "agent"},
        {"assign a member", [&] { run(board.tasks.assign("t-2", "u-theo")); }, "u-theo", "u-theo", "member"},
        {"unassign by update", [&] { run(board.tasks.unassign("t-2")); }, {}, {}, {}},
        {"update to a member", [&] { run(board.tasks.update("t-2", QString("u-ines"))); }, "u-ines", "u-ines", "member"},
        {"unassign by assign", [&] { run(board.tasks.assign("t-2", "")); }, {}, {}, {}},
    };
    for (const auto &c : assignees) {
        c.call();
        const VornTask task = board.stored("t-2");
        EXPECT_EQ(task.assignee, c.assignee) << c.what;
        EXPECT_EQ(task.assigneeName, c.name) << c.what;
        EXPECT_EQ(task.assigneeKind, c.kind) << c.what;
    }

    // Comments: the body is judged before the task is looked for.
    EXPECT_EQ(errorOf(board.tasks.comment("t-none", " \t")), VornError::rejected(400, "comment_required"));
    EXPECT_EQ(errorOf(board.tasks.comment("t-none", "hi")), VornError::rejected(404, "not_found"));
    // A task without comments answers with an empty list, not an error.
    EXPECT_EQ(run(board.tasks.comments("t-1")), QList<TaskComment>());
    // A line break counts as a body, since only spaces and tabs are refused, but the stored text
    // is trimmed of line breaks too. This comment is therefore kept with empty content.
    run(board.tasks.comment("t-1", "\n"));
    run(board.tasks.comment("t-1", "  Tuned \n"));
    const QList<TaskComment> comments = run(board.tasks.comments("t-1"));
    ASSERT_EQ(comments.size(), 2);
    QString memberName;
    for (const WorkspaceMember &member : board.seed().members)
        if (member.id == DemoPeople::userId)
            memberName = member.name;
    EXPECT_FALSE(memberName.isEmpty());
    // The identifier is minted, so it is taken from the answer itself and only its prefix is
    // checked below. The time expected is 09:00, not the 10:00 of the board's clock.
    EXPECT_EQ(comments[0], (TaskComment{comments[0].id, DemoPeople::userId, memberName, "", QString("2026-09-13 09:00")}));
    EXPECT_EQ(comments[1].content, "Tuned");
    EXPECT_TRUE(comments[0].id.startsWith("tc-"));
    EXPECT_EQ(run(board.tasks.comments("t-6")).size(), 2);

    // Reminders: set, rung, cleared; a bad one refused after the assignee is already stored.
    VornTask rung = run(board.tasks.setReminder("t-3", "2026-09-12T21:20:00+02:00"));
    EXPECT_EQ(rung.remindAt, "2026-09-12T19:20:00Z");
    // Marks the reminder as rung by writing to the state directly. Index 2 is "t-3", which holds
    // because this test creates no tasks.
    board.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.tasks[2].remindedAt = QString("2026-09-12T19:20:01Z"); });
    const VornTask snoozed = run(board.tasks.snoozeReminder("t-3", rung.remindAt, confirmedAt));
    EXPECT_EQ(snoozed.remindedAt, std::nullopt) << "a snoozed reminder can ring again";
    // The hour is counted from the moment passed in, not from the old reminder: 10:00 gives 11:00
    // on the 13th, although the reminder was set for the evening of the 12th.
    EXPECT_EQ(VornTask::instant(*snoozed.remindAt), confirmedAt.addSecs(3600));
    // The reminder is marked as rung once more, so that clearing has both fields to reset.
    board.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.tasks[2].remindedAt = QString("2026-09-13T11:00:01Z"); });
    const VornTask cleared = run(board.tasks.clearReminder("t-3"));
    EXPECT_EQ(cleared.remindAt, std::nullopt);
    EXPECT_EQ(cleared.remindedAt, std::nullopt);
    EXPECT_EQ(errorOf(board.tasks.update("t-3", QString("u-theo"), QString("later"))), VornError::rejected(400, "invalid_remind_at"));
    EXPECT_EQ(board.stored("t-3").assignee, "u-theo");
    EXPECT_EQ(errorOf(board.tasks.setReminder("t-4", "later")), VornError::rejected(400, "invalid_remind_at"));
    EXPECT_EQ(board.stored("t-4").remindAt, std::nullopt);
    // With neither an assignee nor a reminder given, update still answers with the task, and the
    // accounting total is laid over it as in get.
    EXPECT_EQ(run(board.tasks.update("t-6", std::nullopt, std::nullopt)).tokensTotal, 6400);
}

TEST(MemoryTasks, EveryOperationNeedsTheSignInAndATask)
{
    Board board;
    // Each call is a function because it runs twice, once signed in and once signed out. The
    // arguments are bad on purpose, to show which check comes first: update has an unreadable
    // reminder as well as an unknown task and must report the task.
    const std::vector<std::pair<const char *, std::function<VornError()>>> calls{
        {"list", [&] { return errorOf(board.tasks.list()); }},
        {"get", [&] { return errorOf(board.tasks.get("t-none")); }},
        {"create", [&] { return errorOf(board.tasks.create(" ", {}, {}, {})); }},
        {"setStatus", [&] { return errorOf(board.tasks.setStatus("t-none", "done")); }},
        {"setPriority", [&] { return errorOf(board.tasks.setPriority("t-none", "low")); }},
        {"assign", [&] { return errorOf(board.tasks.assign("t-none", "vorny")); }},
        {"comment", [&] { return errorOf(board.tasks.comment("t-none", "x")); }},
        {"comments", [&] { return errorOf(board.tasks.comments("t-none")); }},
        {"runs", [&] { return errorOf(board.tasks.runs("t-none")); }},
        {"confirmDoor", [&] { return errorOf(board.tasks.confirmDoor("t-none", "r", "d")); }},
        {"update", [&] { return errorOf(board.tasks.update("t-none", QString("x"), QString("bad"))); }},
    };
    for (const auto &[what, call] : calls) {
        // These two take no task identifier, so they cannot answer not found. The name is wrapped
        // in a QByteArray to compare its text, since comparing two plain character pointers would
        // compare addresses.
        if (QByteArray(what) != "list" && QByteArray(what) != "create")
            EXPECT_EQ(call(), VornError::rejected(404, "not_found")) << what;
    }
    // From here every call must fail on the missing sign-in before anything else is judged,
    // including the create with a blank name that would otherwise be refused for it.
    board.credentials->clear();
    // The snapshot is read from the state and not through the service, so it works without a
    // sign-in.
    const MemorySeed before = board.seed();
    for (const auto &[what, call] : calls)
        EXPECT_EQ(call(), VornError::unauthorized()) << what;
    EXPECT_EQ(board.seed().tasks, before.tasks);
}

TEST(MemoryTasks, DoorsAreConfirmedOnceAndClosedOnesRefused)
{
    Board demo;
    EXPECT_EQ(run(demo.tasks.runs("t-6")).size(), 2);
    EXPECT_EQ(errorOf(demo.tasks.confirmDoor("t-6", "run-2", "door-run-2")), VornError::rejected(404, "not_found"))
        << "the seeded runs have no doors";
    // The run exists but belongs to "t-6": a run is looked for only among those of the task named
    // in the call.
    EXPECT_EQ(errorOf(demo.tasks.confirmDoor("t-1", "run-2", "d")), VornError::rejected(404, "not_found"));

    // Kind and state are compared exactly. Only "release" leads to the release stage, and
    // "Release" falls to "land" like any other kind. A state other than "open" or "confirmed" is
    // refused, even "Open".
    const struct {
        const char *what;
        const char *kind, *state;
        std::optional<VornError> refusal;
        const char *stage;
    } cases[] = {
        {"a release", "release", "open", {}, "release"},
        {"a landing", "land", "open", {}, "land"},
        {"another kind lands", "Release", "open", {}, "land"},
        {"confirmed again", "release", "confirmed", {}, "release"},
        {"closed", "land", "closed", VornError::rejected(409, "door_closed"), nullptr},
        {"in another case", "land", "Open", VornError::rejected(409, "door_closed"), nullptr},
    };
    for (const auto &c : cases) {
        Board board(seedWithDoors(2, c.kind, c.state));
        // A wrong door or a wrong run is not found whatever the door's state, so these two checks
        // hold for the closed rows as well.
        EXPECT_EQ(errorOf(board.tasks.confirmDoor("t-6", "run-d0", "door-other")), VornError::rejected(404, "not_found")) << c.what;
        EXPECT_EQ(errorOf(board.tasks.confirmDoor("t-6", "run-none", "door-run-d0")), VornError::rejected(404, "not_found")) << c.what;
        if (c.refusal) {
            const MemorySeed before = board.seed();
            EXPECT_EQ(errorOf(board.tasks.confirmDoor("t-6", "run-d0", "door-run-d0")), *c.refusal) << c.what;
            EXPECT_EQ(board.seed().taskRuns, before.taskRuns) << c.what;
            continue;
        }
        const TaskRunDoorConfirmation first = run(board.tasks.confirmDoor("t-6", "run-d0", "door-run-d0"));
        EXPECT_TRUE(first.door.isConfirmed()) << c.what;
        EXPECT_EQ(first.door.confirmedBy, DemoPeople::userId) << c.what;
        EXPECT_EQ(first.door.confirmedAt, "2026-09-13T10:00:00Z") << c.what;
        EXPECT_EQ(first.door.openedAt, "2026-09-13T08:00:00Z") << c.what;
        // Confirming sets the run's stage but leaves it waiting: on this platform no run is
        // resumed by it.
        EXPECT_EQ(first.run.stage, c.stage) << c.what;
        EXPECT_EQ(first.run.status, "waiting") << c.what;
        EXPECT_FALSE(first.resumed) << c.what;
        EXPECT_EQ(first.resumedRun, std::nullopt) << c.what;
        const QList<TaskRun> stored = run(board.tasks.runs("t-6"));
        // The run in the answer must equal the stored one, so the change was written back and not
        // made on a copy alone.
        EXPECT_EQ(stored[0], first.run) << c.what;
        EXPECT_EQ(stored[1].door->state, c.state) << c.what << ": the other run is untouched";
        // Again, later: the first confirmation's time and confirmer stay.
        board.state->setTasksClock([] { return confirmedAt.addSecs(600); });
        // The clock now stands at 10:10. The whole confirmation is compared, so a confirmation
        // time moved from 10:00 would show as a difference.
        EXPECT_EQ(run(board.tasks.confirmDoor("t-6", "run-d0", "door-run-d0")), first) << c.what;
    }
}

// A confirmation in two turns of the state: the task's runs read in one, the run's door marked
// confirmed on that copy, and the whole list written back in a later one. Every thread reads before
// any writes.
void confirmInTwoTurns(Board &board, const QString &runId, std::barrier<> &readsDone)
{
    QList<TaskRun> runs = board.state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.taskRuns.at("t-6"); });
    // No thread writes until all have read, so each holds a list in which every door is still
    // open. This makes the loss certain instead of a matter of timing. All threads the barrier was
    // made for must arrive, or the others wait forever.
    readsDone.arrive_and_wait();
    for (TaskRun &run : runs)
        if (run.id == runId)
            run.door->state = QStringLiteral("confirmed");
    // This replaces the whole list and not just one run, which is how the doors confirmed by other
    // threads become open again.
    board.state->transact([&](MemoryState::Turn &turn) { turn.fields.seed.taskRuns["t-6"] = runs; });
}

TEST(MemoryTasks, EightThreadsConfirmingDoorsOfOneTaskLoseNone)
{
    // Every thread confirms the door of its own run of the same task. Written back in a later turn,
    // each run list undoes the confirmations made since it was read, and the last one written
    // keeps only its own: the board's confirmation, one turn, loses none.
    constexpr int threadCount = 8;
    constexpr int rounds = 500;
    struct Case {
        const char *what;
        bool inTwoTurns;
        int lost;
    };
    // The first row shows that the test can detect a loss at all. Of 8 confirmations in a round
    // only the last one written survives, so 7 are lost, and 500 rounds make exactly 3500.
    const Case cases[] = {
        {"read in one turn, written back in another", true, (threadCount - 1) * rounds},
        {"confirmed by the board", false, 0},
    };
    for (const Case &c : cases) {
        Board board(seedWithDoors(threadCount));
        const QList<TaskRun> open = board.seed().taskRuns.at("t-6");
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            // Opens all doors again, so that a round counts only its own confirmations.
            board.state->transact([&](MemoryState::Turn &turn) { turn.fields.seed.taskRuns["t-6"] = open; });
            // The barriers are made anew each round and outlive the threads that use them, because
            // all threads are joined before the round ends. The second one is waited on only in
            // the two-turn case.
            std::barrier<> start(threadCount);
            std::barrier<> readsDone(threadCount);
            std::atomic<int> failed{0};
            std::vector<std::thread> threads;
            for (int i = 0; i < threadCount; ++i) {
                // The index is captured by value, as the loop changes it while the threads are
                // running. Everything else is shared by reference.
                threads.emplace_back([&, i] {
                    const QString runId = QStringLiteral("run-d%1").arg(i);
                    // Holds the threads until all eight exist, so that their confirmations overlap
                    // instead of following one another as the threads are started.
                    start.arrive_and_wait();
                    try {
                        if (c.inTwoTurns)
                            confirmInTwoTurns(board, runId, readsDone);
                        else
                            run(board.tasks.confirmDoor("t-6", runId, "door-" + runId));
                    } catch (...) {
                        // An exception that leaves a thread's function would end the whole
                        // program, so it is counted here and checked after the join.
                        ++failed;
                    }
                });
            }
            for (std::thread &thread : threads)
                thread.join();
            ASSERT_EQ(failed, 0) << c.what << ", round " << round;
            // The seed is held: a loop over a member of the temporary would read it after it went.
            const MemorySeed after = board.seed();
            for (const TaskRun &run : after.taskRuns.at("t-6"))
                lost += run.door->isConfirmed() ? 0 : 1;
        }
        EXPECT_EQ(lost, c.lost) << c.what;
    }
}

TEST(MemoryTasks, TheBackendsTasksRunOnItsState)
{
    // The credential store already holds tokens, so the backend's tasks can be used without a
    // sign-in step.
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                          QUrl("https://harbex.test"));
    // Each step asks the backend for its tasks again. The second finds what the first created, so
    // both work on the same state.
    const QString id = run(backend.tasks()->create("From the backend", {}, {}, {}));
    EXPECT_EQ(run(backend.tasks()->get(id)).name, "From the backend");
}
