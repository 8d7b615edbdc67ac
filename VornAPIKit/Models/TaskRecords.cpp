/*
 * Reads the task board's JSON into plain records, writes most of them back, and holds the reminder
 * and time arithmetic that works on them. A decode wraps the decoder in a WireReader and pulls the
 * keys in wire order; a toWire chains the same keys in that order through a WireWriter, so the two
 * must be edited as a pair. Pages, envelopes and door confirmations are built from the task,
 * comment, run and door records. Reminder times stay as text in the task and are parsed only when
 * asked for, all through one strict reader. No state is shared except a constant pattern.
 */
#include "VornAPIKit/Models/TaskRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace VornAPIKit {

namespace {

// Keeps the entries in the order the caller lists them, which is why the four callers spell out
// the board order themselves. Stage names are taken as Latin-1, so they have to stay plain
// literals of that range.
TaskStageValues stageValues(std::initializer_list<std::pair<const char *, int64_t>> entries)
{
    TaskStageValues values;
    values.reserve(qsizetype(entries.size()));
    for (const auto &[stage, value] : entries)
        values.append({QString::fromLatin1(stage), value});
    return values;
}

// RFC 3339 as the reminders take it: a date, "T", a time of day and a zone designator; the whole
// second form first, then the one with a fraction.
std::optional<QDateTime> readInstant(const QString &text)
{
    // Qt's ISO reader also takes a date alone, a missing zone and a space for the T: those are
    // refused first, so only the two internet forms are left to it.
    static const QRegularExpression form(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"));
    // The pattern checks the shape, not the calendar: "2024-13-01T00:00:00Z" gets through here,
    // has no month 13, fails both readings below and ends as an empty result.
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime whole = QDateTime::fromString(text, Qt::ISODate);
    if (whole.isValid())
        return whole;
    const QDateTime fraction = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (fraction.isValid())
        return fraction;
    return std::nullopt;
}

} // namespace

// The total is no entry of either list, so adding up the values does not count the time twice.
TaskStageValues TaskTimeInStatus::byStage() const
{
    return stageValues({{"research", researchSec}, {"plan", planSec}, {"design", designSec}, {"breakdown", breakdownSec},
                        {"build", buildSec}, {"verify", verifySec}, {"done", doneSec}});
}

TaskStageValues TaskTimeInStatus::byBoardStage() const
{
    return stageValues({{"todo", todoSec}, {"research", researchSec}, {"plan", planSec}, {"design", designSec},
                        {"breakdown", breakdownSec}, {"build", buildSec}, {"verify", verifySec}, {"deploy", deploySec},
                        {"done", doneSec}});
}

TaskTimeInStatus TaskTimeInStatus::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.integer("research_sec", 0), r.integer("plan_sec", 0),   r.integer("design_sec", 0),
            r.integer("breakdown_sec", 0), r.integer("build_sec", 0), r.integer("verify_sec", 0),
            r.integer("done_sec", 0),     r.integer("total_sec", 0), r.integer("todo_sec", 0),
            r.integer("deploy_sec", 0)};
}

nlohmann::ordered_json TaskTimeInStatus::toWire() const
{
    // The ordered JSON type keeps keys as they are inserted, so moving a line here changes the
    // written text. Zero seconds are written like any other number.
    return WireWriter()
        .integer("research_sec", researchSec)
        .integer("plan_sec", planSec)
        .integer("design_sec", designSec)
        .integer("breakdown_sec", breakdownSec)
        .integer("build_sec", buildSec)
        .integer("verify_sec", verifySec)
        .integer("done_sec", doneSec)
        .integer("total_sec", totalSec)
        .integer("todo_sec", todoSec)
        .integer("deploy_sec", deploySec)
        .done();
}

TaskStageValues TaskTokenCost::byStage() const
{
    return stageValues({{"research", research}, {"plan", plan}, {"design", design}, {"breakdown", breakdown}, {"build", build},
                        {"verify", verify}, {"done", done}});
}

TaskStageValues TaskTokenCost::byBoardStage() const
{
    return stageValues({{"research", research}, {"plan", plan}, {"design", design}, {"breakdown", breakdown}, {"build", build},
                        {"verify", verify}, {"deploy", deploy}, {"done", done}});
}

