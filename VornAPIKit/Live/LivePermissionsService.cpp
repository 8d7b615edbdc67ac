/*
 * Sets who may see and edit a thing, and asks for access to one. Setting checks the combination
 * locally before its PUT, while asking posts the kind and id without a check of its own.
 */
#include "VornAPIKit/Live/LivePermissionsService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AccessAsk.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

QCoro::Task<Permissions> LivePermissionsService::set(PermissionsKind kind, QString id, PermissionsVisibility visibility,
                                                     std::optional<PermissionsAccess> access)
{
    // Being in a coroutine, the refusal is thrown to whoever awaits the task, not at the call.
    if (const auto refused = Permissions::refusal(kind, visibility, access))
        throw *refused;
    // Stays empty without an access, so the writer receives an absent value and not an empty word.
    std::optional<QString> accessWord;
    if (access)
        accessWord = rawValue(*access);
    auto client = this->client;
    co_return co_await client->sendWire<Permissions>(
        QStringLiteral("PUT"), resourcePath(QStringLiteral("/api/") + rawValue(kind) + u'/', id, QStringLiteral("/permissions")),
        {}, WireWriter().text("visibility", rawValue(visibility)).text("workspace_access", accessWord).done(), true);
}

QCoro::Task<AccessAsk> LiveAccessService::ask(PermissionsKind kind, QString id)
{
    // The kind goes in the body as word(kind), whereas set puts rawValue(kind) in the path.
    return client->sendWire<AccessAsk>(QStringLiteral("POST"), QStringLiteral("/api/access/ask"), {},
                                       WireWriter().text("kind", word(kind)).text("id", id).done(), true);
}

} // namespace VornAPIKit
