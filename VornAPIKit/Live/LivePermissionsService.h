#pragma once

#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/PermissionsService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Who may see and edit one thing, over HTTP; the two combinations never allowed are refused
// before anything is sent.
class LivePermissionsService final : public PermissionsService {
public:
    using PermissionsService::set;

    explicit LivePermissionsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility,
                                 std::optional<PermissionsAccess> access) override;

    std::shared_ptr<VornHTTPClient> client;
};

// Asks the platform for access to a thing; the platform judges everything.
class LiveAccessService final : public AccessService {
public:
    explicit LiveAccessService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<AccessAsk> ask(PermissionsKind kind, QString id) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
