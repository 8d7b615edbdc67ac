/*
 * Reads and writes the workspace and member records, along with the list answers that hold them.
 * Single records are decoded field by field, and the list answers collect them from one key,
 * "workspaces" or "members". Role labels are left to WorkspaceRole::word, so members are worded by
 * the same rule as workspace details.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

Workspace Workspace::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Values are taken by position, so their order must follow the struct. A missing role becomes
    // empty text here, not "MEMBER" as in an invitation.
    return {r.text("id"),
            r.text("name"),
            r.optionalText("color"),
            r.text("role", QString()),
            r.optionalText("image_url"),
            r.flag("is_personal", false)};
}

nlohmann::ordered_json Workspace::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("color", color)
        .text("role", role)
        .text("image_url", imageUrl)
        .flag("is_personal", isPersonal)
        .done();
}

size_t qHash(const Workspace &w, size_t seed)
{
    // QHash needs equal values to have equal hashes, so a field that equality ignores must not be
    // mixed in here.
    return hashCombine(seed, fieldsHash(w.id, w.name, w.color, w.role, w.imageUrl, w.isPersonal));
}

SwitchedWorkspace SwitchedWorkspace::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("name"), r.optionalText("color"), r.optionalText("image_url")};
}

nlohmann::ordered_json SwitchedWorkspace::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("color", color).text("image_url", imageUrl).done();
}

// Passing isOwner along matters: a member with role "ADMIN" who is the owner reads "Owner", not
// "Admin".
QString WorkspaceMember::roleWord() const { return WorkspaceRole::word(role, isOwner); }

WorkspaceMember WorkspaceMember::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"),
            r.text("name", QString()),
            r.text("email", QString()),
            r.optionalText("avatar_url"),
            r.flag("is_self", false),
            r.optionalText("role"),
            r.flag("is_owner", false),
            r.optionalText("joined_at")};
}

nlohmann::ordered_json WorkspaceMember::toWire() const
{
    // The role is written before avatar_url, while decode takes avatar_url first; only the keys
    // tie the two together.
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("email", email)
        .text("role", role)
        .text("avatar_url", avatarUrl)
        .flag("is_self", isSelf)
        .flag("is_owner", isOwner)
        .text("joined_at", joinedAt)
        .done();
}

WorkspacesListResponse WorkspacesListResponse::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Workspace>("workspaces")};
}

nlohmann::ordered_json WorkspacesListResponse::toWire() const
{
    return WireWriter().records("workspaces", workspaces).done();
}

WorkspacesEnvelope WorkspacesEnvelope::decode(const JSONDecoder &decoder)
{
    // Reads the same "workspaces" key as WorkspacesListResponse, so a change to that key concerns
    // both.
    return {WireReader(decoder).list<Workspace>("workspaces")};
}

MembersEnvelope MembersEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<WorkspaceMember>("members")};
}

} // namespace VornAPIKit
