#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QDateTime>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct TaskComment;
struct TaskPage;
struct TaskRun;
struct TaskRunDoorConfirmation;
struct VornTask;

// The task board.
class TasksService {
public:
    virtual ~TasksService() = default;

    virtual QCoro::Task<TaskPage> list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString> view, std::optional<int> page, std::optional<int> pageSize) = 0;
    virtual QCoro::Task<VornTask> get(QString id) = 0;
    virtual QCoro::Task<QString> create(QString name, std::optional<QString> description, std::optional<QString> priority, std::optional<QString> taskType, std::optional<QString> remindAt) = 0;
    virtual QCoro::Task<> setStatus(QString id, QString status) = 0;
    virtual QCoro::Task<> setPriority(QString id, QString priority) = 0;
    virtual QCoro::Task<> assign(QString id, QString assignee) = 0;
    virtual QCoro::Task<> comment(QString id, QString body) = 0;
    virtual QCoro::Task<QList<TaskComment>> comments(QString id) = 0;
    virtual QCoro::Task<QList<TaskRun>> runs(QString id) = 0;
    virtual QCoro::Task<TaskRunDoorConfirmation> confirmDoor(QString id, QString runId, QString doorId) = 0;
    virtual QCoro::Task<VornTask> update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<QString> create(QString name, std::optional<QString> description, std::optional<QString> priority,
                                std::optional<QString> taskType);
    QCoro::Task<TaskPage> list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString> view);
    QCoro::Task<TaskPage> list();
    QCoro::Task<VornTask> update(QString id, std::optional<QString> assignee);
    QCoro::Task<VornTask> setReminder(QString id, QString remindAt);
    // An empty reminder text clears it; none would leave it.
    QCoro::Task<VornTask> clearReminder(QString id);
    QCoro::Task<VornTask> unassign(QString id);
    // Moves the reminder an hour past the later of `from` and `now`, in the machine's time zone.
    QCoro::Task<VornTask> snoozeReminder(QString id, std::optional<QString> from, QDateTime now);
    // Refuses ("invalid_assignee") a kind that does not fit the assignee before calling anything.
    QCoro::Task<> assign(QString id, QString assignee, TaskAssigneeKind kind);
    // The time of a snoozed reminder: an hour past the later of `from` (when readable) and `now`.
    static QString snoozedReminder(const std::optional<QString> &from, const QDateTime &now);
};

// Refuses every operation with status 404.
class UnavailableTasksService final : public TasksService {
public:
    using TasksService::assign;
    using TasksService::create;
    using TasksService::list;
    using TasksService::update;
    QCoro::Task<TaskPage> list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString> view, std::optional<int> page, std::optional<int> pageSize) override;
    QCoro::Task<VornTask> get(QString id) override;
    QCoro::Task<QString> create(QString name, std::optional<QString> description, std::optional<QString> priority, std::optional<QString> taskType, std::optional<QString> remindAt) override;
    QCoro::Task<> setStatus(QString id, QString status) override;
    QCoro::Task<> setPriority(QString id, QString priority) override;
    QCoro::Task<> assign(QString id, QString assignee) override;
    QCoro::Task<> comment(QString id, QString body) override;
    QCoro::Task<QList<TaskComment>> comments(QString id) override;
    QCoro::Task<QList<TaskRun>> runs(QString id) override;
    QCoro::Task<TaskRunDoorConfirmation> confirmDoor(QString id, QString runId, QString doorId) override;
    QCoro::Task<VornTask> update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt) override;
};

} // namespace VornAPIKit
