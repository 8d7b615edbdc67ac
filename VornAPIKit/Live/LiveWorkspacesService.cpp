/*
 * Maps workspace, member and invite calls to requests on the shared HTTP client. Small helpers
 * build the paths, encoding ids and tokens one by one, and list, member and invite replies are
 * unwrapped from their envelopes. Methods that check a role or an address do so before they touch
 * the client, so a refused value costs no request. As those methods are coroutines, the refusal is
 * thrown to the caller when the task is awaited, just like a failed request.
 */
#include "VornAPIKit/Live/LiveWorkspacesService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

const QString workspacesPrefix = QStringLiteral("/api/workspaces/");

QString workspacePath(const QString &id, const QString &suffix = {}) { return resourcePath(workspacesPrefix, id, suffix); }

// Two encoded paths are joined, so neither id can spill into the other's segment: workspace "w1"
// and user "a/b" give "/api/workspaces/w1/members/a%2Fb".
QString memberPath(const QString &id, const QString &userId)
{
    return workspacePath(id) + resourcePath(QStringLiteral("/members/"), userId, {});
}

QString invitePath(const QString &id, const QString &inviteId, const QString &suffix = {})
{
    return workspacePath(id) + resourcePath(QStringLiteral("/invites/"), inviteId, suffix);
}

// An invite reached by its link is addressed by token alone, outside any workspace path, because
// the person invited need not know the workspace id. invitePath() is the managing side, by
// workspace and invite id.
QString linkPath(const QString &token, const QString &suffix = {})
{
    return resourcePath(QStringLiteral("/api/invites/"), token, suffix);
}

// Refuses a role that is not in the menu with a rejected error of status 400, although no request
// has been made. Callers must run it before sending.
void checkRole(const QString &role)
{
    if (!WorkspaceRole::menu().contains(role))
        throw VornError::rejected(400, QStringLiteral("bad_request"));
}

} // namespace

QCoro::Task<QList<Workspace>> LiveWorkspacesService::list()
{
    auto client = this->client;
    // The caller's own workspaces are listed, and new ones created, under "/api/me/workspaces"; a
    // single workspace is then addressed under workspacesPrefix.
    const WorkspacesEnvelope envelope = co_await client->get<WorkspacesEnvelope>(QStringLiteral("/api/me/workspaces"));
    co_return envelope.workspaces;
}

QCoro::Task<WorkspaceDetail> LiveWorkspacesService::get(QString id) { return client->get<WorkspaceDetail>(workspacePath(id)); }

QCoro::Task<WorkspaceDetail> LiveWorkspacesService::create(QString name, std::optional<QString> color)
{
    // The body starts with the name alone, and the colour is merged in only when it is not empty.
    // Passing the optional straight through, as update() does, would hand an empty colour to
    // WorkspaceEdit as a given one.
    nlohmann::ordered_json body = WorkspaceEdit::body(name, std::nullopt, std::nullopt);
    if (color && !color->isEmpty())
        body.update(WorkspaceEdit::body(std::nullopt, color, std::nullopt));
    auto client = this->client;
    co_return co_await client->sendWire<WorkspaceDetail>(QStringLiteral("POST"), QStringLiteral("/api/me/workspaces"), {},
                                                         std::move(body), true);
}

QCoro::Task<WorkspaceDetail> LiveWorkspacesService::update(QString id, std::optional<QString> name, std::optional<QString> color,
                                                           std::optional<QString> description)
{
    // The three optionals are passed on unfiltered, so absent and empty stay distinct for
    // WorkspaceEdit. The body is built before the client is used, so an edit it refuses is never
    // sent.
    nlohmann::ordered_json body = WorkspaceEdit::body(name, color, description);
    auto client = this->client;
    co_return co_await client->sendWire<WorkspaceDetail>(QStringLiteral("PATCH"), workspacePath(id), {}, std::move(body), true);
}

QCoro::Task<WorkspaceImage> LiveWorkspacesService::setImage(QString id, QByteArray data, QString filename, QString mimeType)
{
    // The picture travels as a multipart upload, in a part named "file" that carries the given
    // file name and MIME type.
    return client->upload<WorkspaceImage>(workspacePath(id, QStringLiteral("/image")), {}, {},
                                          MultipartFile{QStringLiteral("file"), filename, mimeType, data});
}

QCoro::Task<WorkspaceImage> LiveWorkspacesService::removeImage(QString id)
{
    return client->send<WorkspaceImage>(QStringLiteral("DELETE"), workspacePath(id, QStringLiteral("/image")), {}, std::nullopt);
}

QCoro::Task<WorkspaceProfile> LiveWorkspacesService::profile(QString id)
{
    return client->get<WorkspaceProfile>(workspacePath(id, QStringLiteral("/profile")));
}

QCoro::Task<WorkspaceProfile> LiveWorkspacesService::setProfile(QString id, WorkspaceProfile profile)
{
    // Built first, so a profile that cannot be turned into a body stops the call before any
    // request.
    nlohmann::ordered_json body = profile.body();
    auto client = this->client;
    co_return co_await client->sendWire<WorkspaceProfile>(QStringLiteral("PUT"), workspacePath(id, QStringLiteral("/profile")),
                                                          {}, std::move(body), true);
}

