#pragma once

#include "VornAPIKit/Services/TasksService.h"

#include <QString>

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The task board over HTTP: one authenticated JSON request per operation under "/api/tasks",
// through the shared client (which refreshes the token once on a 401 and maps refusals); no state,
// no checks of its own.
class LiveTasksService final : public TasksService {
public:
    static inline const QString prefix = QStringLiteral("/api/tasks/");

    explicit LiveTasksService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    std::shared_ptr<VornHTTPClient> client;

    // The path of one task's resource: the prefix, the encoded identifier, then the suffix.
    static QString path(const QString &id, const QString &suffix);
    // The list query: assignee, status, view, page and page size, each only when given.
    static std::vector<std::pair<QString, QString>> listQuery(const std::optional<QString> &assignee, const std::optional<QString> &stage,
                                                              const std::optional<QString> &view, std::optional<int> page,
                                                              std::optional<int> pageSize);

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
};

} // namespace VornAPIKit
