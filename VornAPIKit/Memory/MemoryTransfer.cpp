/*
 * Moves an app from one workspace's list to another's, and works out who administers a workspace
 * and how it is labelled. runTransfer() makes its checks in a fixed order, builds the report, and
 * only then writes both lists through storeApps(). It judges the mover's right in the target
 * itself through administers(), but takes the right in the source from the caller. Reads and
 * writes go through the one turn the store holds.
 */
#include "VornAPIKit/Memory/MemoryTransfer.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Models/WorkspaceAdminRecords.h"

#include <QStringView>

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError transferRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// Answers a pointer into the list, or null when the id is not there; it is good only while the
// list stays unchanged.
const Workspace *listEntry(const QList<Workspace> &rows, const QString &id)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Workspace &w) { return w.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

const MemoryWorkspaceDetail *storedDetail(const MemorySeed &seed, const QString &id)
{
    // Uses find() so that asking about an unknown workspace does not create a detail for it.
    const auto found = seed.workspaceDetails.find(id);
    return found == seed.workspaceDetails.end() ? nullptr : &found->second;
}

// The first app with this id, else the first with this slug.
const VornApp *appByIdOrSlug(const QList<VornApp> &apps, const QString &key)
{
    // Two passes, so an id match wins wherever it stands: for the key "x", an app with the id "x"
    // is chosen over an earlier one with the slug "x".
    const auto byId = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == key; });
    if (byId != apps.end())
        return &*byId;
    const auto bySlug = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.slug == key; });
    return bySlug == apps.end() ? nullptr : &*bySlug;
}

} // namespace

bool MemoryTransfer::isSlug(const QString &name)
{
    // Counted in code points, so a character that takes two UTF-16 units counts once towards the
    // limit of 63.
    const QList<uint> points = name.toUcs4();
    if (points.isEmpty() || points.size() > 63 || !QChar::isLetterOrNumber(points.first()))
        return false;
    // The first character is tested again here, so "a-1" passes, "-a" fails on its lead and "A1"
    // fails on its capital.
    return std::all_of(points.begin(), points.end(),
                       [](uint c) { return c == u'-' || QChar::isNumber(c) || QChar::isLower(c); });
}

bool MemoryTransfer::deployInFlight(const std::optional<QString> &status)
{
    static const QStringList busy = {QStringLiteral("pending"), QStringLiteral("queued"), QStringLiteral("running"),
                                     QStringLiteral("building"), QStringLiteral("deploying")};
    // No status, or a word outside the list, counts as no deploy under way.
    return status && busy.contains(*status);
}

bool MemoryTransferStore::administers(const QString &userId, const QString &workspace) const
{
    const MemoryWorkspaceDetail *detail = storedDetail(seed(), workspace);
    if (detail && detail->ownerId == userId)
        return true;
    if (const auto roster = seed().workspaceRosters.find(workspace); roster != seed().workspaceRosters.end()) {
        const QList<MemoryRosterRow> &rows = roster->second;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == userId; });
        // A roster row settles the matter: a user listed with a lesser role is refused even if the
        // workspace list below says admin.
        if (row != rows.end())
            return row->role == WorkspaceRole::admin;
    }
    // The workspace list holds the signed-in user's own roles, so it can say nothing about anybody
    // else.
    if (userId != seed().profile.userId)
        return false;
    const Workspace *entry = listEntry(seed().workspaces, workspace);
    return entry && entry->role == WorkspaceRole::admin;
}

QList<HandoffTarget> MemoryTransferStore::adminTargets() const
{
    QList<Workspace> kept;
    for (const Workspace &w : seed().workspaces)
        if (administers(seed().profile.userId, w.id))
            kept.append(w);
    std::stable_sort(kept.begin(), kept.end(), [](const Workspace &a, const Workspace &b) {
        // A personal "zeta" comes before a shared "Alpha"; names are compared only when both are
        // personal or both are not. Equal names keep their order from the list.
        if (a.isPersonal != b.isPersonal)
            return a.isPersonal;
        return a.name.toLower() < b.name.toLower();
    });
    QList<HandoffTarget> targets;
    for (const Workspace &w : kept)
        targets.append({w.id, w.name, w.color, w.isPersonal, WorkspaceRole::admin});
    return targets;
}

QString MemoryTransferStore::workspaceName(const QString &workspace) const
{
    if (const Workspace *entry = listEntry(seed().workspaces, workspace))
        return entry->name;
    if (const MemoryWorkspaceDetail *detail = storedDetail(seed(), workspace); detail && detail->name)
        return *detail->name;
    return workspace;
}

