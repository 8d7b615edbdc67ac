/*
 * Reduces the task shortcuts to a few full operations and makes the refusing service fail those
 * with 404. Reminder and assignee shortcuts all end in the three-argument update, where an empty
 * optional leaves a field alone and an engaged one writes it. Snoozing first computes a new time
 * and then follows the same path as setting a reminder. Assigning with a kind is the one shortcut
 * that can refuse by itself.
 */
#include "VornAPIKit/Services/TasksService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Core/VornError.h"

#include <QTimeZone>

namespace VornAPIKit {

QCoro::Task<QString> TasksService::create(QString name, std::optional<QString> description,
                                          std::optional<QString> priority, std::optional<QString> taskType)
{
    return create(std::move(name), std::move(description), std::move(priority), std::move(taskType), std::nullopt);
}

QCoro::Task<TaskPage> TasksService::list(std::optional<QString> assignee, std::optional<QString> stage,
                                         std::optional<QString> view)
{
    return list(std::move(assignee), std::move(stage), std::move(view), std::nullopt, std::nullopt);
}

QCoro::Task<TaskPage> TasksService::list() { return list(std::nullopt, std::nullopt, std::nullopt); }

QCoro::Task<VornTask> TasksService::update(QString id, std::optional<QString> assignee)
{
    return update(std::move(id), std::move(assignee), std::nullopt);
}

QCoro::Task<VornTask> TasksService::setReminder(QString id, QString remindAt)
{
    // The empty assignee keeps whoever holds the task; only the reminder is sent.
    return update(std::move(id), std::nullopt, std::optional<QString>(std::move(remindAt)));
}

QCoro::Task<VornTask> TasksService::clearReminder(QString id)
{
    // The optional is engaged and holds an empty text, which is the request to clear. Passing
    // std::nullopt instead would leave the reminder in place.
    return update(std::move(id), std::nullopt, std::optional<QString>(QString()));
}

// Uses the same convention as clearReminder, but for the assignee: an engaged empty text removes
// it, and the two-argument update leaves the reminder untouched.
QCoro::Task<VornTask> TasksService::unassign(QString id) { return update(std::move(id), std::optional<QString>(QString())); }

QString TasksService::snoozedReminder(const std::optional<QString> &from, const QDateTime &now)
{
    // The step is 3600 seconds, one hour. With a reminder at 09:00 and now at 10:30 the result is
    // 11:30; with a reminder at 12:00 and the same now it is 13:00. Counting from the later time
    // keeps an overdue reminder from being snoozed into the past.
    return VornTask::snoozedInstant(from, now, 3600, QTimeZone::systemTimeZone());
}

QCoro::Task<VornTask> TasksService::snoozeReminder(QString id, std::optional<QString> from, QDateTime now)
{
    // The new time is worked out before any task exists, from the `now` the caller passes in, so
    // the clock is not read here.
    return setReminder(std::move(id), snoozedReminder(from, now));
}

QCoro::Task<> TasksService::assign(QString id, QString assignee, TaskAssigneeKind kind)
{
    const bool namesAssistant = assignee == u"vorny";
    // Both sides must agree: "vorny" with agent passes, and another assignee with a different kind
    // passes. "vorny" with a different kind, or another assignee with agent, is refused with 400.
    // The comparison is exact and case-sensitive, so "Vorny" counts as another assignee.
    if (namesAssistant != (kind == TaskAssigneeKind::agent))
        return refuse<void>(VornError::rejected(400, QStringLiteral("invalid_assignee")));
    // The kind has done its work in the check and is not passed on. On the refusing service a
    // mismatch therefore gives 400, and a matching pair gives 404.
    return assign(std::move(id), std::move(assignee));
}

QCoro::Task<TaskPage> UnavailableTasksService::list(std::optional<QString>, std::optional<QString>, std::optional<QString>, std::optional<int>, std::optional<int>)
{
    return refuse<TaskPage>(notFound());
}

QCoro::Task<VornTask> UnavailableTasksService::get(QString)
{
    return refuse<VornTask>(notFound());
}

QCoro::Task<QString> UnavailableTasksService::create(QString, std::optional<QString>, std::optional<QString>, std::optional<QString>, std::optional<QString>)
{
    return refuse<QString>(notFound());
}

QCoro::Task<> UnavailableTasksService::setStatus(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableTasksService::setPriority(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableTasksService::assign(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableTasksService::comment(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<QList<TaskComment>> UnavailableTasksService::comments(QString)
{
    return refuse<QList<TaskComment>>(notFound());
}

QCoro::Task<QList<TaskRun>> UnavailableTasksService::runs(QString)
{
    return refuse<QList<TaskRun>>(notFound());
}

QCoro::Task<TaskRunDoorConfirmation> UnavailableTasksService::confirmDoor(QString, QString, QString)
{
    return refuse<TaskRunDoorConfirmation>(notFound());
}

QCoro::Task<VornTask> UnavailableTasksService::update(QString, std::optional<QString>, std::optional<QString>)
{
    return refuse<VornTask>(notFound());
}

} // namespace VornAPIKit
