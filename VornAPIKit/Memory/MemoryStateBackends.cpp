/*
 * Reads and updates the stored backend rows, which are keyed by app id in seed.appBackends. The
 * public methods first pass their app key through backendApp, which turns an id or slug into an
 * app of the active workspace or throws 404. After that the readers answer an app without a
 * backend with empty values, while applyBackend and seedModel refuse it. Both of those work in two
 * steps: without confirm they only report, and with it they write. Seeded rows also go through
 * logRequest, so they show up in backendLog.
 */
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppBackendRules.h"

// The owner's side of the in-memory app backends: the stored backend of each app, its waiting
// schema changes, seed rows and request log. The platform runs no schema statement: applying only
// clears the waiting list and stamps the row.

namespace VornAPIKit {

namespace {

const MemoryBackendRow *storedBackend(const MemoryState::Fields &fields, const QString &appId)
{
    const auto found = fields.seed.appBackends.find(appId);
    return found == fields.seed.appBackends.end() ? nullptr : &found->second;
}

// Puts the noun and verb in agreement with the count: 1 gives "1 change to existing tables waits",
// 2 gives "2 changes to existing tables wait".
QString changesWaiting(qsizetype count)
{
    return QStringLiteral("PREVIEW - nothing has run. %1 change%2 to existing tables wait%3 for confirmation.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"))
        .arg(count == 1 ? QStringLiteral("s") : QString());
}

} // namespace

QString MemoryState::Turn::appDataStamp() const
{
    return isoSeconds(fields.appDataClock ? fields.appDataClock() : QDateTime::currentDateTimeUtc());
}

// Callers must use the id of the returned app for map lookups, since the key they were given may
// be a slug.
VornApp MemoryState::Turn::backendApp(const QString &app) const
{
    for (const VornApp &candidate : appsIn(fields.activeWorkspaceId))
        if (candidate.id == app || candidate.slug == app)
            return candidate;
    throw VornError::rejected(404, QStringLiteral("not_found"));
}

// An app without a backend is skipped silently. Rows are kept oldest first, so trimming removes
// from the front: one row over logCapacity drops the single oldest row.
void MemoryState::Turn::logRequest(const QString &appId, const QString &method, const QString &path, int64_t status)
{
    const auto found = fields.seed.appBackends.find(appId);
    if (found == fields.seed.appBackends.end())
        return;
    QList<AppBackendLogRow> &log = found->second.log;
    log.append({appDataStamp(), method, path, status, 3, profile().userId});
    if (log.size() > MemoryBackendRow::logCapacity)
        log.remove(0, log.size() - MemoryBackendRow::logCapacity);
}

AppBackend MemoryState::Turn::backend(const QString &app) const
{
    const MemoryBackendRow *stored = storedBackend(fields, backendApp(app).id);
    return stored ? MemoryBackendSeed::view(*stored) : AppBackend{};
}

// Without confirm nothing is written: the answer lists the waiting changes and their count. With
// confirm the status and appliedAt are set even when nothing was waiting, and ran is then 0.
AppBackendApply MemoryState::Turn::applyBackend(const QString &app, bool confirm)
{
    const QString appId = backendApp(app).id;
    const auto found = fields.seed.appBackends.find(appId);
    if (found == fields.seed.appBackends.end())
        throw VornError::rejected(404, QStringLiteral("no_backend"));
    MemoryBackendRow &stored = found->second;
    const qsizetype waiting = stored.pending.size();
    AppBackendApply answer;
    if (!confirm) {
        answer.message = waiting > 0 ? changesWaiting(waiting)
                                     : QStringLiteral("Nothing is waiting: every change to this app's models has been applied.");
        answer.pendingRows = stored.pending;
        answer.pendingCount = waiting;
        return answer;
    }
    // One snapshot name is reported for each model, whichever tables the changes touch. Schema "a"
    // with table "b" gives "a_snap.b".
    if (waiting > 0)
        for (const AppBackendModel &model : stored.models)
            answer.snapshots.append(stored.schema + QStringLiteral("_snap.") + model.table);
    // The count was taken before this clear, because ran and the message below still need it.
    stored.pending.clear();
    stored.status = QStringLiteral("ready");
    stored.appliedAt = appDataStamp();
    answer.ran = waiting;
    answer.message = waiting > 0
        ? QStringLiteral("Applied %1 change(s); the tables now match the spec.").arg(waiting)
        : QStringLiteral("Nothing was waiting: the tables already match the spec.");
    answer.status = stored.status;
    answer.schema = stored.schema;
    return answer;
}

// The checks run over all rows before any is stored, so one bad row refuses the whole batch. A
// preview returns its problems in the report, while a confirmed call throws 400 for them.
AppSeedReport MemoryState::Turn::seedModel(const QString &app, const QString &modelName, const QList<AppRow> &rows,
                                            bool confirm)
{
    const QString appId = backendApp(app).id;
    const auto found = fields.seed.appBackends.find(appId);
    if (found == fields.seed.appBackends.end())
        throw VornError::rejected(404, QStringLiteral("not_found"));
    const std::optional<AppBackendModel> model = MemoryBackendSeed::view(found->second).model(modelName);
    if (!model)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    AppSeedReport report = AppBackendRules::seedPreview(rows, model, std::nullopt);
    if (!confirm)
        return report;
    if (!report.ok())
        throw VornError::rejected(400, QStringLiteral("invalid_rows"));
    const QString now = appDataStamp();
    const QString owner = profile().userId;
    // Each row is a copy, so the id, owner and times can be set without touching the caller's
    // list. Values the caller gave under those four keys are overwritten, and the batch shares one
    // timestamp.
    for (AppRow row : rows) {
        row[QStringLiteral("id")] = nextId(model->table + QStringLiteral("-row"));
        row[QStringLiteral("owner_id")] = owner;
        row[QStringLiteral("created_at")] = now;
        row[QStringLiteral("updated_at")] = now;
        for (const AppBackendField &field : model->fields)
            if (field.computed && !row.contains(field.name))
                row[field.name] = nullptr; // the platform computes nothing here
        found->second.rows[model->table].append(std::move(row));
        // One log row is written per inserted row, as if each had been its own request, so a large
        // batch can push older rows out of the log.
        logRequest(appId, QStringLiteral("POST"), QStringLiteral("/_api/") + model->name, 201);
    }
    report.problems.clear();
    report.inserted = rows.size();
    report.confirmed = true;
    return report;
}

QList<AppBackendLogRow> MemoryState::Turn::backendLog(const QString &app) const
{
    const MemoryBackendRow *stored = storedBackend(fields, backendApp(app).id);
    // Returns the newest rows, at most logCapacity of them, even if the stored log is longer.
    return stored ? stored->log.mid(std::max<qsizetype>(0, stored->log.size() - MemoryBackendRow::logCapacity))
                  : QList<AppBackendLogRow>{};
}

QList<AppUserRow> MemoryState::Turn::backendUsers(const QString &app) const
{
    const MemoryBackendRow *stored = storedBackend(fields, backendApp(app).id);
    return stored ? stored->users : QList<AppUserRow>{};
}

QList<AppScheduleRow> MemoryState::Turn::backendSchedules(const QString &app) const
{
    const MemoryBackendRow *stored = storedBackend(fields, backendApp(app).id);
    return stored ? stored->schedules : QList<AppScheduleRow>{};
}

} // namespace VornAPIKit
