/*
 * Finds workspaces, rosters and invites in the seed and shapes them into the records callers
 * receive, along with the clock and permission check the other operations share. Details and
 * rosters that are not stored yet are derived from the user's list row and profile, then kept, so
 * later calls get the same object. For that reason even a lookup such as requireAdministrator can
 * write to the seed. Lookups by token and outsideRow do not need the workspace in the user's list,
 * since an invited user may not have joined it yet.
 */
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

// Join time for roster rows derived from the seed that bring none of their own; a user who accepts
// an invite gets the current time instead.
const QString seedJoinedAt = QStringLiteral("2026-06-01T09:00:00Z");

VornError workspaceRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

QDateTime MemoryWorkspaceStore::nowTime() const
{
    // A clock set through setWorkspacesClock replaces the system time for everything stamped or
    // compared here.
    const QDateTime now = turn.fields.workspacesClock ? turn.fields.workspacesClock() : QDateTime::currentDateTimeUtc();
    // Whole seconds: every stamp is written and compared at that grain.
    const QDateTime utc = now.toUTC();
    // Drops the millisecond part: 09:00:00.750 becomes 09:00:00.000. Otherwise a time written as
    // text and read back would differ from the one it came from.
    return utc.addMSecs(-utc.time().msec());
}

QString MemoryWorkspaceStore::now() const { return nowTime().toString(Qt::ISODate); }

// The reference points into the list and holds only until the list changes. Callers rely on the
// 404 thrown here to stop an unknown id before any detail or roster is made for it.
const Workspace &MemoryWorkspaceStore::workspaceRow(const QString &id) const
{
    const QList<Workspace> &rows = seed().workspaces;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const Workspace &w) { return w.id == id; });
    if (row == rows.end())
        throw workspaceRefusal(404, "not_found");
    return *row;
}

MemoryWorkspaceDetail &MemoryWorkspaceStore::workspaceDetailRows(const QString &id)
{
    const Workspace row = workspaceRow(id);
    auto &details = seed().workspaceDetails;
    if (const auto found = details.find(id); found != details.end())
        return found->second;
    MemoryWorkspaceDetail made;
    made.kind = row.isPersonal ? QStringLiteral("personal") : QStringLiteral("team");
    // Only an administrator in the list is taken for the owner. For other roles the owner keeps
    // its default, and requireAdministrator goes by the roster.
    if (row.role == WorkspaceRole::admin)
        made.ownerId = selfId();
    made.maxMembers = row.isPersonal ? 1 : 25;
    made.plan = QStringLiteral("free");
    // The time of first use. Storing the detail keeps it from moving on later calls.
    made.createdAt = now();
    return details.emplace(id, std::move(made)).first->second;
}

QList<MemoryRosterRow> &MemoryWorkspaceStore::roster(const QString &id)
{
    const Workspace row = workspaceRow(id);
    auto &rosters = seed().workspaceRosters;
    if (const auto found = rosters.find(id); found != rosters.end())
        return found->second;
    // A blank role in the list counts as administrator on the roster.
    const QString listRole = row.role.isEmpty() ? WorkspaceRole::admin : row.role;
    QList<MemoryRosterRow> rows;
    const UserProfile &profile = seed().profile;
    // The seed's members describe the profile's own team, so only that workspace starts with them.
    // Any other starts with the user alone.
    if (profile.teamId && *profile.teamId == id && !row.isPersonal) {
        for (const WorkspaceMember &m : seed().members) {
            const bool self = m.isSelf || m.id == profile.userId;
            // The user's role comes from the workspace list, not from the member record, so that
            // list and roster agree.
            rows.append({m.id, m.name, m.email, m.avatarUrl,
                         self ? listRole : m.role.value_or(WorkspaceRole::member), m.joinedAt.value_or(seedJoinedAt)});
        }
    }
    // Makes sure the user is on the roster, in first place, when the members did not include them.
    if (std::none_of(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == profile.userId; }))
        rows.prepend(selfRosterRow(listRole, seedJoinedAt));
    return rosters.emplace(id, std::move(rows)).first->second;
}

MemoryRosterRow MemoryWorkspaceStore::selfRosterRow(const QString &role, const QString &joinedAt) const
{
    const UserProfile &profile = seed().profile;
    // The name falls back from display name to username to e-mail, so it is filled even for a
    // sparse profile.
    return {profile.userId, profile.displayName.value_or(profile.username.value_or(profile.email)), profile.email,
            profile.avatarUrl, role, joinedAt};
}

WorkspaceMember MemoryWorkspaceStore::member(const QString &id, const MemoryRosterRow &row)
{
    const MemoryWorkspaceDetail &detail = workspaceDetailRows(id);
    // Whether the row is the user or the owner is worked out on each call, not stored, so roster
    // rows need no update when the owner changes.
    return {row.userId, row.name,           row.email, row.avatarUrl, row.userId == selfId(),
            row.role,   detail.ownerId == row.userId, row.joinedAt};
}

QList<WorkspaceMember> MemoryWorkspaceStore::rosterMembers(const QString &id)
{
    // Iterates over a copy, as member() may store a new detail while the loop runs.
    const QList<MemoryRosterRow> rows = roster(id);
    QList<WorkspaceMember> members;
    for (const MemoryRosterRow &row : rows)
        members.append(member(id, row));
    return members;
}

