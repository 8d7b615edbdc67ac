/*
 * Declares the workspace service that answers from memory, so callers written against
 * WorkspacesService can use it unchanged. It keeps no workspace data itself: what it reads and
 * changes is in the MemoryState it shares, and the credentials decide whether a call may go ahead.
 */
#pragma once

#include "VornAPIKit/Services/WorkspacesService.h"

#include <QUrl>

#include <memory>

namespace VornAPIKit {

// Declared only, as this header holds them just through shared pointers; the source file brings in
// what it needs to use them.
class CredentialStore;
class MemoryState;

// Workspaces, members and invites in the in-memory platform, with the platform's rules. Every
// operation but the export address needs the sign-in; the picture's bytes are not kept.
class MemoryWorkspacesService final : public WorkspacesService {
public:
    using WorkspacesService::create;
    using WorkspacesService::invite;

    // Both pointers are dereferenced without a test when a call runs, so neither may be null.
    MemoryWorkspacesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials, QUrl webOrigin)
        : state(std::move(state)), credentials(std::move(credentials)), webOrigin(std::move(webOrigin))
    {
    }

    QCoro::Task<QList<Workspace>> list() override;
    QCoro::Task<WorkspaceDetail> get(QString id) override;
    QCoro::Task<WorkspaceDetail> create(QString name, std::optional<QString> color) override;
    QCoro::Task<WorkspaceDetail> update(QString id, std::optional<QString> name, std::optional<QString> color,
                                        std::optional<QString> description) override;
    // The data and filename are part of the interface but have no effect here.
    QCoro::Task<WorkspaceImage> setImage(QString id, QByteArray data, QString filename, QString mimeType) override;
    QCoro::Task<WorkspaceImage> removeImage(QString id) override;
    QCoro::Task<WorkspaceProfile> profile(QString id) override;
    QCoro::Task<WorkspaceProfile> setProfile(QString id, WorkspaceProfile profile) override;
    QCoro::Task<WorkspaceDeleted> delete_(QString id) override;
    QCoro::Task<WorkspaceLeft> leave(QString id) override;
    QCoro::Task<WorkspaceTransfer> transfer(QString id, QString to) override;
    QCoro::Task<QList<WorkspaceMember>> members(QString id) override;
    QCoro::Task<WorkspaceMember> setRole(QString id, QString userId, QString role) override;
    QCoro::Task<> removeMember(QString id, QString userId) override;
    QCoro::Task<QList<WorkspaceInvite>> invites(QString id) override;
    QCoro::Task<WorkspaceInvite> invite(QString id, QString email, QString role) override;
    QCoro::Task<> revokeInvite(QString id, QString inviteId) override;
    QCoro::Task<WorkspaceInvite> resendInvite(QString id, QString inviteId) override;
    QCoro::Task<InvitePreview> inviteByToken(QString token) override;
    QCoro::Task<Workspace> acceptInvite(QString token) override;
    QUrl exportURL(QString id) override;

    // Public because the helper in the source file that gates each call is a free function and
    // reads these two fields directly. Shared ownership keeps the state alive as long as the
    // service.
    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
    // Base for the export address only; no other operation reads it.
    QUrl webOrigin;
};

} // namespace VornAPIKit
