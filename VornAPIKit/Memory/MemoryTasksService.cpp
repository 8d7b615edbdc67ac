/*
 * Answers the task board from the seed held in MemoryState: each operation checks for stored
 * tokens first, then does its work in a transact() callback that is handed the turn. Operations on
 * an existing task go through storedTask(), which refuses an unknown id before that turn writes
 * anything. get() and update() answer through shownTask(), which lays time and token accounting
 * over a copy, while list() returns the rows as stored. Checks of names, comment texts and
 * reminders need no state and run before the turn that would use them.
 */
#include "VornAPIKit/Memory/MemoryTasksService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/TaskRecords.h"

#include <algorithm>
#include <limits>

namespace VornAPIKit {

namespace {

// The code tells apart refusals that share a status: 400 stands for a missing name, a missing
// comment or a bad reminder alike.
VornError taskRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// The stored task with this identifier, for changing in place.
VornTask &storedTask(MemoryState::Turn &turn, const QString &id)
{
    // The result refers into the live list, so it must not be kept past a change to that list,
    // such as the prepend in create().
    QList<VornTask> &tasks = turn.fields.seed.tasks;
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const VornTask &task) { return task.id == id; });
    // comment(), comments(), runs() and confirmDoor() call this function for this refusal alone
    // and drop the result.
    if (found == tasks.end())
        throw taskRefusal(404, "not_found");
    return *found;
}

// The task as get() answers it: the stored one with the seeded accounting laid over it.
VornTask shownTask(MemoryState::Turn &turn, const QString &id)
{
    // A copy, so the accounting laid over it below never reaches the stored row.
    VornTask task = storedTask(turn, id);
    const MemorySeed &seed = turn.fields.seed;
    // Time and tokens are looked up separately; a task with no entry in one of them keeps what its
    // stored row holds there.
    if (const auto time = seed.taskTime.find(id); time != seed.taskTime.end()) {
        task.timeInStatus = time->second;
        task.timeTotalSec = time->second.totalSec;
    }
    if (const auto tokens = seed.taskTokens.find(id); tokens != seed.taskTokens.end()) {
        task.tokenCost = tokens->second;
        task.tokensTotal = tokens->second.total;
    }
    return task;
}

// A reminder text trimmed of spaces and tabs: none when blank; refused when it is no instant.
std::optional<QString> checkedReminder(const std::optional<QString> &remindAt)
{
    // Absent and blank stay distinct: no text gives nullopt, while a text of spaces gives an
    // engaged, empty string.
    if (!remindAt)
        return std::nullopt;
    const QString trimmed = trimmedHorizontal(*remindAt);
    if (trimmed.isEmpty())
        return QString();
    if (!VornTask::instant(trimmed))
        throw taskRefusal(400, "invalid_remind_at");
    return MemoryState::wireInstant(trimmed);
}

// A door confirmed: the run as it now stands, and its position among the task's runs.
struct DoorConfirmation {
    // Zero-based index into the list that was searched; it holds only while that list is
    // unchanged, so it is used within the same turn.
    qsizetype position;
    TaskRunDoorConfirmation confirmation;
};

// The confirmation of the door `doorId` of the run `runId` among `runs`, at `now` by `userId` (a door
// confirmed before keeps its time and confirmer); refused as not found, or closed.
DoorConfirmation doorConfirmation(const QList<TaskRun> &runs, const QString &runId, const QString &doorId, const QDateTime &now,
                                  const QString &userId)
{
    const auto found = std::find_if(runs.begin(), runs.end(), [&](const TaskRun &run) { return run.id == runId; });
    // Three misses share this refusal: no such run, a run without a door, and a run whose door has
    // another id.
    if (found == runs.end() || !found->door || found->door->id != doorId)
        throw taskRefusal(404, "not_found");
    // A confirmed door passes as well as an open one, so repeating a confirmation succeeds instead
    // of being refused as closed.
    if (!found->door->isOpen() && !found->door->isConfirmed())
        throw taskRefusal(409, "door_closed");
    // Door and run are changed as copies; the stored run stays as it was until confirmDoor()
    // writes the result back.
    TaskRunDoor door = *found->door;
    door.state = QStringLiteral("confirmed");
    if (!door.confirmedAt)
        door.confirmedAt = VornTask::rfc3339(now, QTimeZone::utc());
    if (!door.confirmedBy)
        door.confirmedBy = userId;
    // A confirmed door carries no closing time or reason, so leftovers of either are cleared.
    door.closedAt.reset();
    door.closedReason.reset();
    TaskRun run = *found;
    run.door = door;
    // The run's stage follows the kind of door: "release" leads to the release stage, and every
    // other kind to "land".
    run.stage = door.kind == u"release" ? QStringLiteral("release") : QStringLiteral("land");
    return {qsizetype(found - runs.begin()), TaskRunDoorConfirmation{door, run, false, std::nullopt}};
}

} // namespace

