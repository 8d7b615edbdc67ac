// What the in-memory platform answers, written as the platform writes it and read back over HTTP,
// is what the in-memory services answered.
#include "LiveTestSupport.h"

#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryDomainsService.h"
#include "VornAPIKit/Memory/MemorySitesService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Test fixture that puts two backends side by side. The in-memory service computes an answer, that
// answer is turned into platform JSON and scripted as the body of one route, and the live service
// then decodes it. Members are initialised in declaration order, so the store and state must stay
// above the service built from them, and the backend above the live service taken from it.
class AppsParityTest : public ScriptedServerTest {
protected:
    // Serves `answer` at `route`, then reads it back through the live call.
    template<typename T, typename Call>
    T overHttp(const QString &route, const QByteArray &answer, Call call)
    {
        // Covers the common case of the apps service. Other services go through overHttpOn
        // directly, because only the apps one is a fixture member.
        return overHttpOn<T>(*live, route, answer, call);
    }
    template<typename T, typename Service, typename Call>
    T overHttpOn(Service &service, const QString &route, const QByteArray &answer, Call call)
    {
        // The route has to be scripted before the call starts, since the live request is answered
        // from whatever the server holds at that moment. Each use scripts its own answer, so one
        // path can serve a single record first and a list later.
        scriptRoutes(*server, {{route, {200, answer}}});
        return run(call(service));
    }
    template<typename T>
    static QByteArray wire(const T &record)
    {
        return QByteArray::fromStdString(record.toWire().dump());
    }
    template<typename T>
    static QByteArray wireList(const char *key, const QList<T> &records)
    {
        // Starting from an explicit array matters for empty input: no records must give [],
        // whereas a default-made JSON value would be written as null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const T &record : records)
            list.push_back(record.toWire());
        // The inner pair begins with a string, so the library builds an object from it. The key
        // "apps" with two records gives {"apps":[…,…]}.
        return QByteArray::fromStdString(nlohmann::ordered_json{{key, list}}.dump());
    }

    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    // Built on the fixture's state and store, so an edit made through this service can be seen by
    // other in-memory services created from the same two within a test.
    MemoryAppsService memory{state, store};
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<AppsService> live = backend->apps();
};

} // namespace

TEST_F(AppsParityTest, MemoryAnswersSurviveTheWire)
{
    // The in-memory answer is computed first and used twice, as the scripted body and as the
    // expected value. Whatever toWire drops or the live decoder misreads shows up as an
    // inequality.
    const QList<VornApp> apps = run(memory.list());
    EXPECT_EQ(overHttp<QList<VornApp>>("/api/apps", wireList("apps", apps), [](AppsService &s) { return s.list(); }), apps);
    const VornApp beach = run(memory.get("a-3"));
    EXPECT_EQ(overHttp<VornApp>("/api/apps/a-3", wire(beach), [](AppsService &s) { return s.get("a-3"); }), beach);

    const AppSiteDoc site = run(memory.site("a-3"));
    EXPECT_EQ(overHttp<AppSiteDoc>("/api/apps/a-3/site", wire(site), [](AppsService &s) { return s.site("a-3"); }), site);
    const AppFindText found = run(memory.findText("a-3", "Beach"));
    EXPECT_EQ(overHttp<AppFindText>("/api/apps/a-3/site/find-text", wire(found),
                                    [](AppsService &s) { return s.findText("a-3", "Beach"); }),
              found);
    // The edit really runs against the in-memory state. The live call below passes a different
    // edit, which does not matter because the reply is scripted: these checks cover decoding of
    // the answer, not the request that was sent.
    const AppSiteBlockEdited edited =
        run(memory.editBlock("a-3", QString("hero"), DocBlockEdit::replaceText("dawn", "dusk", QString("/"))));
    EXPECT_EQ(overHttp<AppSiteBlockEdited>("/api/apps/a-3/site/blocks/edit", wire(edited),
                                           [](AppsService &s) { return s.editBlock("a-3", QString("hero"), DocBlockEdit::remove(std::nullopt)); }),
              edited);
    // The in-memory service gets a whole document to work on, while the live call can send "x", as
    // its text has no influence on the scripted reply.
    const AppSiteSaved saved = run(memory.saveSite("a-4", "::site\nname: Z\n::\n::page[route=\"/\"]\n::"));
    EXPECT_EQ(overHttp<AppSiteSaved>("/api/apps/a-4/site", wire(saved), [](AppsService &s) { return s.saveSite("a-4", "x"); }), saved);

    const AppShare made = run(memory.createShare("a-3", AppShareRole::tester, 7));
    EXPECT_EQ(overHttp<AppShare>("/api/apps/a-3/shares", wire(made),
                                 [](AppsService &s) { return s.createShare("a-3", AppShareRole::tester, 7); }),
              made);
    // Read after createShare so that both calls work on the same state. The path is the one that
    // just served a single share, now scripted with a list under "shares".
    const QList<AppShare> shares = run(memory.shares("a-3"));
    EXPECT_EQ(overHttp<QList<AppShare>>("/api/apps/a-3/shares", wireList("shares", shares), [](AppsService &s) { return s.shares("a-3"); }),
              shares);

    // Real values are set in memory so the result has content to compare; the live call leaves its
    // three arguments empty and still has to decode the same record.
    const AppIdentityResult identity = run(memory.setIdentity("a-3", QString("waves"), QString("teal-green"), QString("Beach")));
    EXPECT_EQ(overHttp<AppIdentityResult>("/api/apps/a-3/identity", wire(identity),
                                          [](AppsService &s) { return s.setIdentity("a-3", {}, {}, {}); }),
              identity);
    const AppStyle style = run(memory.style("a-3"));
    EXPECT_EQ(overHttp<AppStyle>("/api/apps/a-3/style", wire(style), [](AppsService &s) { return s.style("a-3"); }), style);
    // Reading and changing the style use one path but answer with different record types, so the
    // body is scripted anew between the two calls.
    const AppStyleResult restyled = run(memory.setStyle("a-3", QString("comic"), QString("ocean")));
    EXPECT_EQ(overHttp<AppStyleResult>("/api/apps/a-3/style", wire(restyled), [](AppsService &s) { return s.setStyle("a-3", "comic"); }),
              restyled);
    const AppRepoCreated repo = run(memory.createRepo("a-4"));
    EXPECT_EQ(overHttp<AppRepoCreated>("/api/apps/a-4/repo", wire(repo), [](AppsService &s) { return s.createRepo("a-4"); }), repo);

    const AppBackend descriptor = run(memory.backend("a-3"));
    EXPECT_EQ(overHttp<AppBackend>("/api/apps/a-3/backend", wire(descriptor), [](AppsService &s) { return s.backend("a-3"); }), descriptor);
    // The in-memory query names a sort and further arguments while the live one relies on
    // defaults. The page compared is the scripted one, so the arguments need not match.
    const AppModelPage page = run(memory.queryModel("a-3", "Report", {}, QString("-date"), 1, {}));
    EXPECT_EQ(overHttp<AppModelPage>("/api/apps/a-3/data/Report", wire(page), [](AppsService &s) { return s.queryModel("a-3", "Report"); }),
              page);
}

