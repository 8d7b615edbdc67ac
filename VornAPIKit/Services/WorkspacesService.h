/*
 * Declares the abstract set of workspace operations and one implementation that refuses them.
 * Callers hold the interface and await the QCoro task an operation returns; its result or its
 * exception arrives through that task, and the export address alone comes back directly. A few
 * non-virtual overloads sit beside the virtual operations and lead into them, so an implementation
 * supplies just the full forms. An implementation that overrides an overloaded name has to bring
 * the short form back into scope itself.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Forward declarations are enough here because the records appear only in function declarations.
// Code that awaits a result or passes a WorkspaceProfile needs the full definitions.
struct InvitePreview;
struct Workspace;
struct WorkspaceDeleted;
struct WorkspaceDetail;
struct WorkspaceImage;
struct WorkspaceInvite;
struct WorkspaceLeft;
struct WorkspaceMember;
struct WorkspaceProfile;
struct WorkspaceTransfer;

// Workspace administration.
class WorkspacesService {
public:
    virtual ~WorkspacesService() = default;

    virtual QCoro::Task<QList<Workspace>> list() = 0;
    virtual QCoro::Task<WorkspaceDetail> get(QString id) = 0;
    // Arguments are taken by value: a coroutine keeps its parameters in its own frame, while a
    // reference to a caller's temporary could dangle after the first suspension.
    virtual QCoro::Task<WorkspaceDetail> create(QString name, std::optional<QString> color) = 0;
    // An empty optional is distinct from an optional holding an empty string, so an implementation
    // can tell a field not given from one given as blank.
    virtual QCoro::Task<WorkspaceDetail> update(QString id, std::optional<QString> name, std::optional<QString> color, std::optional<QString> description) = 0;
    virtual QCoro::Task<WorkspaceImage> setImage(QString id, QByteArray data, QString filename, QString mimeType) = 0;
    virtual QCoro::Task<WorkspaceImage> removeImage(QString id) = 0;
    virtual QCoro::Task<WorkspaceProfile> profile(QString id) = 0;
    virtual QCoro::Task<WorkspaceProfile> setProfile(QString id, WorkspaceProfile profile) = 0;
    // The trailing underscore is needed because delete is a C++ keyword.
    virtual QCoro::Task<WorkspaceDeleted> delete_(QString id) = 0;
    virtual QCoro::Task<WorkspaceLeft> leave(QString id) = 0;
    virtual QCoro::Task<WorkspaceTransfer> transfer(QString id, QString to) = 0;
    virtual QCoro::Task<QList<WorkspaceMember>> members(QString id) = 0;
    virtual QCoro::Task<WorkspaceMember> setRole(QString id, QString userId, QString role) = 0;
    // A task without a value: the caller learns of success by the await returning and of failure
    // by the exception it throws.
    virtual QCoro::Task<> removeMember(QString id, QString userId) = 0;
    virtual QCoro::Task<QList<WorkspaceInvite>> invites(QString id) = 0;
    virtual QCoro::Task<WorkspaceInvite> invite(QString id, QString email, QString role) = 0;
    virtual QCoro::Task<> revokeInvite(QString id, QString inviteId) = 0;
    virtual QCoro::Task<WorkspaceInvite> resendInvite(QString id, QString inviteId) = 0;
    virtual QCoro::Task<InvitePreview> inviteByToken(QString token) = 0;
    virtual QCoro::Task<Workspace> acceptInvite(QString token) = 0;
    virtual QUrl exportURL(QString id) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<WorkspaceDetail> create(QString name);
    // Has a name of its own, so no override hides it and derived classes need no using-declaration
    // for it, unlike the short create and invite.
    QCoro::Task<WorkspaceDetail> rename(QString id, QString name);
    // Invites as a plain member.
    QCoro::Task<WorkspaceInvite> invite(QString id, QString email);
};

// Refuses every request with status 404; the export address is still built, on the production origin.
class UnavailableWorkspacesService final : public WorkspacesService {
public:
    using WorkspacesService::create;
    using WorkspacesService::invite;
    QCoro::Task<QList<Workspace>> list() override;
    QCoro::Task<WorkspaceDetail> get(QString id) override;
    // Overriding one create hides the other overloads of the base. The using-declaration above
    // restores the one-argument form, and this override takes the place of the base function with
    // the same parameters.
    QCoro::Task<WorkspaceDetail> create(QString name, std::optional<QString> color) override;
    QCoro::Task<WorkspaceDetail> update(QString id, std::optional<QString> name, std::optional<QString> color, std::optional<QString> description) override;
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
};

} // namespace VornAPIKit