std::optional<QString> MemoryTransferStore::workspaceColor(const QString &workspace) const
{
    // An entry without a colour falls through to the stored detail, whereas in workspaceName() an
    // existing entry decides at once.
    if (const Workspace *entry = listEntry(seed().workspaces, workspace); entry && entry->color)
        return entry->color;
    if (const MemoryWorkspaceDetail *detail = storedDetail(seed(), workspace))
        return detail->color;
    return std::nullopt;
}

TransferReport MemoryTransferStore::runTransfer(const QString &appId, const QString &from, const QString &to,
                                                const QString &userId, bool sourceAdmin, bool viaOffer,
                                                const std::optional<QString> &newName, bool dryRun)
{
    // This list must outlive `found`, which points into it; the app is copied out below.
    const QList<VornApp> source = appsIn(from);
    const VornApp *found = appByIdOrSlug(source, appId);
    if (!found)
        throw transferRefusal(404, "not_found");
    const VornApp app = *found;
    // Checked after the lookup, so an app that is not in the source answers 404 whatever rights
    // the mover has.
    if (!sourceAdmin)
        throw viaOffer ? transferRefusal(410, "offer_gone") : transferRefusal(403, "admin_role_required");
    // The target must be in the signed-in user's own list, even when `userId` names someone else.
    if (!listEntry(seed().workspaces, to))
        throw transferRefusal(400, "unknown_target");
    if (to == from)
        throw transferRefusal(400, "same_workspace");
    if (!administers(userId, to))
        throw transferRefusal(403, "target_admin_role_required");
    // " shop " becomes "shop", and a name of nothing but spaces keeps the app's current one. The
    // kept name also has to pass the slug check.
    const QString asked = newName.value_or(QString()).trimmed();
    const QString name = asked.isEmpty() ? app.name : asked;
    if (!MemoryTransfer::isSlug(name))
        throw transferRefusal(400, "invalid_name");
    if (MemoryTransfer::deployInFlight(app.status))
        throw transferRefusal(409, "deploy_in_flight");
    const QList<VornApp> target = appsIn(to);
    // Source and target are known to differ by now, so the app cannot clash with itself.
    if (std::any_of(target.begin(), target.end(), [&](const VornApp &a) { return a.name == name; }))
        throw transferRefusal(409, "name_taken");
    const int64_t domains = std::count_if(seed().domains.begin(), seed().domains.end(),
                                          [&](const VornDomain &d) { return d.appId == app.id; });
    // Built from the final name, so a dry run already reports the address the app would get.
    const std::optional<QString> cloneUrl = app.repoProvisioned ? std::optional(seed().cloneUrl(name)) : std::nullopt;

    TransferReport report;
    report.appId = app.id;
    report.from = {from, workspaceName(from)};
    report.to = {to, workspaceName(to)};
    report.nameBefore = app.name;
    report.nameAfter = name;
    report.executed = !dryRun;
    const int64_t withDoc = app.webDocId ? 1 : 0;
    report.moved = {withDoc, withDoc, domains, MemoryTransferSeed::childTables};
    report.cloneUrl = cloneUrl;
    if (dryRun)
        return report;

    VornApp moved = app;
    // Under an unchanged name the app keeps its visibility and permissions, and its clone address
    // is replaced only if it has a provisioned repository.
    if (name == app.name) {
        if (cloneUrl)
            moved.cloneUrl = cloneUrl;
    } else {
        // A new name is a new address: what was shared under the old one is not carried over.
        moved.name = name;
        moved.slug = name;
        // Without a provisioned repository this is empty, so a rename also drops the old clone
        // address.
        moved.cloneUrl = cloneUrl;
        moved.visibility.reset();
        moved.permissions = Permissions::defaultValue();
    }
    QList<VornApp> rest = source;
    // Removed by id, since the caller may have named the app by its slug.
    rest.removeIf([&](const VornApp &a) { return a.id == app.id; });
    storeApps(from, std::move(rest));
    QList<VornApp> received = appsIn(to);
    received.prepend(std::move(moved));
    storeApps(to, std::move(received));
    return report;
}

void MemoryTransferStore::storeApps(const QString &workspace, QList<VornApp> apps)
{
    // The home workspace's apps live in a field of their own, the others in a map by workspace id,
    // where the first store creates the entry.
    if (workspace == turn.fields.homeWorkspaceId)
        turn.fields.seed.apps = std::move(apps);
    else
        turn.fields.seed.otherApps[workspace] = std::move(apps);
}

} // namespace VornAPIKit
