/*
 * Answers both billing calls with a task that refuse builds from notFound(), keeping no state and
 * asking no server.
 */
#include "VornAPIKit/Services/BillingService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/FileRecords.h"

namespace VornAPIKit {

QCoro::Task<BillingCredits> UnavailableBillingService::credits()
{
    return refuse<BillingCredits>(notFound());
}

QCoro::Task<StorageUsage> UnavailableBillingService::usage()
{
    return refuse<StorageUsage>(notFound());
}

} // namespace VornAPIKit
