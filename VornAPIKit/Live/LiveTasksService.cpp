/*
 * Maps task board calls to requests on the shared HTTP client. Reading the list and creating a
 * task use the bare collection path; the other operations build theirs through path(), which
 * encodes the task id. The request methods are coroutines that take their own hold on the client,
 * start the request and await it, unwrapping an envelope where the reply has one. Failures thrown
 * by the awaited request pass through to the caller, since nothing here catches them.
 */
#include "VornAPIKit/Live/LiveTasksService.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/TaskRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// The collection itself, without the trailing slash that the class's prefix needs for joining an
// id.
const QString tasksPath = QStringLiteral("/api/tasks");

// One member that is text.
JSONValue taskMember(const char *key, const QString &value) { return JSONValue::Object{{QString::fromLatin1(key), value}}; }

} // namespace

QString LiveTasksService::path(const QString &id, const QString &suffix) { return resourcePath(prefix, id, suffix); }

// Absent filters and empty texts add no pair, so a call with nothing given yields an empty query.
// The pairs keep the order of the checks below.
QueryPairs LiveTasksService::listQuery(const std::optional<QString> &assignee, const std::optional<QString> &stage,
                                       const std::optional<QString> &view, std::optional<int> page, std::optional<int> pageSize)
{
    QueryPairs query;
    if (assignee && !assignee->isEmpty())
        query.emplace_back(QStringLiteral("assignee"), *assignee);
    // The board stage travels as "status".
    if (stage && !stage->isEmpty())
        query.emplace_back(QStringLiteral("status"), *stage);
    if (view && !view->isEmpty())
        query.emplace_back(QStringLiteral("view"), *view);
    // Numbers out of range are corrected, not refused: page 0 or -3 is sent as "1". An absent page
    // stays absent and is not turned into 1.
    if (page)
        query.emplace_back(QStringLiteral("page"), QString::number(std::max(*page, 1)));
    // Held to 1...50, so 200 is sent as "50" and 0 as "1".
    if (pageSize)
        query.emplace_back(QStringLiteral("page_size"), QString::number(std::clamp(*pageSize, 1, 50)));
    return query;
}

QCoro::Task<TaskPage> LiveTasksService::list(std::optional<QString> assignee, std::optional<QString> stage,
                                             std::optional<QString> view, std::optional<int> page, std::optional<int> pageSize)
{
    // The local copy lives in the coroutine frame and keeps the client alive while the request is
    // suspended, even if this service is destroyed meanwhile. The other request methods here copy
    // it for the same reason.
    auto client = this->client;
    auto request = client->get<TaskPage>(tasksPath, listQuery(assignee, stage, view, page, pageSize));
    co_return co_await request;
}

QCoro::Task<VornTask> LiveTasksService::get(QString id)
{
    auto client = this->client;
    auto request = client->get<VornTask>(path(id, {}));
    co_return co_await request;
}

QCoro::Task<QString> LiveTasksService::create(QString name, std::optional<QString> description, std::optional<QString> priority,
                                              std::optional<QString> taskType, std::optional<QString> remindAt)
{
    auto client = this->client;
    // The name goes in whatever it holds, even when empty; only the four optional texts are
    // filtered.
    JSONValue::Object body{{QStringLiteral("name"), name}};
    // Empty texts are left out as though absent; nothing is trimmed.
    for (const auto &[key, value] : {std::pair{"description", &description}, {"priority", &priority}, {"task_type", &taskType},
                                     {"remind_at", &remindAt}}) {
        // The list holds pointers to the optionals, so *value is the optional and **value its
        // text. The first entry spells out std::pair because the braced ones after it take their
        // type from it.
        if (*value && !(*value)->isEmpty())
            body[QString::fromLatin1(key)] = **value;
    }
    auto request = client->send<TaskCreatedEnvelope>(QStringLiteral("POST"), tasksPath, {}, JSONValue(body));
    // The reply carries only the new task's id for the caller; reading the full task takes a
    // separate get().
    const TaskCreatedEnvelope created = co_await request;
    co_return created.taskId;
}

QCoro::Task<> LiveTasksService::setStatus(QString id, QString status)
{
    auto client = this->client;
    // taskMember filters nothing, so an empty text is sent as it stands, here and in setPriority,
    // assign and comment.
    auto request = client->sendEmpty(QStringLiteral("PUT"), path(id, QStringLiteral("/status")), {}, taskMember("status", status));
    co_await request;
}

QCoro::Task<> LiveTasksService::setPriority(QString id, QString priority)
{
    auto client = this->client;
    auto request = client->sendEmpty(QStringLiteral("PUT"), path(id, QStringLiteral("/priority")), {}, taskMember("priority", priority));
    co_await request;
}

QCoro::Task<> LiveTasksService::assign(QString id, QString assignee)
{
    auto client = this->client;
    auto request = client->sendEmpty(QStringLiteral("POST"), path(id, QStringLiteral("/assign")), {}, taskMember("assignee", assignee));
    co_await request;
}

QCoro::Task<> LiveTasksService::comment(QString id, QString body)
{
    auto client = this->client;
    auto request = client->sendEmpty(QStringLiteral("POST"), path(id, QStringLiteral("/comment")), {}, taskMember("body", body));
    co_await request;
}

QCoro::Task<QList<TaskComment>> LiveTasksService::comments(QString id)
{
    auto client = this->client;
    auto request = client->get<TaskCommentsEnvelope>(path(id, QStringLiteral("/comments")));
    const TaskCommentsEnvelope envelope = co_await request;
    co_return envelope.comments;
}

QCoro::Task<QList<TaskRun>> LiveTasksService::runs(QString id)
{
    auto client = this->client;
    auto request = client->get<TaskRunsEnvelope>(path(id, QStringLiteral("/runs")));
    const TaskRunsEnvelope envelope = co_await request;
    co_return envelope.runs;
}

QCoro::Task<TaskRunDoorConfirmation> LiveTasksService::confirmDoor(QString id, QString runId, QString doorId)
{
    auto client = this->client;
    // path() encodes only the task id and appends the suffix untouched, so the run and door ids
    // must be encoded here. A slash inside one would otherwise split the path: task "t1", run
    // "r/2" and door "d3" give "/api/tasks/t1/runs/r%2F2/doors/d3/confirm".
    const QString suffix = QStringLiteral("/runs/") + VornEnvironment::encode(runId) + QStringLiteral("/doors/") +
                           VornEnvironment::encode(doorId) + QStringLiteral("/confirm");
    auto request = client->send<TaskRunDoorConfirmation>(QStringLiteral("POST"), path(id, suffix), {}, JSONValue(JSONValue::Object{}));
    co_return co_await request;
}

QCoro::Task<VornTask> LiveTasksService::update(QString id, std::optional<QString> assignee, std::optional<QString> remindAt)
{
    auto client = this->client;
    // An empty text is sent: it tells the platform to remove the assignee or the reminder.
    JSONValue::Object body;
    // Presence alone decides, unlike in create(), where an empty text is dropped. With no assignee
    // and an empty reminder the body is {"remind_at": ""}, which leaves the assignee out of the
    // change. With neither given, an empty object is still sent.
    if (assignee)
        body[QStringLiteral("assignee")] = *assignee;
    if (remindAt)
        body[QStringLiteral("remind_at")] = *remindAt;
    auto request = client->send<VornTask>(QStringLiteral("PUT"), path(id, {}), {}, JSONValue(body));
    co_return co_await request;
}

} // namespace VornAPIKit
