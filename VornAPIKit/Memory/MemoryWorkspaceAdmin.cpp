/*
 * Creates, edits, hands over, leaves and deletes workspaces on the seed of one turn. A workspace
 * is spread over a list row, a detail and a roster that share its id, so creation has to write all
 * three. Refusals are raised before the method's own writes. Names, colours and descriptions pass
 * through the request body built by WorkspaceEdit, and what is stored is read back from that body.
 */
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornError.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

VornError adminRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// Keeps two cases apart: nullopt when the key is missing or holds no string, and an empty string
// when the field was sent empty, which the edits below take as a wish to clear it.
std::optional<QString> editedText(const nlohmann::ordered_json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

WorkspaceDetail MemoryWorkspaceStore::createWorkspace(const QString &name, std::optional<QString> color)
{
    // A new workspace has no colour to clear, so an empty one is the same as none.
    if (color && color->isEmpty())
        color.reset();
    const nlohmann::ordered_json body = WorkspaceEdit::body(name, color, std::nullopt);
    const QString trimmed = editedText(body, "name").value_or(QString());
    // A second create of the same name is taken as the first one's retry.
    const QList<Workspace> &rows = seed().workspaces;
    // Compared with the name as the body carries it, by exact text. A match becomes the active
    // workspace and keeps its own colour; the one passed here is dropped.
    if (const auto same = std::find_if(rows.begin(), rows.end(), [&](const Workspace &w) { return w.name == trimmed; });
        same != rows.end()) {
        const QString id = same->id;
        turn.fields.activeWorkspaceId = id;
        return workspaceDetail(id);
    }
    const QString id = turn.nextId(QStringLiteral("ws"));
    std::optional<QString> colour = editedText(body, "color");
    if (colour && colour->isEmpty())
        colour.reset();
    // The creator is made admin in the list row and the roster, and owner in the detail, so the
    // rights checks agree from the start.
    seed().workspaces.append({id, trimmed, colour, WorkspaceRole::admin, std::nullopt, false});
    const QString created = now();
    seed().workspaceDetails[id] = {std::nullopt, QStringLiteral("team"), selfId(), 25, QStringLiteral("free"), created,
                                   std::nullopt, std::nullopt};
    seed().workspaceRosters[id] = {selfRosterRow(WorkspaceRole::admin, created)};
    turn.fields.activeWorkspaceId = id;
    return workspaceDetail(id);
}

WorkspaceDetail MemoryWorkspaceStore::updateWorkspace(const QString &id, const std::optional<QString> &name,
                                                      const std::optional<QString> &color,
                                                      const std::optional<QString> &description)
{
    requireAdministrator(id);
    const nlohmann::ordered_json body = WorkspaceEdit::body(name, color, description);
    // A missing description leaves the stored one alone, an empty one removes it, and other text
    // replaces it.
    if (const auto text = editedText(body, "description"))
        workspaceDetailRows(id).description = text->isEmpty() ? std::nullopt : text;
    // The outer optional says whether the colour is edited at all, the inner one what it becomes:
    // left unset for no change, set but empty to clear it.
    std::optional<std::optional<QString>> colour;
    if (const auto text = editedText(body, "color"))
        colour = text->isEmpty() ? std::nullopt : text;
    replaceWorkspaceRow(id, editedText(body, "name"), colour, std::nullopt);
    return workspaceDetail(id);
}

WorkspaceProfile MemoryWorkspaceStore::workspaceProfile(const QString &id) const
{
    workspaceRow(id);
    const auto &profiles = seed().workspaceProfiles;
    const auto found = profiles.find(id);
    // A workspace without a stored profile answers an empty one, and reading it stores nothing.
    return found != profiles.end() ? found->second : WorkspaceProfile{};
}

WorkspaceProfile MemoryWorkspaceStore::setWorkspaceProfile(const QString &id, const WorkspaceProfile &profile)
{
    requireAdministrator(id);
    // Stored as the platform would read the body back: exactly the tidied fields it keeps.
    const QByteArray text = QByteArray::fromStdString(profile.body().dump());
    WorkspaceProfile stored = JSONDecoder::decode<WorkspaceProfile>(text);
    seed().workspaceProfiles[id] = stored;
    // The answer is the decoded copy, so the caller sees what was kept rather than what was passed
    // in.
    return stored;
}

WorkspaceImage MemoryWorkspaceStore::setWorkspaceImage(const QString &id, const QString &mimeType)
{
    requireAdministrator(id);
    // "image/png" passes; "text/plain" fails on its prefix, and SVG is refused although it has the
    // right one.
    if (!mimeType.startsWith(QStringLiteral("image/")) || mimeType == u"image/svg+xml")
        throw adminRefusal(415, "bad_image");
    // The path is built on a new identifier each time, so replacing an image also changes its
    // path.
    const QString path = QStringLiteral("/images/") + turn.nextId(QStringLiteral("mem-ws-image")) + QStringLiteral("/file");
    replaceWorkspaceRow(id, std::nullopt, std::nullopt, std::optional<QString>(path));
    return {std::nullopt, path};
}

WorkspaceImage MemoryWorkspaceStore::removeWorkspaceImage(const QString &id)
{
    requireAdministrator(id);
    replaceWorkspaceRow(id, std::nullopt, std::nullopt, std::optional<std::optional<QString>>(std::nullopt));
    return {id, std::nullopt};
}

WorkspaceDeleted MemoryWorkspaceStore::deleteWorkspace(const QString &id)
{
    // Read first but judged after ownership, so someone who is not the owner gets 403 even for a
    // personal workspace.
    const bool personal = workspaceRow(id).isPersonal;
    const MemoryWorkspaceDetail &detail = workspaceDetailRows(id);
    if (detail.ownerId != selfId())
        throw adminRefusal(403, "forbidden");
    if (personal)
        throw adminRefusal(409, "personal_workspace");
    if (detail.plan != u"free")
        throw adminRefusal(409, "subscription_active");
    // The plan and owner are checked through `detail` before this call, as the reference should
    // not be relied on once the workspace is dropped.
    const QString active = dropWorkspace(id);
    // The workspace is dropped at once; the date reported lies `purgeDelay` seconds after the
    // turn's time.
    return {true, id, nowTime().addSecs(purgeDelay).toString(Qt::ISODate), active};
}

WorkspaceLeft MemoryWorkspaceStore::leaveWorkspace(const QString &id)
{
    if (workspaceRow(id).isPersonal)
        throw adminRefusal(409, "personal_workspace");
    if (workspaceDetailRows(id).ownerId == selfId())
        throw adminRefusal(409, "owner_protected");
    QList<MemoryRosterRow> &rows = roster(id);
    const auto self = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == selfId(); });
    // With two admins either may leave, unless they own the workspace; with one, that admin is
    // held back while ordinary members can still go.
    if (self != rows.end() && self->role == WorkspaceRole::admin && adminCount(rows) == 1)
        throw adminRefusal(409, "last_admin");
    rows.removeIf([&](const MemoryRosterRow &r) { return r.userId == selfId(); });
    dropWorkspace(id);
    const std::optional<QString> next = personalWorkspaceId();
    // Without a personal workspace the active one stays as dropWorkspace() left it, and the answer
    // names no next workspace.
    if (next)
        turn.fields.activeWorkspaceId = *next;
    return {true, next};
}

WorkspaceTransfer MemoryWorkspaceStore::transferWorkspace(const QString &id, const QString &to)
{
    MemoryWorkspaceDetail &detail = workspaceDetailRows(id);
    if (detail.ownerId != selfId())
        throw adminRefusal(403, "forbidden");
    // Handing over to oneself gets the same refusal as a target who is no admin.
    if (to == selfId())
        throw adminRefusal(409, "not_admin_target");
    const QList<MemoryRosterRow> &rows = roster(id);
    const auto target = std::find_if(rows.begin(), rows.end(), [&](const MemoryRosterRow &r) { return r.userId == to; });
    // The new owner must already be an admin on the roster; the transfer promotes nobody.
    if (target == rows.end() || target->role != WorkspaceRole::admin)
        throw adminRefusal(409, "not_admin_target");
    // Only the owner changes. The former owner's roster row stays, and leaveWorkspace() no longer
    // holds them back as the owner.
    workspaceDetailRows(id).ownerId = to;
    return {id, to};
}

} // namespace VornAPIKit
