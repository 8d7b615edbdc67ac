/*
 * Answers for custom domains out of one state turn's seed: the domain rows, maps of guesses,
 * sightings and check times keyed by name, and the manual check runs keyed by id. A row starts
 * pending at connect; the first successful verify makes it active with a pending certificate, and
 * the next one issues that certificate. status turns a row into the records to set and those seen,
 * and detail wraps it with the bound app and certificate. Lookups that can refuse come before the
 * changes, so a refusal leaves the rows as they were.
 */
#include "VornAPIKit/Memory/MemoryDomainsService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <algorithm>

// The in-memory platform's custom domains: what a domain's owner is told to set, and the rules
// that stand in for asking DNS and a certificate authority.

namespace VornAPIKit {

namespace {

// Empty parts are dropped, so a trailing dot adds no label: "example.com." counts two, like
// "example.com".
QStringList labelsOf(const QString &name) { return name.split(u'.', Qt::SkipEmptyParts); }

VornError domainRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

MemoryDnsTargets MemoryDnsTargets::fromSettings(const Platform::Settings::SettingsStore *settings)
{
    // A default-built value carries the built-in targets, which are handed over as the fallback
    // for each setting.
    const MemoryDnsTargets fallback;
    return {textSetting(ipv4Key, fallback.ipv4, settings), textSetting(ipv6Key, fallback.ipv6, settings),
            textSetting(hostKey, fallback.host, settings)};
}

// Throws instead of returning a "not found" index, so row and remove can use the result unchecked.
// The index holds only until the list next changes.
qsizetype MemoryDomainStore::indexOf(const QString &id) const
{
    const QList<VornDomain> &domains = seed().domains;
    const auto found = std::find_if(domains.cbegin(), domains.cend(), [&](const VornDomain &d) { return d.id == id; });
    if (found == domains.cend())
        throw domainRefusal(404, "not_found");
    return found - domains.cbegin();
}

VornDomain &MemoryDomainStore::row(const QString &id) const { return seed().domains[indexOf(id)]; }

const VornApp &MemoryDomainStore::app(const QString &id) const
{
    const QList<VornApp> &apps = seed().apps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == id; });
    if (found == apps.end())
        throw domainRefusal(404, "app_not_found");
    return *found;
}

QList<VornDomain> MemoryDomainStore::connect(const QString &name, const std::optional<QString> &appId)
{
    QList<VornDomain> &domains = seed().domains;
    // Names are compared exactly, so the caller must pass the normalised form, or another spelling
    // of a connected name would get through.
    if (seed().domainsTakenElsewhere.contains(name)
        || std::any_of(domains.begin(), domains.end(), [&](const VornDomain &d) { return d.domainName == name; }))
        throw domainRefusal(409, "domain_already_connected");
    // Looked up before the id is minted, so a refusal leaves the counter where it was.
    const std::optional<QString> appName = appId ? std::optional(app(*appId).title()) : std::nullopt;
    domains.append({turn.nextId(QStringLiteral("dom")), name, QStringLiteral("pending"), QStringLiteral("none"), false,
                    std::nullopt, appId, std::nullopt, appName, Permissions{}});
    seed().domainGuess[name] = name.startsWith(u"www") ? QStringLiteral("cloudflare") : QStringLiteral("namecheap");
    return domains;
}

VornDomainStatus MemoryDomainStore::status(const QString &id) const
{
    const VornDomain &domain = row(id);
    const QStringList labels = labelsOf(domain.domainName);
    VornDomainStatus status;
    status.domain = domain;
    status.kind = labels.size() < 3 ? QStringLiteral("apex") : QStringLiteral("subdomain");
    // The last two labels count as the registered domain and the rest become the record's name:
    // "shop.example.com" gives "shop", "a.b.example.com" gives "a.b". With fewer than three labels
    // the root gets both address records and "www" the CNAME.
    if (labels.size() >= 3)
        status.expected = {{QStringLiteral("CNAME"), labels.mid(0, labels.size() - 2).join(u'.'), targets.host}};
    else
        status.expected = {{QStringLiteral("A"), QStringLiteral("@"), targets.ipv4},
                           {QStringLiteral("AAAA"), QStringLiteral("@"), targets.ipv6},
                           {QStringLiteral("CNAME"), QStringLiteral("www"), targets.host}};
    const bool active = domain.status == u"active";
    // An active domain reports the expected records as seen, whatever the map holds; any other
    // shows its recorded sighting, if there is one.
    if (active)
        status.observed = status.expected;
    else if (const auto seen = seed().domainObserved.find(domain.domainName); seen != seed().domainObserved.end())
        status.observed = seen->second;
    status.verified = domain.dnsVerified;
    if (const auto checked = seed().domainChecked.find(domain.domainName); checked != seed().domainChecked.end())
        status.checkedAt = checked->second;
    if (const auto guess = seed().domainGuess.find(domain.domainName); guess != seed().domainGuess.end())
        status.registrarGuess = guess->second;
    // The first successful verification still leaves a next check, as the certificate is only
    // pending; the second one ends it.
    if (!active || domain.certStatus != u"issued")
        status.nextCheckAt = nextCheckAt;
    status.certArmEnabled = true;
    status.createdAt = createdAt;
    return status;
}

