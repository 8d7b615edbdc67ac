/*
 * Changes who belongs to a workspace: roles and removals on the roster, and invites from creation
 * through resend or revocation to acceptance. The administrator's operations take a workspace id
 * and pass requireAdministrator, while the invited side takes a token and goes through
 * inviteByToken. Rows are edited in place in the seed of the current turn, and refusals are thrown
 * as a VornError with a status and a code. The order of the checks decides which refusal a caller
 * sees when several apply, so moving one changes results.
 */
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError rosterRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

bool isRole(const QString &role) { return WorkspaceRole::menu().contains(role); }

// The invites of a workspace without making an empty entry for one that has none.
QList<MemoryInviteRow> *invitesOf(MemorySeed &seed, const QString &id)
{
    // The pointer leads into the seed itself, so a write through it is kept. Null means the
    // workspace has no entry, and callers test for it.
    const auto found = seed.workspaceInvites.find(id);
    return found == seed.workspaceInvites.end() ? nullptr : &found->second;
}

// Gives -1 for a user who is not on the roster, which callers turn into a 404.
qsizetype rosterIndex(const QList<MemoryRosterRow> &rows, const QString &userId)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == userId; });
    return found == rows.end() ? -1 : qsizetype(found - rows.begin());
}

} // namespace

WorkspaceMember MemoryWorkspaceStore::setMemberRole(const QString &id, const QString &userId, const QString &role)
{
    if (!isRole(role))
        throw rosterRefusal(400, "bad_request");
    requireAdministrator(id);
    // A reference into the stored roster, so the assignment below changes the seed directly.
    QList<MemoryRosterRow> &rows = roster(id);
    const qsizetype index = rosterIndex(rows, userId);
    if (index < 0)
        throw rosterRefusal(404, "not_found");
    // The owner has to stay an administrator. This comes before the count, so an owner who is also
    // the last administrator is refused as "owner_protected".
    if (workspaceDetailRows(id).ownerId == userId && role != WorkspaceRole::admin)
        throw rosterRefusal(409, "owner_protected");
    // With two administrators the first demotion passes and leaves one; demoting that one is then
    // refused, so a role change cannot leave the roster without an administrator. Setting admin on
    // an admin passes.
    if (rows[index].role == WorkspaceRole::admin && role != WorkspaceRole::admin && adminCount(rows) == 1)
        throw rosterRefusal(409, "last_admin");
    rows[index].role = role;
    return member(id, rows[index]);
}

void MemoryWorkspaceStore::removeWorkspaceMember(const QString &id, const QString &userId)
{
    requireAdministrator(id);
    QList<MemoryRosterRow> &rows = roster(id);
    const qsizetype index = rosterIndex(rows, userId);
    if (index < 0)
        throw rosterRefusal(404, "not_found");
    // Tested before the self check, so an owner naming themselves gets 409 and not 400.
    if (workspaceDetailRows(id).ownerId == userId)
        throw rosterRefusal(409, "owner_protected");
    // Leaving is its own operation, with its own rules.
    if (userId == selfId())
        throw rosterRefusal(400, "bad_request");
    // The target can be the only administrator row even though the caller is someone else, because
    // an owner passes requireAdministrator whatever their roster role.
    if (rows[index].role == WorkspaceRole::admin && adminCount(rows) == 1)
        throw rosterRefusal(409, "last_admin");
    rows.removeIf([&](const MemoryRosterRow &r) { return r.userId == userId; });
}

QList<WorkspaceInvite> MemoryWorkspaceStore::pendingInvites(const QString &id)
{
    requireAdministrator(id);
    QList<WorkspaceInvite> open;
    if (const QList<MemoryInviteRow> *invites = invitesOf(seed(), id)) {
        // Lapsed invites still carry the status "pending", so isOpen, not the status alone,
        // decides what is listed.
        for (const MemoryInviteRow &row : *invites)
            if (isOpen(row))
                open.append(invite(row));
    }
    return open;
}

WorkspaceInvite MemoryWorkspaceStore::createInvite(const QString &id, const QString &email, const QString &role)
{
    // Stored in this form; the stored side is lowered in the comparisons below, so letter case
    // cannot hide a duplicate.
    const QString address = email.trimmed().toLower();
    if (!WorkspaceEdit::isEmail(address) || !isRole(role))
        throw rosterRefusal(400, "bad_request");
    // Read first so that an unknown workspace gives 404, but refused only after the permission
    // check, so a caller without rights sees 403.
    const bool personal = workspaceRow(id).isPersonal;
    requireAdministrator(id);
    if (personal)
        throw rosterRefusal(409, "personal_workspace");
    const QList<MemoryRosterRow> &rows = roster(id);
    if (std::any_of(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.email.toLower() == address; }))
        throw rosterRefusal(409, "already_member");
    qsizetype openCount = 0;
    const QList<MemoryInviteRow> *stored = invitesOf(seed(), id);
    for (const MemoryInviteRow &row : stored ? *stored : QList<MemoryInviteRow>()) {
        // Revoked, accepted and lapsed invites neither block a new one to the same address nor
        // take up a seat.
        if (!isOpen(row))
            continue;
        if (row.email.toLower() == address)
            throw rosterRefusal(409, "already_invited");
        ++openCount;
    }
    // Open invites hold seats. With a limit of 25, 20 members and 4 open invites leave room for
    // one more; with 5 open the sum is 25 and the next is refused.
    if (rows.size() + openCount >= workspaceDetailRows(id).maxMembers)
        throw rosterRefusal(409, "member_limit");
    const QDateTime at = nowTime();
    const QString inviteId = turn.nextId(QStringLiteral("inv"));
    const QString token = turn.nextId(inviteTokenPrefix);
    const UserProfile &profile = seed().profile;
    // The entry is made only here, after the last refusal, so a refused invite adds none.
    QList<MemoryInviteRow> &invites = seed().workspaceInvites[id];
    // One instant serves for all stamps: expiry falls 604800 seconds, or 7 days, later, and the
    // resend window counts from creation.
    invites.append({inviteId, token, address, role, profile.userId, profile.displayName.value_or(profile.email),
                    QStringLiteral("pending"), at, at.addSecs(inviteLifetime), at});
    return invite(invites.last());
}

