// Custom domains in the in-memory platform: connecting, the records an owner is told to set,
// verification and certificates by the simulation's rules, the manual check's limit, binding.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryDomainsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// These values are handed to the service directly, so the records the tests expect do not depend
// on any settings on the machine.
const MemoryDnsTargets edgeTargets{"192.0.2.7", "2001:db8::7", "edge.test"};

// Member order matters here: domains is built from store and state, so both have to be declared
// before it. The clock lambda holds this, so a world has to stay at the address where it was
// built.
struct DomainsWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryDomainsService domains{state, store, edgeTargets};
    QDateTime now = QDateTime(QDate(2026, 9, 27), QTime(9, 20, 0), Qt::UTC);

    DomainsWorld()
    {
        // The lambda reads now at the moment of each call, so a test moves the service's time by
        // assigning to now.
        domains.clock = [this] { return now; };
    }
    MemorySeed seed()
    {
        // The whole seed comes back by value. Changing the result leaves the platform as it was; a
        // test that wants to change stored data goes through transact itself.
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    // What the domain operations may touch: rows, guesses, sightings, checks and the check runs.
    auto domainState()
    {
        // A single copy is taken first, so that all five parts belong to the same moment.
        const MemorySeed s = seed();
        // make_tuple copies the parts, so the result outlives the local seed, and one comparison
        // of two tuples covers rows and bookkeeping together.
        return std::make_tuple(s.domains, s.domainGuess, s.domainObserved, s.domainChecked, s.domainCheckRuns);
    }
    QString connect(const QString &name, std::optional<QString> app = std::nullopt)
    {
        // Connecting answers with the whole list, and the new domain is its last row; the id is
        // taken from there.
        return run(domains.connect(name, std::move(app))).last().id;
    }
};

VornDnsRecord dnsRecord(const char *type, const char *name, const QString &value) { return {type, name, value}; }

} // namespace

TEST(MemoryDomains, ConnectingNormalisesTheNameAndRefusesTakenOnes)
{
    DomainsWorld world;
    const QList<VornDomain> seeded = run(world.domains.list());
    ASSERT_EQ(seeded.size(), 2);

    // The typed text carries outer spaces, a scheme, capitals, a trailing dot and a path. All of
    // it has to go, which leaves shop.example.org.
    const QList<VornDomain> after = run(world.domains.connect("  HTTPS://Shop.Example.ORG./menu", QString("a-3")));
    ASSERT_EQ(after.size(), 3);
    // The seeded rows keep their place and content, so the new row is appended.
    // DomainsWorld::connect relies on that.
    EXPECT_EQ(after.mid(0, 2), seeded);
    const VornDomain shop = after.last();
    EXPECT_EQ(shop.id, "dom-101");
    EXPECT_EQ(shop.domainName, "shop.example.org");
    EXPECT_EQ(shop.status, "pending");
    EXPECT_EQ(shop.certStatus, "none");
    EXPECT_FALSE(shop.dnsVerified);
    EXPECT_EQ(shop.appId, "a-3");
    // Index 2 is expected to be the app with the id a-3. The row carries that app's title, so the
    // name is looked up from the id and not typed by the caller.
    EXPECT_EQ(shop.appName, world.seed().apps.at(2).title());
    EXPECT_EQ(shop.permissions, Permissions{});

    // The rows also fix the order of the checks. The taken name with an unknown app answers 409,
    // while a free name with the same unknown app gets as far as 404.
    const struct {
        const char *typed;
        std::optional<QString> app;
        VornError error;
    } refusals[] = {
        {"shop.example.org", std::nullopt, VornError::rejected(409, "domain_already_connected")},
        {"www.SHOP.example.org.", std::nullopt, VornError::rejected(409, "domain_already_connected")},
        {"taken.example.com", QString("a-none"), VornError::rejected(409, "domain_already_connected")}, // taken comes first
        {"harbex.io", std::nullopt, VornError::rejected(409, "domain_already_connected")},
        {"fresh.example.org", QString("a-none"), VornError::rejected(404, "app_not_found")},
        {"no dots", std::nullopt, VornError::rejected(400, "invalid_domain")},
        {"-bad.example.org", std::nullopt, VornError::rejected(400, "invalid_domain")},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.typed);
        // The snapshot is taken anew for each row, so a failure points at the very call that
        // changed something.
        const auto before = world.domainState();
        EXPECT_EQ(errorOf(world.domains.connect(c.typed, c.app)), c.error);
        EXPECT_EQ(world.domainState(), before);
    }

    // No refusal took a number of the shared counter; "www." is normalised away before the guess.
    const struct {
        const char *typed;
        const char *id, *name, *guess;
    } connects[] = {
        {"fresh.example.org", "dom-102", "fresh.example.org", "namecheap"},
        {"wwwave.example", "dom-103", "wwwave.example", "cloudflare"},
        {"www.cafe.example", "dom-104", "cafe.example", "namecheap"},
        {"www.www-pets.example", "dom-105", "www-pets.example", "cloudflare"},
    };
    for (const auto &c : connects) {
        SCOPED_TRACE(c.typed);
        const VornDomain made = run(world.domains.connect(c.typed, std::nullopt)).last();
        EXPECT_EQ(made.id, c.id);
        EXPECT_EQ(made.domainName, c.name);
        EXPECT_FALSE(made.appName);
        // The guess is read through get, because the rows that connect returns are not where the
        // test finds it.
        EXPECT_EQ(run(world.domains.get(c.id)).registrarGuess, c.guess);
    }
}

