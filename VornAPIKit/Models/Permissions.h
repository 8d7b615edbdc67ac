#pragma once

#include "VornAPIKit/Models/PermissionsKind.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;
class JSONValue;
class VornError;

// Who sees a shareable thing.
enum class PermissionsVisibility { restricted, workspace, public_ };
// What the members of its workspace may do with it.
enum class PermissionsAccess { view, edit };

inline constexpr std::array<PermissionsVisibility, 3> allPermissionsVisibilities{
    PermissionsVisibility::restricted, PermissionsVisibility::workspace, PermissionsVisibility::public_};
inline constexpr std::array<PermissionsAccess, 2> allPermissionsAccesses{PermissionsAccess::view, PermissionsAccess::edit};

QString rawValue(PermissionsVisibility visibility);
QString rawValue(PermissionsAccess access);
// Strict readings: only the raw words, exactly.
std::optional<PermissionsVisibility> permissionsVisibility(const QString &raw);
std::optional<PermissionsAccess> permissionsAccess(const QString &raw);
// The lenient reading of a server's or a person's word: spaces and tabs around it are ignored,
// "private" and "personal" mean restricted; anything else unknown gives nothing.
std::optional<PermissionsVisibility> permissionsVisibilityWord(const QString &word);

// The access settings of a document, presentation, app, file, image or custom domain.
struct Permissions {
    PermissionsVisibility visibility = PermissionsVisibility::workspace;
    PermissionsAccess workspaceAccess = PermissionsAccess::edit;

    static Permissions defaultValue() { return {}; }

    // A restricted thing is never editable by the workspace as a whole, whatever its access says.
    bool membersMayEdit() const
    {
        return visibility != PermissionsVisibility::restricted && workspaceAccess == PermissionsAccess::edit;
    }

    // The error to throw for a change that may not be made, before anything is sent or stored:
    // public never goes with edit, and a domain is never public. Looks only at what is asked.
    static std::optional<VornError> refusal(PermissionsKind kind, PermissionsVisibility visibility,
                                            std::optional<PermissionsAccess> access);

    // Never fails: anything unreadable falls back to workspace and edit, field by field.
    static Permissions decode(const JSONDecoder &decoder);
    static Permissions fromJSON(const JSONValue &value);
    // {"visibility": ..., "workspace_access": ...}, always both keys.
    JSONValue toJSON() const;

    bool operator==(const Permissions &) const = default;
};

// A bare visibility or access read on its own, with the record's fallbacks.
PermissionsVisibility decodePermissionsVisibility(const JSONDecoder &decoder);
PermissionsAccess decodePermissionsAccess(const JSONDecoder &decoder);

} // namespace VornAPIKit

template<>
struct std::hash<VornAPIKit::Permissions> {
    size_t operator()(const VornAPIKit::Permissions &value) const;
};