TaskTokenCost TaskTokenCost::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Assigned by name because wire order and field order differ: "deploy" is read before "done"
    // and "total" before "tokens_in", while the struct declares them the other way round. A
    // positional list like the one for the times would misplace the numbers.
    TaskTokenCost cost;
    cost.research = r.integer("research", 0);
    cost.plan = r.integer("plan", 0);
    cost.design = r.integer("design", 0);
    cost.breakdown = r.integer("breakdown", 0);
    cost.build = r.integer("build", 0);
    cost.verify = r.integer("verify", 0);
    cost.deploy = r.integer("deploy", 0);
    cost.done = r.integer("done", 0);
    cost.total = r.integer("total", 0);
    // The estimate, the variance and the cost are optional where the other counts start at 0, so
    // "not known" stays distinct from a real zero and survives a round trip.
    cost.estimated = r.optionalInteger("estimated");
    cost.variance = r.optionalInteger("variance");
    cost.tokensIn = r.integer("tokens_in", 0);
    cost.tokensOut = r.integer("tokens_out", 0);
    cost.costMicroUsd = r.optionalInteger("cost_micro_usd");
    return cost;
}

nlohmann::ordered_json TaskTokenCost::toWire() const
{
    return WireWriter()
        .integer("research", research)
        .integer("plan", plan)
        .integer("design", design)
        .integer("breakdown", breakdown)
        .integer("build", build)
        .integer("verify", verify)
        .integer("deploy", deploy)
        .integer("done", done)
        .integer("total", total)
        .integer("estimated", estimated)
        .integer("variance", variance)
        .integer("tokens_in", tokensIn)
        .integer("tokens_out", tokensOut)
        .integer("cost_micro_usd", costMicroUsd)
        .done();
}

// The inverse of the function below for the two words; a kind other than agent comes out as
// "member".
QString taskAssigneeKindWord(TaskAssigneeKind kind)
{
    return kind == TaskAssigneeKind::agent ? QStringLiteral("agent") : QStringLiteral("member");
}

std::optional<TaskAssigneeKind> taskAssigneeKindFromWord(const QString &word)
{
    if (word == u"member")
        return TaskAssigneeKind::member;
    if (word == u"agent")
        return TaskAssigneeKind::agent;
    return std::nullopt;
}

// Judges by the assignee text alone and never looks at a task's stored assigneeKind, so the two
// can differ.
TaskAssigneeKind VornTask::kind(const QString &assignee)
{
    return assignee == vornyAssignee ? TaskAssigneeKind::agent : TaskAssigneeKind::member;
}

// An argument left out means "keep". Only the assignee and the reminder treat the empty text as a
// removal; an empty status or priority is stored as an empty text. The task itself is not changed,
// so callers must use the returned copy.
VornTask VornTask::with(std::optional<QString> newStatus, std::optional<QString> newPriority, std::optional<QString> newAssignee,
                        std::optional<QString> newAssigneeName, std::optional<QString> newAssigneeKind,
                        std::optional<QString> newRemindAt) const
{
    VornTask task = *this;
    if (newStatus)
        task.status = std::move(newStatus);
    if (newPriority)
        task.priority = std::move(newPriority);
    // Removal wins over the rest of the call: a name or kind passed together with the empty
    // assignee is ignored, so no name is left without its assignee.
    if (newAssignee && newAssignee->isEmpty()) {
        task.assignee.reset();
        task.assigneeName.reset();
        task.assigneeKind.reset();
    } else {
        // The three are replaced independently. Giving only a new assignee keeps the previous name
        // and kind, so pass all three when handing a task to someone else.
        if (newAssignee)
            task.assignee = std::move(newAssignee);
        if (newAssigneeName)
            task.assigneeName = std::move(newAssigneeName);
        if (newAssigneeKind)
            task.assigneeKind = std::move(newAssigneeKind);
    }
    // Any reminder given counts as new, even the text already stored; there is no comparison with
    // the old one. The text is not parsed here either, so an unreadable one is kept and simply
    // yields no date later.
    if (newRemindAt) {
        // A new reminder has not rung yet; the empty one is no reminder at all.
        task.remindAt = newRemindAt->isEmpty() ? std::nullopt : std::move(newRemindAt);
        task.remindedAt.reset();
    }
    return task;
}

// An unreadable text and a missing reminder look the same to the caller: both give no date.
std::optional<QDateTime> VornTask::remindAtDate() const { return remindAt ? instant(*remindAt) : std::nullopt; }

std::optional<QDateTime> VornTask::remindedAtDate() const { return remindedAt ? instant(*remindedAt) : std::nullopt; }

bool VornTask::hasRung(const QDateTime &at) const
{
    if (remindedAt)
        return true;
    // Instants are compared, not clock faces: a reminder at 12:00:00+02:00 has rung when `at` is
    // 10:00:00Z, since equality counts. Without a readable reminder the answer is false.
    const std::optional<QDateTime> due = remindAtDate();
    return due && *due <= at;
}

std::optional<QDateTime> VornTask::instant(const QString &text) { return readInstant(text); }