TEST(MemoryDomains, TheOwnerIsToldTheRecordsTheLabelsCallFor)
{
    DomainsWorld world;
    // List comparison is sensitive to order, so the service has to give A, then AAAA, then the www
    // CNAME.
    const QList<VornDnsRecord> apex{dnsRecord("A", "@", "192.0.2.7"), dnsRecord("AAAA", "@", "2001:db8::7"),
                                    dnsRecord("CNAME", "www", "edge.test")};
    // Two labels make an apex with three records. With more labels a single CNAME is asked for,
    // named by what stands before the last two: eu.shop.surf.example gives eu.shop.
    const struct {
        const char *name;
        const char *kind;
        QList<VornDnsRecord> expected;
    } cases[] = {
        {"surf.example", "apex", apex},
        {"blog.surf.example", "subdomain", {dnsRecord("CNAME", "blog", "edge.test")}},
        {"eu.shop.surf.example", "subdomain", {dnsRecord("CNAME", "eu.shop", "edge.test")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VornDomainStatus status = run(world.domains.get(world.connect(c.name)));
        EXPECT_EQ(status.kind, c.kind);
        EXPECT_EQ(status.expected, c.expected);
        // Connecting alone looks at nothing: until a verification there are no observed records
        // and no check time.
        EXPECT_TRUE(status.observed.isEmpty());
        EXPECT_FALSE(status.verified);
        EXPECT_FALSE(status.checkedAt);
        // The world's clock stands at 09:20:00, yet these times lie before it. The stamps of a
        // domain row therefore do not follow domains.clock, and moving now would not move them.
        EXPECT_EQ(status.nextCheckAt, "2026-09-27T09:13:04Z");
        EXPECT_EQ(status.createdAt, "2026-09-27T09:11:58Z");
        EXPECT_TRUE(status.certArmEnabled);
        EXPECT_FALSE(status.paused);
        EXPECT_FALSE(status.lastError);
    }

    // The seeded company domain is fully connected: what it expects is what is seen, no next check.
    const VornDomainStatus company = run(world.domains.get("dom-1"));
    // The seeded domain expects the same edgeTargets records as a new apex, so the expected side
    // is worked out from the service's targets.
    EXPECT_EQ(company.expected, apex);
    EXPECT_EQ(company.observed, apex);
    EXPECT_FALSE(company.nextCheckAt);
    EXPECT_EQ(company.registrarGuess, "cloudflare");

    // The targets are settings.
    QTemporaryDir folder;
    // The settings live in a temporary folder, so the test neither reads nor alters the user's
    // own.
    ASSERT_TRUE(folder.isValid());
    Platform::Settings::SettingsStore settings(folder.filePath("edge.ini"), QSettings::IniFormat);
    // With no key stored, each target falls back to its default.
    EXPECT_EQ(MemoryDnsTargets::fromSettings(&settings), MemoryDnsTargets{});
    settings.setValue(MemoryDnsTargets::ipv4Key, " 198.51.100.4 ");
    settings.setValue(MemoryDnsTargets::hostKey, "edge.example.net");
    // The IPv4 text is trimmed. The IPv6 key was never written, so that target alone keeps its
    // default while the other two change.
    EXPECT_EQ(MemoryDnsTargets::fromSettings(&settings),
              (MemoryDnsTargets{"198.51.100.4", MemoryDnsTargets{}.ipv6, "edge.example.net"}));
}

TEST(MemoryDomains, VerificationMovesADomainThroughItsStates)
{
    DomainsWorld world;
    const QString surf = world.connect("surf.example");
    const QString stuck = world.connect("pending-dns.surf.example");
    // The rows share one world and have to run in this order. For surf.example the first
    // verification gives a pending certificate, the second an issued one, and the third finds
    // nothing left to do.
    const struct {
        const char *label;
        QString id;
        const char *status, *cert;
        bool verified;
        bool nextCheck;
        const char *state;
        bool observedIsExpected;
    } steps[] = {
        {"first verification", surf, "active", "pending", true, true, "connected", true},
        {"second verification issues", surf, "active", "issued", true, false, "connected", true},
        {"third changes nothing", surf, "active", "issued", true, false, "connected", true},
        {"a pending- name never verifies", stuck, "pending", "none", false, true, "unverified", false},
        {"nor the second time", stuck, "pending", "none", false, true, "unverified", false},
        {"the seeded pending subdomain", "dom-2", "active", "pending", true, true, "connected", true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.label);
        const VornDomainStatus status = run(world.domains.verify(s.id));
        EXPECT_EQ(status.domain.status, s.status);
        EXPECT_EQ(status.domain.certStatus, s.cert);
        EXPECT_EQ(status.verified, s.verified);
        EXPECT_EQ(status.checkedAt, "2026-09-27T09:12:04Z");
        // A next check is planned as long as something is open: DNS unverified, or the certificate
        // still pending. It goes away once the certificate is issued.
        EXPECT_EQ(status.nextCheckAt.has_value(), s.nextCheck);
        // When verification fails, the observed list has to be empty, not merely different from
        // the expected one.
        EXPECT_EQ(s.observedIsExpected ? status.expected : QList<VornDnsRecord>{}, status.observed);
        const VornDomainDetail detail = run(world.domains.detail(s.id));
        // Reading the detail has to give the status that verify just returned, so reading does not
        // push the domain a step further.
        EXPECT_EQ(detail.status, status);
        EXPECT_EQ(detail.state, s.state);
        EXPECT_EQ(detail.cert, (VornDomainCert{s.cert, 0, std::nullopt, std::nullopt, true, 8}));
        EXPECT_EQ(detail.dnsVerifiedAt, s.verified ? std::optional<QString>("2026-09-27T09:12:04Z") : std::nullopt);
        EXPECT_EQ(detail.createdBy, world.seed().profile.userId);
        // The check part belongs to the answer of a manual check; a plain detail leaves it empty.
        EXPECT_FALSE(detail.check);
    }
    // An unmet verification still stores an entry, an empty list under the domain's name. The
    // lookup with at needs that entry to exist.
    EXPECT_EQ(world.seed().domainObserved.at("pending-dns.surf.example"), QList<VornDnsRecord>{});
}

TEST(MemoryDomains, AManualCheckRunsAtMostOnceAMinutePerDomain)
{
    DomainsWorld world;
    const QString surf = world.connect("surf.example");
    const QString other = world.connect("other.example");
    const QDateTime start = world.now;
    // Seconds count from start, not from the row before, so the clock steps back from 59 to 30 for
    // the other domain. A refused check does not extend the wait: after the run at 0, the tries at
    // 10 and 59 still name 60, and at exactly 60 the check runs.
    const struct {
        const char *label;
        QString id;
        int atSeconds;
        bool ran;
        int nextAllowedAtSeconds;
        const char *cert;
        int lastRunSeconds;
    } checks[] = {
        {"the first check runs and verifies", surf, 0, true, 60, "pending", 0},
        {"ten seconds later it does not run", surf, 10, false, 60, "pending", 0},
        {"nor a second short of the minute", surf, 59, false, 60, "pending", 0},
        {"another domain has its own limit", other, 30, true, 90, "pending", 30},
        {"a minute on it runs again", surf, 60, true, 120, "issued", 60},
    };
    for (const auto &c : checks) {
        SCOPED_TRACE(c.label);
        world.now = start.addSecs(c.atSeconds);
        const VornDomainDetail detail = run(world.domains.check(c.id));
        // The check part is optional, so its presence has to be settled before the lines below
        // dereference it.
        ASSERT_TRUE(detail.check);
        EXPECT_EQ(detail.check->ran, c.ran);
        EXPECT_EQ(detail.check->nextAllowedAt, MemoryState::isoSeconds(start.addSecs(c.nextAllowedAtSeconds)));
        // The certificate tells whether a verification really happened. Had the refused check at
        // 10 seconds verified, surf.example would already read issued there.
        EXPECT_EQ(detail.status.domain.certStatus, c.cert);
        // Only a check that ran moves the stored time, which is kept by domain id.
        EXPECT_EQ(world.seed().domainCheckRuns.at(c.id), start.addSecs(c.lastRunSeconds));
    }

    // The limit outlives the domain: a check of a deleted id is refused, its last run kept.
    run(world.domains.delete_(other));
    EXPECT_EQ(errorOf(world.domains.check(other)), VornError::rejected(404, "not_found"));
    EXPECT_EQ(world.seed().domainCheckRuns.at(other), start.addSecs(30));
}

TEST(MemoryDomains, CertificateRetriesAndBindingKeepThePermissions)
{
    DomainsWorld world;
    const QString surf = world.connect("surf.example");
    const Permissions shared{PermissionsVisibility::public_, PermissionsAccess::view};
    // This has to come after surf.example is connected, because a newly connected domain starts
    // with default permissions. The shared value differs from the default, so an operation that
    // dropped it would show.
    world.state->transact([&](MemoryState::Turn &turn) {
        for (VornDomain &d : turn.fields.seed.domains)
            d.permissions = shared;
    });

    // A retry is refused at both ends: before DNS is verified, and once the certificate is issued.
    // Only the stretch between them accepts it.
    EXPECT_EQ(errorOf(world.domains.retryCert(surf)), VornError::rejected(409, "dns_not_verified"));
    EXPECT_EQ(errorOf(world.domains.retryCert("dom-1")), VornError::rejected(409, "cert_issued"));
    run(world.domains.verify(surf));
    const VornDomainDetail retried = run(world.domains.retryCert(surf));
    // The retry leaves the certificate pending; unlike a second verify it does not issue it.
    EXPECT_EQ(retried.status.domain.certStatus, "pending");
    EXPECT_EQ(retried.permissions, shared);
    EXPECT_EQ(retried.status.domain.permissions, shared);

    // The seeded site-bound domain moves to an app, then to nothing; statuses stay.
    const VornApp beach = world.seed().apps.at(2);
    ASSERT_TRUE(beach.displayName);
    const VornDomainDetail toApp = run(world.domains.bind("dom-1", beach.id));
    EXPECT_EQ(toApp.status.domain.appId, beach.id);
    EXPECT_EQ(toApp.status.domain.appName, *beach.displayName);
    // A domain is bound to a site or to an app. Binding an app clears both site fields.
    EXPECT_FALSE(toApp.status.domain.siteId);
    EXPECT_FALSE(toApp.status.domain.siteName);
    EXPECT_EQ(toApp.app, (VornDomainApp{beach.id, beach.name, *beach.displayName}));
    EXPECT_EQ(toApp.status.domain.status, "active");
    EXPECT_EQ(toApp.status.domain.certStatus, "issued");
    EXPECT_EQ(toApp.permissions, shared);

    const auto bound = world.domainState();
    // The unknown app is refused before the current binding is touched, so dom-1 stays with its
    // app.
    EXPECT_EQ(errorOf(world.domains.bind("dom-1", QString("a-none"))), VornError::rejected(404, "app_not_found"));
    EXPECT_EQ(world.domainState(), bound);

    const VornDomainDetail loose = run(world.domains.bind("dom-1", std::nullopt));
    EXPECT_FALSE(loose.status.domain.appId);
    EXPECT_FALSE(loose.status.domain.appName);
    EXPECT_FALSE(loose.app);

    // A domain bound to an app the list no longer holds reports no app.
    run(world.domains.bind("dom-2", beach.id));
    // The app is taken straight out of the state, past the domains service, so dom-2 is not
    // unbound first and its detail has to cope with an id that leads nowhere.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.apps.removeAt(2); });
    EXPECT_FALSE(run(world.domains.detail("dom-2")).app);
}

TEST(MemoryDomains, RefusalsChangeNothing)
{
    using Call = std::function<VornError(MemoryDomainsService &)>;
    const VornError missing = VornError::rejected(404, "not_found");
    // Signed-in rows use an id that does not exist. Most signed-out rows use dom-2, which does, so
    // their error can only come from the missing sign-in.
    const struct {
        const char *label;
        bool signedIn;
        Call call;
        VornError error;
    } cases[] = {
        {"get", true, [](auto &s) { return errorOf(s.get("dom-none")); }, missing},
        {"verify", true, [](auto &s) { return errorOf(s.verify("dom-none")); }, missing},
        {"delete", true, [](auto &s) { return errorOf(s.delete_("dom-none")); }, missing},
        {"remove", true, [](auto &s) { return errorOf(s.remove("dom-none")); }, missing},
        {"detail", true, [](auto &s) { return errorOf(s.detail("dom-none")); }, missing},
        {"check", true, [](auto &s) { return errorOf(s.check("dom-none")); }, missing},
        {"retry", true, [](auto &s) { return errorOf(s.retryCert("dom-none")); }, missing},
        {"bind", true, [](auto &s) { return errorOf(s.bind("dom-none", QString("a-3"))); }, missing},
        {"signed out, list", false, [](auto &s) { return errorOf(s.list()); }, VornError::unauthorized()},
        {"signed out, connect", false, [](auto &s) { return errorOf(s.connect("new.example", std::nullopt)); }, VornError::unauthorized()},
        {"signed out, verify", false, [](auto &s) { return errorOf(s.verify("dom-2")); }, VornError::unauthorized()},
        {"signed out, check", false, [](auto &s) { return errorOf(s.check("dom-2")); }, VornError::unauthorized()},
        {"signed out, delete", false, [](auto &s) { return errorOf(s.delete_("dom-2")); }, VornError::unauthorized()},
        {"signed out, bind", false, [](auto &s) { return errorOf(s.bind("dom-2", std::nullopt)); }, VornError::unauthorized()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Each row gets its own world, because signing out or a change that slipped through would
        // carry over to the next row.
        DomainsWorld world;
        if (!c.signedIn)
            world.store->clear();
        const auto before = world.domainState();
        EXPECT_EQ(c.call(world.domains), c.error);
        EXPECT_EQ(world.domainState(), before);
    }

    // A domain goes once; its guess stays behind.
    DomainsWorld world;
    run(world.domains.remove("dom-2"));
    EXPECT_EQ(errorOf(world.domains.delete_("dom-2")), missing);
    // Of the two seeded domains one is left, so the second, refused delete took nothing more.
    // remove and delete_ act on the same rows.
    EXPECT_EQ(run(world.domains.list()).size(), 1);
    EXPECT_TRUE(world.seed().domainGuess.contains("launch.harbex.io"));
}

TEST(MemoryDomains, TheBackendHandsOutTheInMemoryDomains)
{
    auto backend = std::make_shared<MemoryBackend>(MemorySeed::makeDefault(DemoSecrets{}),
                                                   std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1}),
                                                   QUrl("https://harbex.test"));
    // The cast gives null if the backend hands out another implementation, and the assertion stops
    // the test before that pointer is used.
    const auto domains = std::dynamic_pointer_cast<MemoryDomainsService>(backend->domains());
    ASSERT_TRUE(domains);
    EXPECT_EQ(domains->targets, MemoryDnsTargets::fromSettings());
    run(domains->verify("dom-2"));
    EXPECT_EQ(run(backend->domains()->get("dom-2")).domain.status, "active"); // one state behind every service
}
