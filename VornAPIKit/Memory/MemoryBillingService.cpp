/*
 * Answers billing reads from the shared state: a call passes the gate first, then copies what it
 * needs out inside a transaction.
 */
#include "VornAPIKit/Memory/MemoryBillingService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryStorage.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<BillingCredits> MemoryBillingService::credits()
{
    // A refusal thrown here is kept in the task and reaches the caller on co_await, before any
    // state is read.
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.credits; });
}

QCoro::Task<StorageUsage> MemoryBillingService::usage()
{
    MemoryGate{credentials}.require();
    // The report is built outside the lock: sorting thousands of files holds up nobody.
    QList<StoredFile> files = state->transact([](MemoryState::Turn &turn) { return turn.fields.files; });
    const QString plan = state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.credits.plan; });
    co_return MemoryStorage::usage(files, plan);
}

} // namespace VornAPIKit
