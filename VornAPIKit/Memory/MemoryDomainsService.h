#pragma once

#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Services/DomainsService.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

class CredentialStore;
struct VornDomainCheck;

// Where the in-memory platform tells a domain's owner to point the name: its edge addresses and
// host, each a setting of that name, else a documentation address that reaches nobody.
struct MemoryDnsTargets {
    static inline const QString ipv4Key = QStringLiteral("VornEdgeIPv4");
    static inline const QString ipv6Key = QStringLiteral("VornEdgeIPv6");
    static inline const QString hostKey = QStringLiteral("VornEdgeHost");

    QString ipv4 = QStringLiteral("203.0.113.10");
    QString ipv6 = QStringLiteral("2001:db8::10");
    QString host = QStringLiteral("edge.vorn.example.com");

    // The three settings of the application's settings, or of `settings` when given.
    static MemoryDnsTargets fromSettings(const Platform::Settings::SettingsStore *settings = nullptr);
    bool operator==(const MemoryDnsTargets &) const = default;
};

// The custom domains of the in-memory platform, as operations on one turn of the state. Nothing
// asks DNS: a name verifies unless its first label begins with "pending-", the certificate moves
// from pending to issued on the verification after, and a manual check runs at most once a minute
// per domain id.
class MemoryDomainStore {
public:
    MemoryDomainStore(MemoryState::Turn &turn, const MemoryDnsTargets &targets) : turn(turn), targets(targets) {}

    static constexpr int checkSpacing = 60; // seconds between two manual checks that run
    static constexpr int64_t maxCertAttempts = 8;
    // The times the simulation reports: the last verification, the next automatic check of a domain
    // not yet fully connected, and when every domain was made.
    static inline const QString verifiedAt = QStringLiteral("2026-09-27T09:12:04Z");
    static inline const QString nextCheckAt = QStringLiteral("2026-09-27T09:13:04Z");
    static inline const QString createdAt = QStringLiteral("2026-09-27T09:11:58Z");

    // A normalised name connected, pending, with its registrar guess: 409
    // "domain_already_connected" (another workspace's, then one of ours), 404 "app_not_found".
    // Every domain after the change.
    QList<VornDomain> connect(const QString &name, const std::optional<QString> &appId);
    // The records the owner should set and those seen; 404 "not_found" for every id operation.
    VornDomainStatus status(const QString &id) const;
    VornDomainStatus verify(const QString &id);
    // The row goes; what was guessed, seen, checked and rate-limited of it stays.
    void remove(const QString &id);
    VornDomainDetail detail(const QString &id, std::optional<VornDomainCheck> check) const;
    // Verifies unless the last check that ran is less than `checkSpacing` before `now`.
    VornDomainDetail check(const QString &id, const QDateTime &now);
    // 409 "dns_not_verified" before the domain is active, 409 "cert_issued" after issue.
    VornDomainDetail retryCert(const QString &id);
    // Bound to the app (404 "app_not_found"), or to nothing without one; never to a site after.
    VornDomainDetail bind(const QString &id, const std::optional<QString> &appId);

    MemoryState::Turn &turn;
    const MemoryDnsTargets &targets;

private:
    MemorySeed &seed() const { return turn.fields.seed; }
    qsizetype indexOf(const QString &id) const;
    VornDomain &row(const QString &id) const;
    const VornApp &app(const QString &id) const;
};

// DomainsService over the in-memory state: each operation passes the sign-in gate, then runs as
// one step of the state.
class MemoryDomainsService final : public DomainsService {
public:
    using DomainsService::connect;

    MemoryDomainsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                         MemoryDnsTargets targets = {})
        : state(std::move(state)), credentials(std::move(credentials)), targets(std::move(targets))
    {
    }

    QCoro::Task<QList<VornDomain>> list() override;
    // 400 "invalid_domain" for a name that is no host name once normalised, before the state.
    QCoro::Task<QList<VornDomain>> connect(QString domain, std::optional<QString> appId) override;
    QCoro::Task<VornDomainStatus> get(QString id) override;
    QCoro::Task<VornDomainStatus> verify(QString id) override;
    QCoro::Task<> delete_(QString id) override;
    QCoro::Task<VornDomainDetail> detail(QString id) override;
    // The time is read before the state is entered: the time of the call is what is compared.
    QCoro::Task<VornDomainDetail> check(QString id) override;
    QCoro::Task<VornDomainDetail> retryCert(QString id) override;
    QCoro::Task<VornDomainDetail> bind(QString id, std::optional<QString> appId) override;
    QCoro::Task<> remove(QString id) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
    MemoryDnsTargets targets;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); }; // tests step it

private:
    template<typename F>
    auto withStore(F &&work)
    {
        return state->transact([&](MemoryState::Turn &turn) {
            MemoryDomainStore store(turn, targets);
            return work(store);
        });
    }
};

} // namespace VornAPIKit
