#pragma once

#include "VornAPIKit/Services/BillingService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Credits and storage use as the platform reports them.
class LiveBillingService final : public BillingService {
public:
    explicit LiveBillingService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    // An answer without one of its six members fails as decoding: nothing is made up.
    QCoro::Task<BillingCredits> credits() override;
    QCoro::Task<StorageUsage> usage() override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
