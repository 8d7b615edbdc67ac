#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct BillingCredits;
struct StorageUsage;

// The workspace's credits and storage use.
class BillingService {
public:
    virtual ~BillingService() = default;

    virtual QCoro::Task<BillingCredits> credits() = 0;
    virtual QCoro::Task<StorageUsage> usage() = 0;
};

// Refuses every operation with status 404.
class UnavailableBillingService final : public BillingService {
public:
    QCoro::Task<BillingCredits> credits() override;
    QCoro::Task<StorageUsage> usage() override;
};

} // namespace VornAPIKit