QString VornTask::rfc3339(const QDateTime &instant, const QTimeZone &zone)
{
    // Converting first makes the clock time and the offset belong to the same instant, so a zone
    // with daylight saving gets the offset in force then. A fraction of a second is cut, not
    // rounded: 10:00:00.900 is written as 10:00:00.
    const QDateTime local = instant.toTimeZone(zone);
    const int offset = local.offsetFromUtc();
    // Written by hand rather than by Qt's ISO writer, which follows no locale but writes a zone's
    // "Z" only for UTC itself, not for another zone whose offset is zero at that instant.
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (offset == 0)
        return text + u'Z';
    // The sign is taken off before dividing, so it appears once, in front. An offset of -12600
    // seconds gives 210 minutes, then 3 and 30, padded to "-03:30".
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? u'-' : u'+') + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// The result is in a form that instant() reads back, so it can go straight into with() as the new
// reminder, which also clears when the old one rang.
QString VornTask::snoozedInstant(const std::optional<QString> &from, const QDateTime &now, double by, const QTimeZone &zone)
{
    // An unreadable reminder is treated like none, so the snooze then counts from `now` instead of
    // failing.
    const std::optional<QDateTime> set = from ? instant(*from) : std::nullopt;
    // With a reminder at 10:00 and 600 seconds, a `now` of 09:00 gives 10:10, while a `now` of
    // 11:00 gives 11:10. Starting from the later of the two keeps an overdue reminder from being
    // snoozed to a time already past.
    const QDateTime base = set && *set > now ? *set : now;
    // The seconds may have a fraction, 1.5 becoming 1500 ms, but the writer then drops whatever
    // part of a second is left in the sum.
    return rfc3339(base.addMSecs(qint64(std::llround(by * 1000.0))), zone);
}

// Times, status, priority and type are kept as the text received, without a check against known
// words or forms. An odd reminder therefore does not fail the task, and toWire sends back the same
// text.
VornTask VornTask::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornTask task;
    task.id = r.text("task_id");
    task.name = r.text("name");
    task.status = r.optionalText("status");
    task.priority = r.optionalText("priority");
    task.description = r.optionalText("description");
    task.assignee = r.optionalText("assignee");
    task.blocked = r.optionalFlag("blocked");
    task.remindAt = r.optionalText("remind_at");
    task.remindedAt = r.optionalText("reminded_at");
    task.taskType = r.optionalText("task_type");
    task.assigneeName = r.optionalText("assignee_name");
    task.assigneeKind = r.optionalText("assignee_kind");
    task.runStatus = r.optionalText("run_status");
    task.createdAt = r.optionalText("created_at");
    task.ageInStageSec = r.optionalInteger("age_in_stage_sec");
    task.timeTotalSec = r.optionalInteger("time_total_sec");
    task.tokensTotal = r.optionalInteger("tokens_total");
    task.timeInStatus = r.optionalRecord<TaskTimeInStatus>("time_in_status");
    task.tokenCost = r.optionalRecord<TaskTokenCost>("token_cost");
    return task;
}

// A field cleared by with() is an absent optional, so its key is missing from the object rather
// than sent as an empty text.
nlohmann::ordered_json VornTask::toWire() const
{
    return WireWriter()
        .text("task_id", id)
        .text("name", name)
        .text("status", status)
        .text("priority", priority)
        .text("description", description)
        .text("assignee", assignee)
        .flag("blocked", blocked)
        .text("remind_at", remindAt)
        .text("reminded_at", remindedAt)
        .text("task_type", taskType)
        .text("assignee_name", assigneeName)
        .text("assignee_kind", assigneeKind)
        .text("run_status", runStatus)
        .text("created_at", createdAt)
        .integer("age_in_stage_sec", ageInStageSec)
        .integer("time_total_sec", timeTotalSec)
        .integer("tokens_total", tokensTotal)
        .record("time_in_status", timeInStatus)
        .record("token_cost", tokenCost)
        .done();
}

// The author's name is a plain string while the id is optional, so a comment can be held without
// an author id and is then written without that key.
TaskComment TaskComment::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    TaskComment comment;
    comment.id = r.text("id");
    comment.content = r.text("content");
    comment.authorId = r.optionalText("author_id");
    comment.authorName = r.text("author_name");
    comment.createdAt = r.optionalText("created_at");
    return comment;
}

nlohmann::ordered_json TaskComment::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("content", content)
        .text("author_id", authorId)
        .text("author_name", authorName)
        .text("created_at", createdAt)
        .done();
}

TaskPage TaskPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Named assignment again: the struct declares hasMore between total and count, whereas the
    // wire has it last.
    TaskPage page;
    page.tasks = r.list<VornTask>("tasks");
    page.total = r.optionalInteger("total");
    page.count = r.optionalInteger("count");
    page.hasMore = r.optionalFlag("has_more");
    return page;
}

nlohmann::ordered_json TaskPage::toWire() const
{
    return WireWriter().records("tasks", tasks).integer("total", total).integer("count", count).flag("has_more", hasMore).done();
}

