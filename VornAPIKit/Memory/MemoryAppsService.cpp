/*
 * Answers the apps service from the in-memory platform: a call passes the credential gate, then
 * does its lookups, tests and changes inside a turn of the shared state. Much of the work is
 * handed to the turn itself, while moves between workspaces and handoff offers go through stores
 * opened over the same state. Records leave as copies, so what a method adds for display never
 * reaches the stored row. Refusals are thrown as VornError with a status and a code word.
 */
#include "VornAPIKit/Memory/MemoryAppsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryOfferStore.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryTransfer.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppBackendRules.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Services/Refusals.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// One answer for a missing app, backend or model, so the caller can't tell from it which was
// absent.
VornError appNotFound() { return VornError::rejected(404, QStringLiteral("not_found")); }

template<typename T>
const T *firstById(const QList<T> &items, const QString &key)
{
    // Each item is tested for id and slug together in one pass, so the earliest item matching
    // either way wins. The pointer leads into the list and holds only while the list is unchanged,
    // which means within the turn.
    const auto found = std::find_if(items.begin(), items.end(), [&](const T &item) { return item.id == key || item.slug == key; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

VornApp MemoryAppsService::row(const QString &key) const
{
    MemoryGate{credentials}.require();
    return state->transact([&](MemoryState::Turn &turn) {
        // Dereferenced here so that a copy leaves the turn, not a pointer into state that others
        // may change once the lock is released.
        if (const VornApp *app = firstById(turn.fields.seed.apps, key))
            return *app;
        throw appNotFound();
    });
}

QCoro::Task<QList<VornApp>> MemoryAppsService::list(AppListOrder order)
{
    MemoryGate{credentials}.require();
    // The list is a copy, so the sorting below needs no lock.
    QList<VornApp> apps = state->transact([](MemoryState::Turn &turn) { return turn.appsIn(turn.fields.activeWorkspaceId); });
    // Names compare by character code, which puts "Zoo" before "apple". Any other order means
    // newest first, and the stable sort leaves equal keys as the state had them.
    if (order == AppListOrder::name)
        std::stable_sort(apps.begin(), apps.end(), [](const VornApp &a, const VornApp &b) { return a.name < b.name; });
    else
        std::stable_sort(apps.begin(), apps.end(), [](const VornApp &a, const VornApp &b) { return a.createdAt > b.createdAt; });
    co_return apps;
}

QCoro::Task<VornApp> MemoryAppsService::get(QString id)
{
    // row() does the gate and the 404 for this method. The `id` argument may be a slug, so
    // everything below uses app.id, the key of the state's maps.
    VornApp app = row(id);
    app.prs = state->transact([&](MemoryState::Turn &turn) {
        QList<AppPR> open;
        // find, unlike the map's operator[], adds no empty entry for an app without pull requests,
        // so reading leaves the state unchanged.
        if (const auto stored = turn.fields.seed.appPRs.find(app.id); stored != turn.fields.seed.appPRs.end())
            for (const AppPR &pr : stored->second)
                if (pr.state == u"open")
                    open.append(pr);
        return open;
    });
    // Deployments recorded in the state go ahead of those the row already carries: two recorded
    // and three on the row give five, the recorded two first. The sum is written to the copy only,
    // so repeated calls don't pile them up.
    app.deployments = state->transact([&](MemoryState::Turn &turn) {
        QList<AppDeployment> recorded;
        if (const auto stored = turn.fields.deployments.find(app.id); stored != turn.fields.deployments.end())
            recorded = stored->second;
        return recorded;
    }) + app.deployments;
    // The repository's name and default branch are worked out at each read from the flag and the
    // slug, whatever the row holds, so without a provisioned repository both come back empty.
    if (app.repoProvisioned) {
        app.repoFullName = QStringLiteral("harbex/") + app.slug;
        app.defaultBranch = QStringLiteral("main");
    } else {
        app.repoFullName.reset();
        app.defaultBranch.clear();
    }
    co_return app;
}

QCoro::Task<TransferReport> MemoryAppsService::transferPreview(QString id, QString to, std::optional<QString> newName)
{
    MemoryGate{credentials}.require();
    co_return withTransfers(*state, [&](MemoryTransferStore &store) {
        const MemoryState::Fields &fields = store.turn.fields;
        const bool sourceAdmin = store.administers(fields.seed.profile.userId, fields.activeWorkspaceId);
        // The same call as in transfer but for the last argument, true here and false there, so
        // the preview and the real move go through the same routine.
        return store.runTransfer(id, fields.activeWorkspaceId, to, fields.seed.profile.userId, sourceAdmin, false, newName, true);
    });
}

QCoro::Task<TransferReport> MemoryAppsService::transfer(QString id, QString to, std::optional<QString> newName)
{
    MemoryGate{credentials}.require();
    co_return withTransfers(*state, [&](MemoryTransferStore &store) {
        // Copies, not references: runTransfer works on the very state these values come from.
        const QString from = store.turn.fields.activeWorkspaceId;
        const QString user = store.turn.fields.seed.profile.userId;
        return store.runTransfer(id, from, to, user, store.administers(user, from), false, newName, false);
    });
}

// The four handoff methods share one shape: the gate, then a single step of the offer store.
// Nothing else is tested here, so the rules on offers belong in that store.
QCoro::Task<std::optional<HandoffOffer>> MemoryAppsService::handoff(QString id)
{
    MemoryGate{credentials}.require();
    co_return withOffers(*state, [&](MemoryOfferStore &offers) { return offers.pendingOffer(id); });
}

QCoro::Task<HandoffOffer> MemoryAppsService::createHandoff(QString id, QString email, std::optional<QString> message)
{
    MemoryGate{credentials}.require();
    co_return withOffers(*state, [&](MemoryOfferStore &offers) { return offers.createOffer(id, email, message); });
}

QCoro::Task<HandoffOffer> MemoryAppsService::cancelHandoff(QString id, QString offerId)
{
    MemoryGate{credentials}.require();
    co_return withOffers(*state, [&](MemoryOfferStore &offers) { return offers.cancelOffer(id, offerId); });
}

QCoro::Task<HandoffOffer> MemoryAppsService::resendHandoff(QString id, QString offerId)
{
    MemoryGate{credentials}.require();
    co_return withOffers(*state, [&](MemoryOfferStore &offers) { return offers.resendOffer(id, offerId); });
}

QCoro::Task<QList<AppShare>> MemoryAppsService::shares(QString id)
{
    MemoryGate{credentials}.require();
    // The lambda returns by value, so the caller gets its own list even after the state moves on.
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.shares(id); });
}

QCoro::Task<AppShare> MemoryAppsService::createShare(QString id, AppShareRole role, std::optional<int> expiresInDays)
{
    MemoryGate{credentials}.require();
    // Widened for the turn's 64-bit parameter; a missing expiry stays missing and doesn't turn
    // into 0 days.
    const std::optional<int64_t> days = expiresInDays ? std::optional<int64_t>(*expiresInDays) : std::nullopt;
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.createShare(id, role, days); });
}

