#pragma once

#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/PermissionsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// Who may see and edit a thing of the in-memory platform.
class MemoryPermissionsService final : public PermissionsService {
public:
    using PermissionsService::set;

    MemoryPermissionsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<Permissions> set(PermissionsKind kind, QString id, PermissionsVisibility visibility,
                                 std::optional<PermissionsAccess> access) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

// Asks for access in the in-memory platform: each ask stands as one task, never opened here.
class MemoryAccessService final : public AccessService {
public:
    MemoryAccessService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<AccessAsk> ask(PermissionsKind kind, QString id) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
