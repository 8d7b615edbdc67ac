#include "VornAPIKit/Models/Permissions.h"

#include "VornAPIKit/Core/CanonicalText.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornError.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace VornAPIKit {

namespace {

// Spaces and tabs only: a word followed by a line break stays unreadable.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A present, non-null value as text; anything else that is present counts as the empty word.
QString wordOf(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

PermissionsVisibility visibilityOf(const nlohmann::json &value)
{
    if (value.is_null())
        return PermissionsVisibility::workspace;
    return permissionsVisibilityWord(wordOf(value)).value_or(PermissionsVisibility::workspace);
}

PermissionsAccess accessOf(const nlohmann::json &value)
{
    if (value.is_null())
        return PermissionsAccess::edit;
    return trimSpacesAndTabs(wordOf(value)) == u"view" ? PermissionsAccess::view : PermissionsAccess::edit;
}

Permissions permissionsOf(const nlohmann::json &json)
{
    Permissions permissions;
    if (!json.is_object())
        return permissions;
    if (auto it = json.find("visibility"); it != json.end())
        permissions.visibility = visibilityOf(*it);
    if (auto it = json.find("workspace_access"); it != json.end())
        permissions.workspaceAccess = accessOf(*it);
    return permissions;
}

} // namespace

QString rawValue(PermissionsVisibility visibility)
{
    switch (visibility) {
    case PermissionsVisibility::restricted:
        return QStringLiteral("restricted");
    case PermissionsVisibility::workspace:
        return QStringLiteral("workspace");
    case PermissionsVisibility::public_:
        return QStringLiteral("public");
    }
    return {};
}

QString rawValue(PermissionsAccess access)
{
    return access == PermissionsAccess::view ? QStringLiteral("view") : QStringLiteral("edit");
}

std::optional<PermissionsVisibility> permissionsVisibility(const QString &raw)
{
    for (PermissionsVisibility visibility : allPermissionsVisibilities)
        if (rawValue(visibility) == raw)
            return visibility;
    return std::nullopt;
}

std::optional<PermissionsAccess> permissionsAccess(const QString &raw)
{
    for (PermissionsAccess access : allPermissionsAccesses)
        if (rawValue(access) == raw)
            return access;
    return std::nullopt;
}

std::optional<PermissionsVisibility> permissionsVisibilityWord(const QString &word)
{
    const QString trimmed = trimSpacesAndTabs(word);
    if (trimmed == u"restricted" || trimmed == u"private" || trimmed == u"personal")
        return PermissionsVisibility::restricted;
    if (trimmed == u"workspace")
        return PermissionsVisibility::workspace;
    if (trimmed == u"public")
        return PermissionsVisibility::public_;
    return std::nullopt;
}

std::optional<VornError> Permissions::refusal(PermissionsKind kind, PermissionsVisibility visibility,
                                              std::optional<PermissionsAccess> access)
{
    if (visibility != PermissionsVisibility::public_)
        return std::nullopt;
    if (access == PermissionsAccess::edit)
        return VornError::rejected(400, QStringLiteral("public_never_edits"));
    if (!allowsPublic(kind))
        return VornError::rejected(400, QStringLiteral("domains_never_public"));
    return std::nullopt;
}

Permissions Permissions::decode(const JSONDecoder &decoder) { return permissionsOf(decoder.json()); }

Permissions Permissions::fromJSON(const JSONValue &value) { return permissionsOf(value.toNlohmann()); }

JSONValue Permissions::toJSON() const
{
    return JSONValue::object({{QStringLiteral("visibility"), rawValue(visibility)},
                              {QStringLiteral("workspace_access"), rawValue(workspaceAccess)}});
}

PermissionsVisibility decodePermissionsVisibility(const JSONDecoder &decoder) { return visibilityOf(decoder.json()); }

PermissionsAccess decodePermissionsAccess(const JSONDecoder &decoder) { return accessOf(decoder.json()); }

} // namespace VornAPIKit

size_t std::hash<VornAPIKit::Permissions>::operator()(const VornAPIKit::Permissions &value) const
{
    return VornAPIKit::fieldsHash(VornAPIKit::rawValue(value.visibility), VornAPIKit::rawValue(value.workspaceAccess));
}
