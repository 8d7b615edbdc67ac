/*
 * Puts the sign-in gate in front of the domain operations and runs each on a store built for a
 * single turn of the state. The gate comes first, so a signed-out caller is refused before any
 * name, id or clock is looked at. Refusals thrown by the gate or the store reach the caller
 * through the returned task.
 */
#include "VornAPIKit/Memory/MemoryDomainsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

QCoro::Task<QList<VornDomain>> MemoryDomainsService::list()
{
    MemoryGate{credentials}.require();
    // Needs no store: the lambda returns by value, so the caller gets a copy of the list taken
    // within the turn.
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.domains; });
}

QCoro::Task<QList<VornDomain>> MemoryDomainsService::connect(QString domain, std::optional<QString> appId)
{
    MemoryGate{credentials}.require();
    // Normalised before both the validity test and the store, whose duplicate check compares names
    // exactly.
    const QString name = VornDomain::normalize(domain);
    if (!VornDomain::isValid(name))
        throw VornError::rejected(400, QStringLiteral("invalid_domain"));
    // Capturing by reference works because the parameters and `name` live in the coroutine's frame
    // until the turn has returned.
    co_return withStore([&](MemoryDomainStore &store) { return store.connect(name, appId); });
}

QCoro::Task<VornDomainStatus> MemoryDomainsService::get(QString id)
{
    MemoryGate{credentials}.require();
    co_return withStore([&](MemoryDomainStore &store) { return store.status(id); });
}

QCoro::Task<VornDomainStatus> MemoryDomainsService::verify(QString id)
{
    MemoryGate{credentials}.require();
    co_return withStore([&](MemoryDomainStore &store) { return store.verify(id); });
}

QCoro::Task<> MemoryDomainsService::delete_(QString id)
{
    MemoryGate{credentials}.require();
    withStore([&](MemoryDomainStore &store) { store.remove(id); });
    // Nothing is awaited here, so this statement is what makes the body a coroutine.
    co_return;
}

QCoro::Task<VornDomainDetail> MemoryDomainsService::detail(QString id)
{
    MemoryGate{credentials}.require();
    co_return withStore([&](MemoryDomainStore &store) { return store.detail(id, std::nullopt); });
}

QCoro::Task<VornDomainDetail> MemoryDomainsService::check(QString id)
{
    MemoryGate{credentials}.require();
    // One reading serves both the spacing test and the stamp of a run.
    const QDateTime now = clock();
    co_return withStore([&](MemoryDomainStore &store) { return store.check(id, now); });
}

QCoro::Task<VornDomainDetail> MemoryDomainsService::retryCert(QString id)
{
    MemoryGate{credentials}.require();
    co_return withStore([&](MemoryDomainStore &store) { return store.retryCert(id); });
}

QCoro::Task<VornDomainDetail> MemoryDomainsService::bind(QString id, std::optional<QString> appId)
{
    MemoryGate{credentials}.require();
    co_return withStore([&](MemoryDomainStore &store) { return store.bind(id, appId); });
}

// Not a coroutine itself: it hands on the task of delete_, which does the gate check, so that
// check runs once.
QCoro::Task<> MemoryDomainsService::remove(QString id) { return delete_(std::move(id)); }

} // namespace VornAPIKit
