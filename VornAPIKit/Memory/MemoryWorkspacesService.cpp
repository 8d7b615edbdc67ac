/*
 * Exposes the workspace store as asynchronous service calls. Apart from exportURL, each method
 * checks the sign-in, opens one turn of the shared state and hands its arguments to one store
 * operation, or copies the list out. The rules on roles, owners, seats and invites live in the
 * store, not here. What the gate or the store throws is kept in the returned task and reaches the
 * caller when it is awaited.
 */
#include "VornAPIKit/Memory/MemoryWorkspacesService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"

namespace VornAPIKit {

namespace {

// The gate first, then one turn of the store; nothing is touched signed out.
template<typename F>
auto gatedWorkspaces(const MemoryWorkspacesService &service, F &&work)
{
    // Throws before the turn is opened, so a signed-out call cannot even create a detail or roster
    // on first use.
    MemoryGate{service.credentials}.require();
    return withWorkspaceStore(*service.state, std::forward<F>(work));
}

} // namespace

QCoro::Task<QList<Workspace>> MemoryWorkspacesService::list()
{
    // The lambda returns by value, so the caller holds its own list, and later turns do not change
    // it.
    co_return gatedWorkspaces(*this, [](MemoryWorkspaceStore &s) { return s.turn.fields.seed.workspaces; });
}

QCoro::Task<WorkspaceDetail> MemoryWorkspacesService::get(QString id)
{
    // Arguments are taken by value and so live in the coroutine frame; the lambda can capture them
    // by reference because it has finished running before co_return completes. The same holds for
    // the methods below.
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.workspaceDetail(id); });
}

QCoro::Task<WorkspaceDetail> MemoryWorkspacesService::create(QString name, std::optional<QString> color)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.createWorkspace(name, color); });
}

QCoro::Task<WorkspaceDetail> MemoryWorkspacesService::update(QString id, std::optional<QString> name, std::optional<QString> color,
                                                             std::optional<QString> description)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.updateWorkspace(id, name, color, description); });
}

// The picture's bytes and file name are left unnamed because they are not used; only the MIME type
// reaches the store.
QCoro::Task<WorkspaceImage> MemoryWorkspacesService::setImage(QString id, QByteArray, QString, QString mimeType)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.setWorkspaceImage(id, mimeType); });
}

QCoro::Task<WorkspaceImage> MemoryWorkspacesService::removeImage(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.removeWorkspaceImage(id); });
}

QCoro::Task<WorkspaceProfile> MemoryWorkspacesService::profile(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.workspaceProfile(id); });
}

QCoro::Task<WorkspaceProfile> MemoryWorkspacesService::setProfile(QString id, WorkspaceProfile profile)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.setWorkspaceProfile(id, profile); });
}

// The underscore is there because delete is a C++ keyword.
QCoro::Task<WorkspaceDeleted> MemoryWorkspacesService::delete_(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.deleteWorkspace(id); });
}

// The way for users to take themselves out; removeMember refuses the user's own id.
QCoro::Task<WorkspaceLeft> MemoryWorkspacesService::leave(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.leaveWorkspace(id); });
}

QCoro::Task<WorkspaceTransfer> MemoryWorkspacesService::transfer(QString id, QString to)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.transferWorkspace(id, to); });
}

// Needs the workspace to be in the user's list, but not administrator rights, unlike the member
// and invite changes below.
QCoro::Task<QList<WorkspaceMember>> MemoryWorkspacesService::members(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.rosterMembers(id); });
}

QCoro::Task<WorkspaceMember> MemoryWorkspacesService::setRole(QString id, QString userId, QString role)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.setMemberRole(id, userId, role); });
}

QCoro::Task<> MemoryWorkspacesService::removeMember(QString id, QString userId)
{
    gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { s.removeWorkspaceMember(id, userId); });
    // The store call yields no value, but a co_return is still needed to make this function a
    // coroutine.
    co_return;
}

QCoro::Task<QList<WorkspaceInvite>> MemoryWorkspacesService::invites(QString id)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.pendingInvites(id); });
}

QCoro::Task<WorkspaceInvite> MemoryWorkspacesService::invite(QString id, QString email, QString role)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.createInvite(id, email, role); });
}

QCoro::Task<> MemoryWorkspacesService::revokeInvite(QString id, QString inviteId)
{
    gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { s.revokeInvite(id, inviteId); });
    co_return;
}

QCoro::Task<WorkspaceInvite> MemoryWorkspacesService::resendInvite(QString id, QString inviteId)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.resendInvite(id, inviteId); });
}

// Takes no workspace id: the token alone leads the store to the workspace and the invite.
QCoro::Task<InvitePreview> MemoryWorkspacesService::inviteByToken(QString token)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.invitePreview(token); });
}

// Also makes the joined workspace the active one, so it changes more than the membership.
QCoro::Task<Workspace> MemoryWorkspacesService::acceptInvite(QString token)
{
    co_return gatedWorkspaces(*this, [&](MemoryWorkspaceStore &s) { return s.acceptInvite(token); });
}

// Only builds an address: no gate, no turn and no check that the workspace exists.
QUrl MemoryWorkspacesService::exportURL(QString id)
{
    QUrl url = webOrigin;
    QString path = url.path();
    // Keeps a path the origin already has, with exactly one slash added if missing: "/app" and
    // "/app/" both give "/app/api/workspaces/ws1/export", and an empty path gives
    // "/api/workspaces/ws1/export".
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("api/workspaces/") + id + QStringLiteral("/export"));
    return url;
}

} // namespace VornAPIKit
