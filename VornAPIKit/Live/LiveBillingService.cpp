/*
 * Fetches credits and storage use with one GET each, handing back the client's task as it is, so
 * failures reach the caller unchanged.
 */
#include "VornAPIKit/Live/LiveBillingService.h"

#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/StorageRecords.h"

namespace VornAPIKit {

QCoro::Task<BillingCredits> LiveBillingService::credits()
{
    return client->get<BillingCredits>(QStringLiteral("/api/billing/credits"));
}

QCoro::Task<StorageUsage> LiveBillingService::usage() { return client->get<StorageUsage>(QStringLiteral("/api/billing/usage")); }

} // namespace VornAPIKit
