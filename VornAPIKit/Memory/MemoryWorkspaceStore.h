#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace VornAPIKit {

// The workspaces, rosters and invites of the in-memory platform, as operations on one turn of the
// state. Every operation checks everything before its first write, so a refusal leaves the state
// as it was, but for a detail or roster a lookup made on first use. Nothing here announces itself.
class MemoryWorkspaceStore {
public:
    explicit MemoryWorkspaceStore(MemoryState::Turn &turn) : turn(turn) {}

    static constexpr int inviteLifetime = 604800; // seconds from a send to expiry
    static constexpr int purgeDelay = 2592000;    // seconds from a deletion to the purge
    static inline const QString inviteTokenPrefix = QStringLiteral("invite-link");

    QDateTime nowTime() const;
    QString now() const;

    // --- Lookups ---
    const Workspace &workspaceRow(const QString &id) const;
    // The stored detail or roster, else the one made and stored on first use.
    MemoryWorkspaceDetail &workspaceDetailRows(const QString &id);
    QList<MemoryRosterRow> &roster(const QString &id);
    MemoryRosterRow selfRosterRow(const QString &role, const QString &joinedAt) const;
    WorkspaceMember member(const QString &id, const MemoryRosterRow &row);
    QList<WorkspaceMember> rosterMembers(const QString &id);
    WorkspaceDetail workspaceDetail(const QString &id);
    static WorkspaceInvite invite(const MemoryInviteRow &row);
    Workspace outsideRow(const QString &id, const QString &role) const;
    void replaceWorkspaceRow(const QString &id, const std::optional<QString> &name,
                             const std::optional<std::optional<QString>> &color,
                             const std::optional<std::optional<QString>> &imageUrl);
    std::optional<QString> personalWorkspaceId() const;
    // Takes the workspace out of the user's list; the active one moves on when it was this one.
    QString dropWorkspace(const QString &id);
    std::pair<QString, qsizetype> inviteByToken(const QString &token) const;
    // The owner or an administrator on the roster passes; anyone else is refused 403 "forbidden".
    void requireAdministrator(const QString &id);
    bool isOpen(const MemoryInviteRow &row) const;

    // --- Administration ---
    WorkspaceDetail createWorkspace(const QString &name, std::optional<QString> color);
    WorkspaceDetail updateWorkspace(const QString &id, const std::optional<QString> &name,
                                    const std::optional<QString> &color, const std::optional<QString> &description);
    WorkspaceProfile workspaceProfile(const QString &id) const;
    WorkspaceProfile setWorkspaceProfile(const QString &id, const WorkspaceProfile &profile);
    WorkspaceImage setWorkspaceImage(const QString &id, const QString &mimeType);
    WorkspaceImage removeWorkspaceImage(const QString &id);
    WorkspaceDeleted deleteWorkspace(const QString &id);
    WorkspaceLeft leaveWorkspace(const QString &id);
    WorkspaceTransfer transferWorkspace(const QString &id, const QString &to);

    // --- Members and invites ---
    WorkspaceMember setMemberRole(const QString &id, const QString &userId, const QString &role);
    void removeWorkspaceMember(const QString &id, const QString &userId);
    QList<WorkspaceInvite> pendingInvites(const QString &id);
    WorkspaceInvite createInvite(const QString &id, const QString &email, const QString &role);
    void revokeInvite(const QString &id, const QString &inviteId);
    WorkspaceInvite resendInvite(const QString &id, const QString &inviteId);
    InvitePreview invitePreview(const QString &token) const;
    Workspace acceptInvite(const QString &token);

    MemoryState::Turn &turn;

private:
    MemorySeed &seed() const { return turn.fields.seed; }
    const QString &selfId() const { return turn.fields.seed.profile.userId; }
    int adminCount(const QList<MemoryRosterRow> &rows) const;
};

// Runs `work` on the workspace store of one turn of `state`.
template<typename F>
auto withWorkspaceStore(MemoryState &state, F &&work)
{
    return state.transact([&](MemoryState::Turn &turn) {
        MemoryWorkspaceStore store(turn);
        return work(store);
    });
}

} // namespace VornAPIKit