MemoryTasksService::MemoryTasksService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
    : state_(std::move(state)), credentials_(std::move(credentials))
{
}

// Asks afresh on each call and remembers nothing, which is what makes a second call later in the
// same operation meaningful.
void MemoryTasksService::gate() const { MemoryGate{credentials_}.require(); }

QCoro::Task<TaskPage> MemoryTasksService::list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString>,
                                               std::optional<int> page, std::optional<int> pageSize)
{
    gate();
    co_return state_->transact([&](MemoryState::Turn &turn) {
        QList<VornTask> kept;
        for (const VornTask &task : turn.fields.seed.tasks) {
            // An empty filter counts as no filter, here and for the assignee below; otherwise the
            // text must match exactly.
            if (stage && !stage->isEmpty() && task.status != *stage)
                continue;
            if (assignee && !assignee->isEmpty() && task.assignee != *assignee)
                continue;
            kept.append(task);
        }
        // A size of 0 becomes 1, 200 becomes 50, and no size means 50.
        const int64_t size = pageSize ? std::clamp<int64_t>(*pageSize, 1, 50) : 50;
        // Page numbers are ints, so the start fits a 64-bit product without overflow.
        const int64_t start = page ? (std::max<int64_t>(*page, 1) - 1) * size : 0;
        // Counted after filtering but before paging, so the total is the same on every page of one
        // query.
        const int64_t total = kept.size();
        // With 120 kept tasks and a size of 50, page 3 runs from 100 to 120 and has no more after
        // it. Page 4 would start at 150, past the end, so it answers no tasks but still a total of
        // 120.
        const int64_t end = start >= total ? start : std::min(start + size, total);
        TaskPage answer;
        if (start < total)
            answer.tasks = kept.mid(qsizetype(start), qsizetype(end - start));
        answer.total = total;
        answer.hasMore = start < total && end < total;
        // The rows on this page, as against the total over all pages.
        answer.count = answer.tasks.size();
        return answer;
    });
}

QCoro::Task<VornTask> MemoryTasksService::get(QString id)
{
    gate();
    co_return state_->transact([&](MemoryState::Turn &turn) { return shownTask(turn, id); });
}

QCoro::Task<QString> MemoryTasksService::create(QString name, std::optional<QString> description, std::optional<QString> priority,
                                                std::optional<QString> taskType, std::optional<QString> remindAt)
{
    gate();
    // Trimming serves the check only; the name is stored below with its spaces as given.
    if (trimmedHorizontal(name).isEmpty())
        throw taskRefusal(400, "task_name_required");
    // A blank reminder is treated as none, so a reminder task with "  " is refused while another
    // type is simply created without one.
    const bool remindsOfNothing = !remindAt || trimmedHorizontal(*remindAt).isEmpty();
    if (taskType == VornTask::reminderType && remindsOfNothing)
        throw taskRefusal(400, "reminder_requires_remind_at");
    // Done before the turn opens, so a malformed time is refused without using up an identifier.
    const std::optional<QString> reminder = remindsOfNothing ? std::nullopt : checkedReminder(remindAt);
    co_return state_->transact([&](MemoryState::Turn &turn) {
        VornTask task;
        task.id = turn.nextId(QStringLiteral("t"));
        task.name = name;
        task.status = QStringLiteral("research");
        // The defaults here and below fill in for absent values only; an empty string that was
        // passed is kept.
        task.priority = priority.value_or(QStringLiteral("medium"));
        task.taskType = taskType.value_or(QStringLiteral("feature"));
        task.description = description;
        task.remindAt = reminder;
        // New tasks go to the front, so list() shows the latest one first.
        turn.fields.seed.tasks.prepend(task);
        return task.id;
    });
}

QCoro::Task<> MemoryTasksService::setStatus(QString id, QString status)
{
    gate();
    // The stage filter of list() compares with this same field, so the word stored here is the one
    // a filter has to match.
    state_->transact([&](MemoryState::Turn &turn) { storedTask(turn, id).status = status; });
    co_return;
}

