/*
 * Passes handoff requests on to the shared offer store, with a sign-in check in front of those
 * that act for a user. Looking up an offer goes straight to the store, while previewing, accepting
 * and declining go through one helper that checks first.
 */
#include "VornAPIKit/Memory/MemoryHandoffsService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryOfferStore.h"

namespace VornAPIKit {

namespace {

// The gate first, then one turn of the offers; nothing is touched signed out.
template<typename F>
auto gatedOffers(const MemoryHandoffsService &service, F &&work)
{
    MemoryGate{service.credentials}.require();
    return withOffers(*service.state, std::forward<F>(work));
}

} // namespace

QCoro::Task<HandoffPreview> MemoryHandoffsService::byToken(QString token)
{
    co_return withOffers(*state, [&](MemoryOfferStore &s) { return s.handoffPreview(token); });
}

QCoro::Task<TransferReport> MemoryHandoffsService::preview(QString token, QString to, std::optional<QString> newName)
{
    // The last argument asks for a trial run. Previewing and accepting share this one call, so the
    // checks of the two cannot drift apart.
    co_return gatedOffers(*this, [&](MemoryOfferStore &s) { return s.acceptOffer(token, to, newName, true); });
}

QCoro::Task<TransferReport> MemoryHandoffsService::accept(QString token, QString to, std::optional<QString> newName)
{
    co_return gatedOffers(*this, [&](MemoryOfferStore &s) { return s.acceptOffer(token, to, newName, false); });
}

QCoro::Task<HandoffOffer> MemoryHandoffsService::decline(QString token)
{
    co_return gatedOffers(*this, [&](MemoryOfferStore &s) { return s.declineOffer(token); });
}

} // namespace VornAPIKit