void MemoryWorkspaceStore::revokeInvite(const QString &id, const QString &inviteId)
{
    requireAdministrator(id);
    // A named list rather than a temporary: with two lvalues the conditional yields a reference,
    // so the loop edits the stored rows and not a copy.
    QList<MemoryInviteRow> none;
    QList<MemoryInviteRow> *invites = invitesOf(seed(), id);
    for (MemoryInviteRow &row : invites ? *invites : none) {
        // Expiry is not looked at, so a lapsed but pending invite can still be revoked. A second
        // revocation finds no pending row and ends in 404.
        if (row.id == inviteId && row.status == u"pending") {
            row.status = QStringLiteral("revoked");
            return;
        }
    }
    throw rosterRefusal(404, "not_found");
}

WorkspaceInvite MemoryWorkspaceStore::resendInvite(const QString &id, const QString &inviteId)
{
    requireAdministrator(id);
    QList<MemoryInviteRow> none;
    QList<MemoryInviteRow> *invites = invitesOf(seed(), id);
    for (MemoryInviteRow &row : invites ? *invites : none) {
        // A lapsed invite passes here too, and the new expiry below opens it again under the same
        // token.
        if (row.id != inviteId || row.status != u"pending")
            continue;
        const QDateTime at = nowTime();
        // Measured from the last send. A gap exactly as long as the window is allowed.
        if (row.sentAt.secsTo(at) < MemoryWorkspacesSeed::resendWindow)
            throw rosterRefusal(429, "rate_limited");
        row.sentAt = at;
        row.expires = at.addSecs(inviteLifetime);
        return invite(row);
    }
    throw rosterRefusal(404, "not_found");
}

InvitePreview MemoryWorkspaceStore::invitePreview(const QString &token) const
{
    const auto [foundIn, index] = inviteByToken(token);
    // A plain copy, because lambdas can capture structured bindings only since C++20.
    const QString workspaceId = foundIn;
    const MemoryInviteRow &row = seed().workspaceInvites.at(workspaceId)[index];
    // A known token that is no longer open gives 410; an unknown one has already given 404 in
    // inviteByToken.
    if (!isOpen(row))
        throw rosterRefusal(410, "invite_gone");
    const QList<Workspace> &list = seed().workspaces;
    const auto own = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id == workspaceId; });
    // The user's own row wins when they already have the workspace; otherwise one is put together
    // for display and not stored.
    const Workspace shown = own != list.end() ? *own : outsideRow(workspaceId, row.role);
    const QString address = row.email.toLower();
    const auto &accounts = seed().accounts;
    const bool known = std::any_of(accounts.begin(), accounts.end(),
                                   [&](const MemoryAccount &account) { return account.email.toLower() == address; });
    return {{shown.id, shown.name, shown.color, shown.imageUrl},
            row.email,
            row.role,
            row.invitedByName,
            MemoryState::isoSeconds(row.expires),
            !known};
}

Workspace MemoryWorkspaceStore::acceptInvite(const QString &token)
{
    const auto [foundIn, index] = inviteByToken(token);
    const QString workspaceId = foundIn;
    MemoryInviteRow &row = seed().workspaceInvites.at(workspaceId)[index];
    if (!isOpen(row))
        throw rosterRefusal(410, "invite_gone");
    // Compared without regard to case. A mismatch leaves the invite pending for the right account.
    if (row.email.toLower() != seed().profile.email.toLower())
        throw rosterRefusal(403, "email_mismatch");
    row.status = QStringLiteral("accepted");
    QList<Workspace> &list = seed().workspaces;
    auto own = std::find_if(list.begin(), list.end(), [&](const Workspace &w) { return w.id == workspaceId; });
    // Someone who already has the workspace keeps their list row and its role; the invite's role
    // applies only to a new row.
    Workspace joined = own != list.end() ? *own : outsideRow(workspaceId, row.role);
    if (own == list.end())
        list.append(joined);
    // The stored roster only: a workspace whose roster was never built gets one of just this user.
    QList<MemoryRosterRow> &rows = seed().workspaceRosters[workspaceId];
    // An existing roster row is left alone, so accepting neither duplicates the user nor changes
    // their role there.
    if (rosterIndex(rows, selfId()) < 0)
        rows.append(selfRosterRow(row.role, now()));
    turn.fields.activeWorkspaceId = workspaceId;
    return joined;
}

} // namespace VornAPIKit
