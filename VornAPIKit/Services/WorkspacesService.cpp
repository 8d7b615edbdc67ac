/*
 * Expands the short workspace calls and refuses the full operations for a backend without
 * workspaces. Creating, renaming and inviting add fixed arguments and return the task of the
 * virtual overload. The refusing overrides drop their arguments and return tasks that fail with
 * 404 when awaited. Building the export address is the exception: it is synchronous, contacts
 * nothing and gives a real result.
 */
#include "VornAPIKit/Services/WorkspacesService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Config/VornEnvironment.h"

namespace VornAPIKit {

QCoro::Task<WorkspaceDetail> WorkspacesService::create(QString name) { return create(std::move(name), std::nullopt); }

QCoro::Task<WorkspaceDetail> WorkspacesService::rename(QString id, QString name)
{
    // Only the name is engaged; the two empty optionals mark the other fields of update as not
    // supplied, so a rename does not send values for them.
    return update(std::move(id), std::optional<QString>(std::move(name)), std::nullopt, std::nullopt);
}

QCoro::Task<WorkspaceInvite> WorkspacesService::invite(QString id, QString email)
{
    // An invitation without a stated role asks for "MEMBER"; any other role needs the
    // three-argument form.
    return invite(std::move(id), std::move(email), QStringLiteral("MEMBER"));
}

QCoro::Task<QList<Workspace>> UnavailableWorkspacesService::list()
{
    return refuse<QList<Workspace>>(notFound());
}

QCoro::Task<WorkspaceDetail> UnavailableWorkspacesService::get(QString)
{
    return refuse<WorkspaceDetail>(notFound());
}

QCoro::Task<WorkspaceDetail> UnavailableWorkspacesService::create(QString, std::optional<QString>)
{
    return refuse<WorkspaceDetail>(notFound());
}

QCoro::Task<WorkspaceDetail> UnavailableWorkspacesService::update(QString, std::optional<QString>, std::optional<QString>, std::optional<QString>)
{
    return refuse<WorkspaceDetail>(notFound());
}

QCoro::Task<WorkspaceImage> UnavailableWorkspacesService::setImage(QString, QByteArray, QString, QString)
{
    // The image bytes are taken by value and dropped unread, so their size or type plays no part
    // in the answer.
    return refuse<WorkspaceImage>(notFound());
}

QCoro::Task<WorkspaceImage> UnavailableWorkspacesService::removeImage(QString)
{
    return refuse<WorkspaceImage>(notFound());
}

QCoro::Task<WorkspaceProfile> UnavailableWorkspacesService::profile(QString)
{
    return refuse<WorkspaceProfile>(notFound());
}

QCoro::Task<WorkspaceProfile> UnavailableWorkspacesService::setProfile(QString, WorkspaceProfile)
{
    return refuse<WorkspaceProfile>(notFound());
}

// The trailing underscore is needed because delete is a C++ keyword.
QCoro::Task<WorkspaceDeleted> UnavailableWorkspacesService::delete_(QString)
{
    return refuse<WorkspaceDeleted>(notFound());
}

QCoro::Task<WorkspaceLeft> UnavailableWorkspacesService::leave(QString)
{
    return refuse<WorkspaceLeft>(notFound());
}

QCoro::Task<WorkspaceTransfer> UnavailableWorkspacesService::transfer(QString, QString)
{
    return refuse<WorkspaceTransfer>(notFound());
}

QCoro::Task<QList<WorkspaceMember>> UnavailableWorkspacesService::members(QString)
{
    return refuse<QList<WorkspaceMember>>(notFound());
}

QCoro::Task<WorkspaceMember> UnavailableWorkspacesService::setRole(QString, QString, QString)
{
    return refuse<WorkspaceMember>(notFound());
}

QCoro::Task<> UnavailableWorkspacesService::removeMember(QString, QString)
{
    // QCoro::Task<> is a task of void, so refuse takes its branch with a bare co_return. That
    // co_return is also what makes refuse a coroutine: the error travels in the task and does not
    // escape from the call itself.
    return refuse<void>(notFound());
}

QCoro::Task<QList<WorkspaceInvite>> UnavailableWorkspacesService::invites(QString)
{
    return refuse<QList<WorkspaceInvite>>(notFound());
}

QCoro::Task<WorkspaceInvite> UnavailableWorkspacesService::invite(QString, QString, QString)
{
    return refuse<WorkspaceInvite>(notFound());
}

QCoro::Task<> UnavailableWorkspacesService::revokeInvite(QString, QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<WorkspaceInvite> UnavailableWorkspacesService::resendInvite(QString, QString)
{
    return refuse<WorkspaceInvite>(notFound());
}

QCoro::Task<InvitePreview> UnavailableWorkspacesService::inviteByToken(QString)
{
    return refuse<InvitePreview>(notFound());
}

QCoro::Task<Workspace> UnavailableWorkspacesService::acceptInvite(QString)
{
    return refuse<Workspace>(notFound());
}

// Returns a QUrl directly, so there is no task to carry a refusal and the caller gets an address
// even on this service.
QUrl UnavailableWorkspacesService::exportURL(QString id)
{
    const QString encoded = VornEnvironment::encode(id);
    // The encoded id is used unless encoding gave an empty text, in which case the raw id takes
    // its place. An id "w1" that encoding leaves unchanged gives /api/workspaces/w1/export; if
    // both texts are empty, the path becomes /api/workspaces//export. The address is built on the
    // production environment, whichever backend the host uses.
    return VornEnvironment::production().url(QStringLiteral("/api/workspaces/") + (encoded.isEmpty() ? id : encoded) + QStringLiteral("/export"));
}

} // namespace VornAPIKit