// The trailing underscore is needed because delete is a C++ keyword.
QCoro::Task<WorkspaceDeleted> LiveWorkspacesService::delete_(QString id)
{
    return client->send<WorkspaceDeleted>(QStringLiteral("DELETE"), workspacePath(id), {}, std::nullopt);
}

QCoro::Task<WorkspaceLeft> LiveWorkspacesService::leave(QString id)
{
    return client->send<WorkspaceLeft>(QStringLiteral("POST"), workspacePath(id, QStringLiteral("/leave")), {}, std::nullopt);
}

QCoro::Task<WorkspaceTransfer> LiveWorkspacesService::transfer(QString id, QString to)
{
    return client->sendWire<WorkspaceTransfer>(QStringLiteral("POST"), workspacePath(id, QStringLiteral("/transfer")), {},
                                               WireWriter().text("user_id", to).done(), true);
}

QCoro::Task<QList<WorkspaceMember>> LiveWorkspacesService::members(QString id)
{
    auto client = this->client;
    const MembersEnvelope envelope = co_await client->get<MembersEnvelope>(workspacePath(id, QStringLiteral("/members")));
    co_return envelope.members;
}

QCoro::Task<WorkspaceMember> LiveWorkspacesService::setRole(QString id, QString userId, QString role)
{
    // Must come before the request: an unknown role ends the coroutine here and the member is left
    // unchanged.
    checkRole(role);
    auto client = this->client;
    const MemberEnvelope envelope = co_await client->sendWire<MemberEnvelope>(
        QStringLiteral("PATCH"), memberPath(id, userId), {}, WireWriter().text("role", role).done(), true);
    co_return envelope.member;
}

QCoro::Task<> LiveWorkspacesService::removeMember(QString id, QString userId)
{
    auto client = this->client;
    // The empty reply is discarded, but it is still awaited so that a refusal reaches the caller.
    co_await client->send<EmptyResponse>(QStringLiteral("DELETE"), memberPath(id, userId), {}, std::nullopt);
}

QCoro::Task<QList<WorkspaceInvite>> LiveWorkspacesService::invites(QString id)
{
    auto client = this->client;
    const InvitesEnvelope envelope = co_await client->get<InvitesEnvelope>(workspacePath(id, QStringLiteral("/invites")));
    co_return envelope.invites;
}

QCoro::Task<WorkspaceInvite> LiveWorkspacesService::invite(QString id, QString email, QString role)
{
    // The trimmed address is both the one checked and the one sent, so surrounding spaces neither
    // fail the check nor reach the platform.
    const QString address = email.trimmed();
    // The address is checked before the role, and both refusals carry the same status and word, so
    // a caller cannot tell from the error which one was wrong.
    if (!WorkspaceEdit::isEmail(address))
        throw VornError::rejected(400, QStringLiteral("bad_request"));
    checkRole(role);
    auto client = this->client;
    const InviteEnvelope envelope = co_await client->sendWire<InviteEnvelope>(
        QStringLiteral("POST"), workspacePath(id, QStringLiteral("/invites")), {},
        WireWriter().text("email", address).text("role", role).done(), true);
    co_return envelope.invite;
}

QCoro::Task<> LiveWorkspacesService::revokeInvite(QString id, QString inviteId)
{
    auto client = this->client;
    co_await client->send<EmptyResponse>(QStringLiteral("DELETE"), invitePath(id, inviteId), {}, std::nullopt);
}

QCoro::Task<WorkspaceInvite> LiveWorkspacesService::resendInvite(QString id, QString inviteId)
{
    auto client = this->client;
    // Resending has no body; the invite in the reply is returned so that the caller can replace
    // the one it holds.
    const InviteEnvelope envelope = co_await client->send<InviteEnvelope>(
        QStringLiteral("POST"), invitePath(id, inviteId, QStringLiteral("/resend")), {}, std::nullopt);
    co_return envelope.invite;
}

QCoro::Task<InvitePreview> LiveWorkspacesService::inviteByToken(QString token)
{
    // Goes through send() even though it is a GET, because the two closing false arguments are
    // what keep the stored sign-in and the token refresh out of this request. acceptInvite()
    // leaves them at their defaults.
    return client->send<InvitePreview>(QStringLiteral("GET"), linkPath(token), {}, std::nullopt, false, false);
}

QCoro::Task<Workspace> LiveWorkspacesService::acceptInvite(QString token)
{
    auto client = this->client;
    const AcceptedInviteEnvelope envelope = co_await client->send<AcceptedInviteEnvelope>(
        QStringLiteral("POST"), linkPath(token, QStringLiteral("/accept")), {}, std::nullopt);
    co_return envelope.workspace;
}

// Sends nothing: it only builds the export address from the client's environment, and fetching it
// is left to the caller.
QUrl LiveWorkspacesService::exportURL(QString id) { return client->environment().url(workspacePath(id, QStringLiteral("/export"))); }

} // namespace VornAPIKit