QCoro::Task<AppShare> MemoryAppsService::revokeShare(QString id, QString shareId)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.revokeShare(id, shareId); });
}

QCoro::Task<VornApp> MemoryAppsService::setVisibility(QString id, QString visibility)
{
    MemoryGate{credentials}.require();
    // Needs no state, so a bad word is refused before the app or the caller's rights are looked
    // at.
    if (!VornApp::isValidVisibility(visibility))
        throw VornError::rejected(400, QStringLiteral("invalid_visibility"));
    co_return state->transact([&](MemoryState::Turn &turn) {
        QList<VornApp> &apps = turn.fields.seed.apps;
        // Needs an iterator that can write to the stored row, which row() can't give since it
        // answers a copy. The match is by id alone.
        const auto app = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == id; });
        if (app == apps.end())
            throw appNotFound();
        // The last test before the first write: an unknown app gives 404 ahead of this 403, and
        // either refusal leaves the app as it was.
        if (!MemoryTransferStore(turn).administers(turn.fields.seed.profile.userId, turn.fields.activeWorkspaceId))
            throw VornError::rejected(403, QStringLiteral("admin_role_required"));
        app->visibility = visibility;
        // Visibility is held twice, on the app and in its permissions, and both must change
        // together. Only this one member is replaced, so the other permissions keep their values.
        app->permissions.visibility = VornApp::permissionsFor(visibility).visibility;
        return *app;
    });
}

QCoro::Task<AppBackend> MemoryAppsService::backend(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.backend(id); });
}

QCoro::Task<AppBackendApply> MemoryAppsService::applyBackend(QString id, bool confirm)
{
    MemoryGate{credentials}.require();
    // `confirm` is passed on untested: what it decides is settled in the turn, in the same step as
    // the change.
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.applyBackend(id, confirm); });
}

QCoro::Task<AppModelPage> MemoryAppsService::queryModel(QString id, QString model, std::optional<QString> filter,
                                                        std::optional<QString> sort, std::optional<int> limit,
                                                        std::optional<QString> cursor)
{
    MemoryGate{credentials}.require();
    const std::optional<int64_t> size = limit ? std::optional<int64_t>(*limit) : std::nullopt;
    co_return state->transact([&](MemoryState::Turn &turn) {
        const VornApp app = turn.backendApp(id);
        const auto stored = turn.fields.seed.appBackends.find(app.id);
        if (stored == turn.fields.seed.appBackends.end())
            throw appNotFound();
        // The model is looked up through the view, which gives the table name that keys the stored
        // rows; the model's own name doesn't.
        const std::optional<AppBackendModel> found = MemoryBackendSeed::view(stored->second).model(model);
        if (!found)
            throw appNotFound();
        const auto table = stored->second.rows.find(found->table);
        // A known model without an entry in the rows gives an empty page, not a 404.
        const AppModelPage page = MemoryBackendSeed::page(table == stored->second.rows.end() ? QList<AppRow>{} : table->second,
                                                          filter, sort, size, cursor);
        // Logged after the page is made, so a query refused by a throw above leaves no entry and
        // the status can be a fixed 200. The path carries the name from the backend's model, not
        // the caller's spelling.
        turn.logRequest(app.id, QStringLiteral("GET"), QStringLiteral("/_api/") + found->name, 200);
        return page;
    });
}

QCoro::Task<AppSeedReport> MemoryAppsService::seedModel(QString id, QString model, QList<JSONValue::Object> rows, bool confirm)
{
    MemoryGate{credentials}.require();
    // Rows and `confirm` go on as given, so testing and storing them happen in one turn and no
    // other call sees a state in between.
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.seedModel(id, model, rows, confirm); });
}

QCoro::Task<QList<AppBackendLogRow>> MemoryAppsService::backendLog(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.backendLog(id); });
}

QCoro::Task<QList<AppUserRow>> MemoryAppsService::backendUsers(QString id)
{
    MemoryGate{credentials}.require();
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.backendUsers(id); });
}

QCoro::Task<QList<AppScheduleRow>> MemoryAppsService::backendSchedules(QString id)
{
    MemoryGate{credentials}.require();
    // Like the log and the users above, the id goes on as given, and finding the app is left to
    // the turn.
    co_return state->transact([&](MemoryState::Turn &turn) { return turn.backendSchedules(id); });
}

} // namespace VornAPIKit