VornDomainStatus MemoryDomainStore::verify(const QString &id)
{
    VornDomain &domain = row(id);
    // Stamped before the outcome is known, so an attempt that does not verify counts as checked
    // too.
    seed().domainChecked[domain.domainName] = verifiedAt;
    const QStringList labels = labelsOf(domain.domainName);
    // "pending-shop.example.com" stops here: an empty sighting is recorded and the row keeps its
    // status and certificate.
    if (!labels.isEmpty() && labels.first().startsWith(u"pending-")) {
        seed().domainObserved[domain.domainName] = {};
    } else {
        // Reads the status before the next line overwrites it. From pending the certificate
        // becomes "pending"; on a later call the status is already active and it becomes "issued".
        // Swapping the two lines would issue it on the first call.
        domain.certStatus = domain.status == u"active" ? QStringLiteral("issued") : QStringLiteral("pending");
        domain.status = QStringLiteral("active");
        domain.dnsVerified = true;
    }
    return status(id);
}

void MemoryDomainStore::remove(const QString &id)
{
    seed().domains.removeAt(indexOf(id));
}

VornDomainDetail MemoryDomainStore::detail(const QString &id, std::optional<VornDomainCheck> check) const
{
    VornDomainStatus status = this->status(id);
    const VornDomain &domain = status.domain;
    std::optional<VornDomainApp> bound;
    if (domain.appId) {
        const QList<VornApp> &apps = seed().apps;
        // Searched here rather than through app(), which throws: a bound id with no matching app
        // just leaves the app out of the detail.
        const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == *domain.appId; });
        if (found != apps.end())
            bound = VornDomainApp{found->id, found->name, found->title()};
    }
    const VornDomainCert cert{domain.certStatus, 0, std::nullopt, std::nullopt, status.certArmEnabled, maxCertAttempts};
    const std::optional<QString> dnsAt = domain.dnsVerified ? std::optional(verifiedAt) : std::nullopt;
    // `domain` refers into `status`, so what is needed from it is copied out before `status` is
    // moved below.
    const Permissions permissions = domain.permissions;
    return VornDomainDetail::make(std::move(status), std::nullopt, std::move(bound), dnsAt, cert, seed().profile.userId,
                                  std::move(check), permissions);
}

VornDomainDetail MemoryDomainStore::check(const QString &id, const QDateTime &now)
{
    // Called only for its refusal: an unknown id must throw before a run is recorded for it.
    row(id);
    auto &runs = seed().domainCheckRuns;
    // With a last run at 12:00:00, a call at 12:00:59 is 59000 ms later and is turned away with
    // 12:01:00 as the next time; at 12:01:00 it runs. Only a check that runs moves the stamp, so
    // repeated early calls do not lengthen the wait.
    if (const auto last = runs.find(id); last != runs.end() && last->second.msecsTo(now) < checkSpacing * 1000)
        return detail(id, VornDomainCheck{false, MemoryState::isoSeconds(last->second.addSecs(checkSpacing))});
    runs[id] = now;
    verify(id);
    return detail(id, VornDomainCheck{true, MemoryState::isoSeconds(now.addSecs(checkSpacing))});
}

VornDomainDetail MemoryDomainStore::retryCert(const QString &id)
{
    VornDomain &domain = row(id);
    if (domain.status != u"active")
        throw domainRefusal(409, "dns_not_verified");
    if (domain.certStatus == u"issued")
        throw domainRefusal(409, "cert_issued");
    // Nothing is issued here; the domain is active, so its next verify sets "issued".
    domain.certStatus = QStringLiteral("pending");
    return detail(id, std::nullopt);
}

VornDomainDetail MemoryDomainStore::bind(const QString &id, const std::optional<QString> &appId)
{
    VornDomain &domain = row(id);
    // Resolved before the row is touched, so an unknown app keeps the old binding. Without an app
    // id both app fields are cleared.
    const std::optional<QString> appName = appId ? std::optional(app(*appId).title()) : std::nullopt;
    domain.appId = appId;
    domain.appName = appName;
    domain.siteId.reset();
    domain.siteName.reset();
    return detail(id, std::nullopt);
}

} // namespace VornAPIKit
