#pragma once

#include "VornAPIKit/Services/WorkspacesService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Workspaces, their members and invites over HTTP. Roles, addresses and the edit bodies are
// checked before anything is sent; everything else is the platform's to judge. The workspace is
// named only by the path.
class LiveWorkspacesService final : public WorkspacesService {
public:
    using WorkspacesService::create;
    using WorkspacesService::invite;

    explicit LiveWorkspacesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<QList<Workspace>> list() override;
    QCoro::Task<WorkspaceDetail> get(QString id) override;
    // A colour of white space is sent as an empty one; no colour or an empty one is not sent.
    QCoro::Task<WorkspaceDetail> create(QString name, std::optional<QString> color) override;
    QCoro::Task<WorkspaceDetail> update(QString id, std::optional<QString> name, std::optional<QString> color,
                                        std::optional<QString> description) override;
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
    // Open to anyone holding the link: sent without the stored sign-in and never refreshed.
    QCoro::Task<InvitePreview> inviteByToken(QString token) override;
    QCoro::Task<Workspace> acceptInvite(QString token) override;
    QUrl exportURL(QString id) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