TaskCreatedEnvelope TaskCreatedEnvelope::decode(const JSONDecoder &decoder) { return {WireReader(decoder).text("task_id")}; }

TaskCommentsEnvelope TaskCommentsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<TaskComment>("comments")};
}

// Kind and state stay raw words, so a word this code does not know passes through to toWire
// unchanged. Such a state is neither open nor confirmed, and a kind other than "release" gets the
// verb "Land".
TaskRunDoor TaskRunDoor::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    TaskRunDoor door;
    door.id = r.text("id");
    door.kind = r.text("kind");
    door.sha = r.text("sha");
    door.summary = r.text("summary");
    door.command = r.text("command");
    door.state = r.text("state");
    door.runId = r.text("run_id");
    door.taskId = r.text("task_id");
    door.appId = r.text("app_id");
    door.openedAt = r.optionalText("opened_at");
    door.confirmedAt = r.optionalText("confirmed_at");
    door.confirmedBy = r.optionalText("confirmed_by");
    door.closedAt = r.optionalText("closed_at");
    door.closedReason = r.optionalText("closed_reason");
    return door;
}

nlohmann::ordered_json TaskRunDoor::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("kind", kind)
        .text("sha", sha)
        .text("summary", summary)
        .text("command", command)
        .text("state", state)
        .text("run_id", runId)
        .text("task_id", taskId)
        .text("app_id", appId)
        .text("opened_at", openedAt)
        .text("confirmed_at", confirmedAt)
        .text("confirmed_by", confirmedBy)
        .text("closed_at", closedAt)
        .text("closed_reason", closedReason)
        .done();
}

// A status word not listed here counts as inactive, so a new working state of the platform has to
// be added by hand.
bool TaskRun::isActive() const { return status == u"queued" || status == u"running" || status == u"waiting"; }

std::optional<TaskRunDoor> TaskRun::openDoor() const
{
    // Presence is tested before the state, as a run may have no door. The caller gets a copy; a
    // door in another state gives nothing here but remains in `door`, and the run's own status
    // plays no part.
    if (door && door->isOpen())
        return door;
    return std::nullopt;
}

TaskRun TaskRun::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    TaskRun run;
    run.id = r.text("id");
    run.mode = r.optionalText("mode");
    run.status = r.text("status");
    run.summary = r.optionalText("summary");
    run.error = r.optionalText("error");
    run.stage = r.optionalText("stage");
    run.door = r.optionalRecord<TaskRunDoor>("door");
    run.fromStage = r.optionalText("from_stage");
    run.toStage = r.optionalText("to_stage");
    run.startedAt = r.optionalText("started_at");
    run.finishedAt = r.optionalText("finished_at");
    run.tokensIn = r.optionalInteger("tokens_in");
    run.tokensOut = r.optionalInteger("tokens_out");
    // The field cannot carry its wire name, since "class" is a C++ keyword; toWire uses the same
    // key.
    run.runClass = r.optionalText("class");
    return run;
}

nlohmann::ordered_json TaskRun::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("mode", mode)
        .text("status", status)
        .text("summary", summary)
        .text("error", error)
        .text("stage", stage)
        .record("door", door)
        .text("from_stage", fromStage)
        .text("to_stage", toStage)
        .text("started_at", startedAt)
        .text("finished_at", finishedAt)
        .integer("tokens_in", tokensIn)
        .integer("tokens_out", tokensOut)
        .text("class", runClass)
        .done();
}

TaskRunDoorConfirmation TaskRunDoorConfirmation::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The door and the run are read inside the braces, left to right, so "door" comes before
    // "run". The false and the empty value only hold the places of the two fields read next, which
    // keeps the four keys in wire order.
    TaskRunDoorConfirmation confirmation{r.record<TaskRunDoor>("door"), r.record<TaskRun>("run"), false, std::nullopt};
    confirmation.resumed = r.flag("resumed");
    confirmation.resumedRun = r.optionalRecord<TaskRun>("resumed_run");
    return confirmation;
}

nlohmann::ordered_json TaskRunDoorConfirmation::toWire() const
{
    return WireWriter().record("door", door).record("run", run).flag("resumed", resumed).record("resumed_run", resumedRun).done();
}

TaskRunsEnvelope TaskRunsEnvelope::decode(const JSONDecoder &decoder)
{
    // The platform answers with the bare list or with {"runs": [...]}; a failure of the first
    // reading is dropped, the second's is the answer's.
    if (decoder.isArray()) {
        // Only a DecodingError is dropped; any other exception leaves at once. After a drop no
        // partly read list is kept: control moves on to the object reading, which asks the same
        // array for "runs", and the caller sees the outcome of that.
        try {
            return {WireReader::decodeList<TaskRun>(decoder)};
        } catch (const DecodingError &) {
        }
    }
    return {WireReader(decoder).list<TaskRun>("runs")};
}

} // namespace VornAPIKit