TEST_F(AppsParityTest, AnAppMadeFromASentenceSurvivesTheWire)
{
    const AppIntake intake = run(memory.intake("a booking page called Tide Times, in teal"));
    EXPECT_EQ(overHttp<AppIntake>("/api/apps/intake", wire(intake), [](AppsService &s) { return s.intake("x"); }), intake);
    // The intake answer feeds site creation. Creating from it twice, first with "blog" and then
    // without a second argument, puts two separate results through the decoder.
    const AppSiteCreated made = run(memory.createSite(intake, QString("blog")));
    EXPECT_EQ(overHttp<AppSiteCreated>("/api/apps/create-site", wire(made), [&](AppsService &s) { return s.createSite(intake); }),
              made);
    const AppSiteCreated again = run(memory.createSite(intake));
    EXPECT_EQ(overHttp<AppSiteCreated>("/api/apps/create-site", wire(again), [&](AppsService &s) { return s.createSite(intake); }),
              again);
}

TEST_F(AppsParityTest, DomainAndSiteAnswersSurviveTheWire)
{
    MemoryDomainsService domains{state, store};
    // The named pointer keeps the service alive for the reference taken on the next line; binding
    // the reference to a temporary pointer's target could leave it dangling.
    const std::shared_ptr<DomainsService> liveService = backend->domains();
    DomainsService &liveDomains = *liveService;

    // Connecting answers with a list of domains, so its result can stand in as the body that the
    // live list call reads.
    const QList<VornDomain> connected = run(domains.connect("blog.surf.example", QString("a-3")));
    EXPECT_EQ(overHttpOn<QList<VornDomain>>(liveDomains, "/api/domains", wireList("domains", connected),
                                                           [](DomainsService &s) { return s.list(); }),
              connected);
    // Takes the id of the last entry for the calls below. This needs a non-empty list, which the
    // connect just made is expected to give.
    const QString id = connected.last().id;
    const VornDomainStatus pending = run(domains.get(id));
    EXPECT_EQ(overHttpOn<VornDomainStatus>(liveDomains, "/api/domains/" + id, wire(pending),
                                                          [&](DomainsService &s) { return s.get(id); }),
              pending);
    const VornDomainStatus verified = run(domains.verify("dom-1"));
    EXPECT_EQ(overHttpOn<VornDomainStatus>(liveDomains, "/api/domains/dom-1/verify", wire(verified),
                                                          [](DomainsService &s) { return s.verify("dom-1"); }),
              verified);
    // A detail with an app and a check result, one with a verified time and a site, one with neither.
    for (const VornDomainDetail &detail : {run(domains.check(id)), run(domains.detail("dom-1")), run(domains.detail("dom-2"))}) {
        // All three details are computed before the first pass through the loop. The trace adds
        // the domain id to a failure, which would otherwise not tell which of them differed.
        SCOPED_TRACE(detail.id().toStdString());
        // This is the same path that served a status record above. Here it carries the detail
        // record, so the two decoders are checked against their own shapes.
        EXPECT_EQ(overHttpOn<VornDomainDetail>(liveDomains, "/api/domains/" + detail.id(), wire(detail),
                                                              [&](DomainsService &s) { return s.detail(detail.id()); }),
                  detail);
    }

    MemorySitesService sites{state, store};
    const std::shared_ptr<SitesService> liveSites = backend->sites();
    const SiteUrls published = run(sites.publish("site-2"));
    EXPECT_EQ(overHttpOn<SiteUrls>(*liveSites, "/api/sites/site-2/publish", wire(published),
                                   [](SitesService &s) { return s.publish("site-2"); }),
              published);
    const SitePublishState off = run(sites.unpublish("site-1"));
    EXPECT_EQ(overHttpOn<SitePublishState>(*liveSites, "/api/sites/site-1/unpublish", wire(off),
                                           [](SitesService &s) { return s.unpublish("site-1"); }),
              off);
    // Listed after the publish and unpublish above, so the sites compared here come from the state
    // those two calls left behind.
    const QList<VornSite> listed = run(sites.list());
    EXPECT_EQ(overHttpOn<QList<VornSite>>(*liveSites, "/api/sites", wireList("sites", listed), [](SitesService &s) { return s.list(); }),
              listed);
}