WorkspaceDetail MemoryWorkspaceStore::workspaceDetail(const QString &id)
{
    const Workspace row = workspaceRow(id);
    const MemoryWorkspaceDetail detail = workspaceDetailRows(id);
    const QList<MemoryRosterRow> rows = roster(id);
    const auto self = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == selfId(); });
    // Name, color and picture come from the list row, the rest of the settings from the stored
    // detail. The role is empty when the user is not on the roster.
    return {id,
            row.name,
            detail.description,
            row.color,
            row.imageUrl,
            detail.kind,
            row.isPersonal,
            self != rows.end() ? std::optional(self->role) : std::nullopt,
            detail.ownerId == selfId(),
            detail.ownerId,
            int64_t(rows.size()),
            int64_t(detail.maxMembers),
            detail.plan,
            detail.createdAt};
}

// The token is left out of the result, so lists of invites do not reveal it.
WorkspaceInvite MemoryWorkspaceStore::invite(const MemoryInviteRow &row)
{
    return {row.id,
            row.email,
            row.role,
            row.invitedBy,
            row.invitedByName,
            row.status,
            MemoryState::isoSeconds(row.expires),
            MemoryState::isoSeconds(row.created)};
}

// Builds a row for a workspace missing from the user's list, where workspaceDetailRows would throw
// 404. It reads only a detail already stored; without one, the id "ws9" is also shown as the name
// "ws9".
Workspace MemoryWorkspaceStore::outsideRow(const QString &id, const QString &role) const
{
    const auto &details = seed().workspaceDetails;
    const auto found = details.find(id);
    const MemoryWorkspaceDetail *detail = found != details.end() ? &found->second : nullptr;
    return {id, detail && detail->name ? *detail->name : id, detail ? detail->color : std::nullopt, role, std::nullopt,
            detail && detail->kind == u"personal"};
}

// For color and picture the outer optional says whether to change and the inner one what to: an
// empty outer value keeps the old one, while a set outer with an empty inner clears it.
void MemoryWorkspaceStore::replaceWorkspaceRow(const QString &id, const std::optional<QString> &name,
                                               const std::optional<std::optional<QString>> &color,
                                               const std::optional<std::optional<QString>> &imageUrl)
{
    for (Workspace &row : seed().workspaces) {
        if (row.id != id)
            continue;
        if (name)
            row.name = *name;
        if (color)
            row.color = *color;
        if (imageUrl)
            row.imageUrl = *imageUrl;
    }
}

// Prefers the personal workspace, then the first in the list, and gives nothing only for an empty
// list.
std::optional<QString> MemoryWorkspaceStore::personalWorkspaceId() const
{
    const QList<Workspace> &rows = seed().workspaces;
    const auto personal = std::find_if(rows.begin(), rows.end(), [](const Workspace &w) { return w.isPersonal; });
    if (personal != rows.end())
        return personal->id;
    if (!rows.isEmpty())
        return rows.first().id;
    return std::nullopt;
}

QString MemoryWorkspaceStore::dropWorkspace(const QString &id)
{
    // Must come before the choice of the next workspace, or the dropped one could be picked again.
    seed().workspaces.removeIf([&](const Workspace &w) { return w.id == id; });
    if (turn.fields.activeWorkspaceId == id) {
        if (const auto next = personalWorkspaceId())
            turn.fields.activeWorkspaceId = *next;
    }
    return turn.fields.activeWorkspaceId;
}

// Searches the invites of all workspaces whatever their status, leaving it to callers to refuse
// closed ones. The index holds as long as that list is not changed.
std::pair<QString, qsizetype> MemoryWorkspaceStore::inviteByToken(const QString &token) const
{
    for (const auto &[workspace, rows] : seed().workspaceInvites) {
        for (qsizetype index = 0; index < rows.size(); ++index) {
            if (rows[index].token == token)
                return {workspace, index};
        }
    }
    throw workspaceRefusal(404, "not_found");
}

void MemoryWorkspaceStore::requireAdministrator(const QString &id)
{
    // The owner passes without a look at the roster. An unknown workspace ends here with 404,
    // before any 403.
    if (workspaceDetailRows(id).ownerId == selfId())
        return;
    const QList<MemoryRosterRow> &rows = roster(id);
    const auto self = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == selfId(); });
    if (self == rows.end() || self->role != WorkspaceRole::admin)
        throw workspaceRefusal(403, "forbidden");
}

// Expiry is judged at read time and never written to the status. At the exact second of expiry the
// invite is already closed.
bool MemoryWorkspaceStore::isOpen(const MemoryInviteRow &row) const { return row.status == u"pending" && row.expires > nowTime(); }

int MemoryWorkspaceStore::adminCount(const QList<MemoryRosterRow> &rows) const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const MemoryRosterRow &r) { return r.role == WorkspaceRole::admin; }));
}

} // namespace VornAPIKit

namespace VornAPIKit {

// Set within a turn like other changes to the state. An empty function brings back the system
// clock, since nowTime tests for one.
void MemoryState::setWorkspacesClock(std::function<QDateTime()> clock)
{
    transact([&](Turn &turn) { turn.fields.workspacesClock = std::move(clock); });
}

} // namespace VornAPIKit
