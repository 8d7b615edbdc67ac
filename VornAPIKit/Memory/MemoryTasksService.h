#pragma once

#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Services/TasksService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The task board on the in-memory platform: the seed's tasks, comments, accounting and runs,
// identifiers from the state's counter, and the platform's refusals. Every operation first needs
// stored tokens. A door is confirmed in one turn of the state, so confirmations of doors of other
// runs of the same task never undo each other.
class MemoryTasksService final : public TasksService {
public:
    MemoryTasksService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials);

    using TasksService::assign;
    using TasksService::create;
    using TasksService::list;
    using TasksService::update;
    QCoro::Task<TaskPage> list(std::optional<QString> assignee, std::optional<QString> stage, std::optional<QString> view,
                               std::optional<int> page, std::optional<int> pageSize) override;
    QCoro::Task<VornTask> get(QString id) override;
    QCoro::Task<QString> create(QString name, std::optional<QString> description, std::optional<QString> priority,
                                std::optional<QString> taskType, std::optional<QString> remindAt) override;
    QCoro::Task<> setStatus(QString id, QString status) override;
    QCoro::Task<> setPriority(QString id, QString priority) override;
    QCoro::Task<> assign(QString id, QString assignee) override;
    QCoro::Task<> comment(QString id, QString body) override;
    QCoro::Task<QList<TaskComment>> comments(QString id) override;
    QCoro::Task<QList<TaskRun>> runs(QString id) override;
    QCoro::Task<TaskRunDoorConfirmation> confirmDoor(QString id, QString runId, QString doorId) override;
    QCoro::Task<VornTask> update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt) override;

private:
    void gate() const;

    std::shared_ptr<MemoryState> state_;
    std::shared_ptr<CredentialStore> credentials_;
};

} // namespace VornAPIKit
