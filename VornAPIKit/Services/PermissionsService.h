#pragma once

#include "VornAPIKit/Models/Permissions.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Changes the access settings of one thing. Implementations apply Permissions::refusal before they send or store anything.
class PermissionsService {
public:
    virtual ~PermissionsService() = default;

    virtual QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility, std::optional<PermissionsAccess> access) = 0;

    // Shorter forms: they fill fixed values and call the full operation through the interface.
    QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility);
};

// Refuses every operation with status 404.
class UnavailablePermissionsService final : public PermissionsService {
public:
    using PermissionsService::set;
    QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility, std::optional<PermissionsAccess> access) override;
};

} // namespace VornAPIKit
