#pragma once

#include "VornAPIKit/Services/MembersService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The members of the active workspace in the in-memory platform: that workspace's roster, asked
// for a signed-in user; a failed roster lookup is passed on as it is.
class MemoryMembersService final : public MembersService {
public:
    MemoryMembersService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<QList<WorkspaceMember>> workspaceMembers() override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