QCoro::Task<> MemoryTasksService::setPriority(QString id, QString priority)
{
    gate();
    state_->transact([&](MemoryState::Turn &turn) { storedTask(turn, id).priority = priority; });
    co_return;
}

QCoro::Task<> MemoryTasksService::assign(QString id, QString assignee)
{
    gate();
    state_->transact([&](MemoryState::Turn &turn) {
        VornTask &task = storedTask(turn, id);
        // The identifier doubles as the name here; only update() names the assistant.
        task = task.with({}, {}, assignee, assignee, taskAssigneeKindWord(VornTask::kind(assignee)));
    });
    co_return;
}

QCoro::Task<> MemoryTasksService::comment(QString id, QString body)
{
    gate();
    if (trimmedHorizontal(body).isEmpty())
        throw taskRefusal(400, "comment_required");
    state_->transact([&](MemoryState::Turn &turn) {
        // Refuses an unknown task first, so no comment is filed under an id that has no task.
        storedTask(turn, id);
        turn.appendTaskComment(id, body);
    });
    co_return;
}

QCoro::Task<QList<TaskComment>> MemoryTasksService::comments(QString id)
{
    gate();
    co_return state_->transact([&](MemoryState::Turn &turn) {
        storedTask(turn, id);
        const auto &all = turn.fields.seed.taskComments;
        const auto found = all.find(id);
        // A known task without comments answers an empty list, and find() adds no entry for it;
        // only an unknown task is an error.
        return found == all.end() ? QList<TaskComment>() : found->second;
    });
}

QCoro::Task<QList<TaskRun>> MemoryTasksService::runs(QString id)
{
    gate();
    co_return state_->transact([&](MemoryState::Turn &turn) {
        storedTask(turn, id);
        const auto &all = turn.fields.seed.taskRuns;
        const auto found = all.find(id);
        // As with comments, a task that has never had runs answers an empty list.
        return found == all.end() ? QList<TaskRun>() : found->second;
    });
}

QCoro::Task<TaskRunDoorConfirmation> MemoryTasksService::confirmDoor(QString id, QString runId, QString doorId)
{
    gate();
    // Looked up, confirmed and stored in one turn, replacing only the confirmed run: writing the
    // task's whole run list back in a later turn would undo a confirmation of another run's door
    // made in between.
    co_return state_->transact([&](MemoryState::Turn &turn) {
        storedTask(turn, id);
        auto listed = turn.fields.seed.taskRuns.find(id);
        if (listed == turn.fields.seed.taskRuns.end())
            throw taskRefusal(404, "not_found");
        QList<TaskRun> &runs = listed->second;
        // Works out the new run without storing it, so a refusal here or at the token check below
        // leaves the list untouched.
        const DoorConfirmation confirmed = doorConfirmation(runs, runId, doorId, turn.tasksNow(), turn.profile().userId);
        // Tokens removed while the call ran store nothing.
        gate();
        runs[confirmed.position] = confirmed.confirmation.run;
        return confirmed.confirmation;
    });
}

QCoro::Task<VornTask> MemoryTasksService::update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt)
{
    // Three turns, as the platform takes them: the assignee is stored before a bad reminder is refused.
    gate();
    if (assignee) {
        gate();
        state_->transact([&](MemoryState::Turn &turn) {
            VornTask &task = storedTask(turn, id);
            const bool assistant = *assignee == VornTask::vornyAssignee;
            task = task.with({}, {}, *assignee, assistant ? QStringLiteral("Vorny") : *assignee,
                             taskAssigneeKindWord(VornTask::kind(*assignee)));
        });
    }
    if (remindAt) {
        const std::optional<QString> reminder = checkedReminder(remindAt);
        // The tokens are checked again for each turn: if they go missing partway, the later turns
        // do not run, but an assignee already stored stays.
        gate();
        state_->transact([&](MemoryState::Turn &turn) {
            VornTask &task = storedTask(turn, id);
            task = task.with({}, {}, {}, {}, {}, reminder.value_or(VornTask::noReminder));
        });
    }
    gate();
    // Read afresh after the writes, so the answer shows both changes together with the accounting.
    co_return state_->transact([&](MemoryState::Turn &turn) { return shownTask(turn, id); });
}

} // namespace VornAPIKit
