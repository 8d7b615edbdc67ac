#pragma once

#include "VornAPIKit/Services/BillingService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// Credits as the seed holds them and storage use worked out from the stored files on the seed's plan.
class MemoryBillingService final : public BillingService {
public:
    MemoryBillingService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<BillingCredits> credits() override;
    QCoro::Task<StorageUsage> usage() override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
