/*
 * Supplies the short form of changing permissions and the refusing implementation.
 */
#include "VornAPIKit/Services/PermissionsService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/Permissions.h"

namespace VornAPIKit {

// Leaves access as std::nullopt.
QCoro::Task<Permissions> PermissionsService::set(PermissionsKind kind, QString id, PermissionsVisibility visibility)
{
    return set(kind, std::move(id), visibility, std::nullopt);
}

// The arguments are not examined, so even an invalid combination gets the 404.
QCoro::Task<Permissions> UnavailablePermissionsService::set(PermissionsKind, QString, PermissionsVisibility, std::optional<PermissionsAccess>)
{
    return refuse<Permissions>(notFound());
}

} // namespace VornAPIKit
