// An app site's end user over HTTP against the scripted loopback server, and the cookies that
// carry the sign-in: kept for the one origin that set them.
#include "CapturedMessages.h"
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/SessionCookieJar.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAppDataService.h"
#include "VornAPIKit/Live/LiveAppSiteSession.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>

#include <cmath>
#include <functional>
#include <limits>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The transport is a member of its own so that a test can build further sessions on the same
// cookie store. It must be declared before site, whose initialiser takes it.
class LiveAppSiteTest : public ScriptedServerTest {
protected:
    std::shared_ptr<URLSessionTransport> transport = URLSessionTransport::siteSessions();
    LiveAppSiteSession site{server->origin(), transport};
};

// One row of the request table for the site's end user: the call, the route and answer to script,
// and the line expected in the server's log. A request without a body still ends in a space.
struct SiteCall {
    std::function<QCoro::Task<>(AppSiteSession &)> run;
    QString route;
    QByteArray answer;
    QString sent; // "METHOD path body"
};

// Wraps a call so that its result is awaited as T and then dropped, which lets calls with
// different results share one function type. The wrapped call takes the AppSiteSession interface,
// not the live class.
template<typename T, typename F>
std::function<QCoro::Task<>(AppSiteSession &)> siteCall(F call)
{
    return [call](AppSiteSession &s) { return awaitedFor<T>(call(s)); };
}

JSONValue siteJSON(const char *text) { return JSONValue::parse(QByteArray(text)); }

// The answer for register, sign-in and verify alike, since all three return an AppUser.
const char *signedInUser = R"({"user": {"id": "au-1", "app_id": "a-3", "email": "surfer@example.org", "verified": false,
                        "created_at": "2026-10-01T08:00:00Z"}})";

// The app-wide proxy for one test, put back when it ends.
struct ApplicationProxy {
    explicit ApplicationProxy(const QUrl &proxy)
    {
        // Only the host and port of the URL are used; the proxy type is fixed to HTTP.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), quint16(proxy.port())));
    }
    // Being a destructor, this also runs when an ASSERT leaves the test early, so later tests do
    // not go through the proxy.
    ~ApplicationProxy() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
};

// Lists the Cookie header of each logged request for one host, in the order they arrived. A
// request without the header gives "-", so a missing cookie still takes a place in the list and
// the number of requests is checked too.
QStringList cookiesSentTo(ScriptedServer &server, const QString &host)
{
    QStringList cookies;
    // The port is cut off the Host header before comparing: "a.sites.test:80" counts as
    // a.sites.test.
    for (const JSONValue &request : server.requests())
        if (loggedHeader(request, "Host").value_or(QString()).section(u':', 0, 0) == host)
            cookies << loggedHeader(request, "Cookie").value_or(QStringLiteral("-"));
    return cookies;
}

} // namespace

TEST_F(LiveAppSiteTest, EveryOperationSendsItsRequest)
{
    // Has to exist before the first call, so that it catches what the calls log; the messages are
    // searched for secrets at the end.
    CapturedMessages messages;
    // Registering trims and lowercases the address, and verify trims the code. Sign-in applies no
    // account rules: "anything" is no address, yet it is sent as given and the server decides.
    const SiteCall calls[] = {
        {siteCall<AppUser>([](AppSiteSession &s) { return s.registerUser(" Surfer@Example.org ", "longboard", QString("sh-1")); }),
         "/_api/_auth/register", signedInUser,
         R"(POST /_api/_auth/register {"email":"surfer@example.org","password":"longboard","share":"sh-1"})"},
        {siteCall<AppUser>([](AppSiteSession &s) { return s.signIn("anything", "x"); }), "/_api/_auth/login", signedInUser,
         R"(POST /_api/_auth/login {"email":"anything","password":"x"})"},
        {siteCall<AppUser>([](AppSiteSession &s) { return s.verify(" 580274 "); }), "/_api/_auth/verify", signedInUser,
         R"(POST /_api/_auth/verify {"code":"580274"})"},
        {siteCall<bool>([](AppSiteSession &s) { return s.resendCode(); }), "/_api/_auth/verify", R"({"sent": true})",
         R"(POST /_api/_auth/verify {"resend":true})"},
        {siteCall<AppAuthMe>([](AppSiteSession &s) { return s.me(); }), "/_api/_auth/me", R"({"member": false})",
         "GET /_api/_auth/me "},
        {siteCall<void>([](AppSiteSession &s) { return s.signOut(); }), "/_api/_auth/logout", "", "POST /_api/_auth/logout "},
        {siteCall<AppDataPage>([](AppSiteSession &s) {
             // The = in the filter becomes %3D, the sort loses its outer blanks, and the space in
             // the cursor becomes %20.
             return s.query("Report", AppDataQuery{QString("spot=Blacks"), QString(" -date "), 20, QString("c 1")});
         }),
         "/_api/Report", R"({"rows": []})", "GET /_api/Report?filter=spot%3DBlacks&sort=-date&limit=20&cursor=c%201 "},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.get("Report", "r/1"); }), "/_api/Report/r%2F1", "{}",
         "GET /_api/Report/r%2F1 "},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.get(QString::fromUtf16(u"Caf\u00e9 1"), "r-1"); }),
         "/_api/Caf%C3%A9%201/r-1", "{}", "GET /_api/Caf%C3%A9%201/r-1 "},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.create("Report", siteJSON(R"({"spot": "Blacks"})")); }),
         "/_api/Report", R"({"id": "report-101"})", R"(POST /_api/Report {"spot":"Blacks"})"},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.update("Report", "r-1", siteJSON(R"({"notes": "Flat."})")); }),
         "/_api/Report/r-1", "{}", R"(PATCH /_api/Report/r-1 {"notes":"Flat."})"},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.upsert("Report", siteJSON(R"({"notes": "Mine."})")); }),
         "/_api/Report", "{}", R"(PATCH /_api/Report {"notes":"Mine."})"},
        {siteCall<void>([](AppSiteSession &s) { return s.delete_("Report", "r-1"); }), "/_api/Report/r-1", "",
         "DELETE /_api/Report/r-1 "},
        {siteCall<int64_t>([](AppSiteSession &s) { return s.deleteAll("Report"); }), "/_api/Report", R"({"deleted": 3})",
         "DELETE /_api/Report "},
        {siteCall<AppAggregateRows>([](AppSiteSession &s) { return s.aggregate("Report", "by spot", AppDataQuery{}); }),
         "/_api/Report/by%20spot", R"({"rows": []})", "GET /_api/Report/by%20spot "},
        {siteCall<JSONValue>([](AppSiteSession &s) { return s.compute("big + e", siteJSON(R"([1, "two"])")); }),
         "/_api/_compute", R"({"value": 3})", R"(POST /_api/_compute {"expr":"big + e","fields":[1,"two"]})"},
    };
    for (const SiteCall &call : calls) {
        SCOPED_TRACE(call.sent.toStdString());
        // Each call gets a single route and a new log, so a request to another path or a second
        // request would fail the comparison below.
        scriptRoutes(*server, {{call.route, {200, call.answer}}});
        run(call.run(site));
        EXPECT_EQ(sentLines(*server), QStringList{call.sent});
        for (const JSONValue &request : server->requests()) {
            // An end user's calls carry neither a bearer token nor the channel header; the sign-in
            // travels in cookies.
            EXPECT_FALSE(loggedHeader(request, "Authorization"));
            EXPECT_FALSE(loggedHeader(request, VornHTTPClient::channelHeader));
        }
    }
    // The password and the code were sent in the calls above, so this shows that neither reached
    // the log messages.
    for (const QString &line : messages.take())
        for (const char *secret : {"longboard", "580274"})
            EXPECT_FALSE(line.contains(QString::fromLatin1(secret))) << line.toStdString();
}

TEST_F(LiveAppSiteTest, AnswersStatusesAndLocalRefusals)
{
    // An origin written with a trailing slash still gives one slash before the path.
    LiveAppSiteSession slashed(QUrl(server->origin().toString() + u'/'), transport);
    scriptRoutes(*server, {{"/_api/_auth/me", {200, R"({"member": true, "user_id": "au-1"})"}}});
    EXPECT_EQ(run(slashed.me()).userId, "au-1");
    EXPECT_EQ(sentLines(*server), QStringList{"GET /_api/_auth/me "});

    // An answer without "sent" reads as false, not as a decoding error.
    const std::pair<const char *, bool> resends[] = {{R"({"sent": true})", true}, {R"({"sent": false})", false}, {"{}", false}};
    for (const auto &[answer, sent] : resends) {
        scriptRoutes(*server, {{"/_api/_auth/verify", {200, answer}}});
        EXPECT_EQ(run(site.resendCode()), sent) << answer;
    }
    // Reads the count as leniently as the owner's service does: false gives 0 and 2.7 is cut to 2.
    const std::pair<const char *, int64_t> counts[] = {{R"({"deleted": 3})", 3}, {R"({"deleted": false})", 0}, {R"({"deleted": 2.7})", 2}};
    for (const auto &[answer, count] : counts) {
        scriptRoutes(*server, {{"/_api/Report", {200, answer}}});
        EXPECT_EQ(run(site.deleteAll("Report")), count) << answer;
    }
    // Signing out ignores the body, so an empty 204 and a 200 with unrelated JSON both succeed.
    for (const ScriptedAnswer &answer : {ScriptedAnswer{204, ""}, ScriptedAnswer{200, R"({"ok": 1})"}}) {
        scriptRoutes(*server, {{"/_api/_auth/logout", answer}});
        run(site.signOut());
    }

    // Pairs a scripted answer with the call that meets it and the exact error that must come out.
    struct Failure {
        const char *route;
        ScriptedAnswer answer;
        std::function<QCoro::Task<>(AppSiteSession &)> run;
        VornError error;
    };
    // Kept in variables because several rows of the table make the same call.
    const auto me = siteCall<AppAuthMe>([](AppSiteSession &s) { return s.me(); });
    const auto signIn = siteCall<AppUser>([](AppSiteSession &s) { return s.signIn("a@b.co", "wrong"); });
    // A 401 is read by its code: with no body or with token_expired it means unauthorized, while
    // another code, such as invalid_credentials or not_a_member, is a rejection that keeps the
    // code. A 402 keeps the body's text, and a 500 with HTML keeps just its status.
    const Failure failures[] = {
        {"/_api/_auth/me", {401, ""}, me, VornError::unauthorized()},
        {"/_api/_auth/me", {401, R"({"error": "token_expired"})"}, me, VornError::unauthorized()},
        {"/_api/_auth/login", {401, R"({"error": "invalid_credentials"})"}, signIn, VornError::rejected(401, "invalid_credentials")},
        {"/_api/_auth/me", {401, R"({"error": "not_a_member"})"}, me, VornError::rejected(401, "not_a_member")},
        {"/_api/_auth/me", {402, "pay"}, me, VornError::paymentRequired("pay")},
        {"/_api/_auth/me", {409, R"({"error": "email_taken"})"}, me, VornError::rejected(409, "email_taken")},
        {"/_api/_auth/me", {500, "<html>"}, me, VornError::http(500)},
    };
    for (const Failure &failure : failures) {
        scriptRoutes(*server, {{failure.route, failure.answer}});
        const VornError error = errorOf(failure.run(site));
        EXPECT_EQ(error, failure.error) << failure.answer.body.toStdString();
        // A 401 in particular must not set off a second attempt.
        EXPECT_EQ(server->requests().size(), 1) << "no call is repeated";
    }
    // A 200 with an empty body has no count to read, so it fails in decoding although the status
    // is a success.
    scriptRoutes(*server, {{"/_api/Report", {200, ""}}});
    EXPECT_EQ(errorOf(site.deleteAll("Report")).kind(), VornError::Kind::decoding);

    // Refused before anything is sent: the account rules, the query check, a body JSON cannot hold.
    scriptRoutes(*server, {});
    EXPECT_EQ(errorOf(site.registerUser("not an address", "longboard")).kind(), VornError::Kind::rejected);
    EXPECT_EQ(errorOf(site.verify("12")).kind(), VornError::Kind::rejected);
    EXPECT_EQ(errorOf(site.query("Report", AppDataQuery{{}, QString("a b"), {}, {}})), VornError::rejected(400, "invalid_sort"));
    EXPECT_EQ(errorOf(site.aggregate("Report", "summary", AppDataQuery{{}, {}, 0, {}})), VornError::rejected(400, "invalid_limit"));
    // Infinity has no JSON form, so the body cannot be written. The check accepts an exception of
    // whatever type, as this is not one of the service's own refusals.
    EXPECT_ANY_THROW(run(site.create("Report", JSONValue::object({{"height", std::numeric_limits<double>::infinity()}}))));
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(LiveAppSiteTest, PasswordsAndCodesGoToHttpsOrLoopbackOnly)
{
    scriptRoutes(*server, {});
    // Both origins are plain http and not loopback, one a numeric address and one a name with a
    // port, so neither form may slip past the check.
    for (const char *origin : {"http://192.0.2.1", "http://beach.sites.test:8080"}) {
        LiveAppSiteSession plain{QUrl(origin), transport};
        // These are the three calls that carry a password or a code. Each must end in a transport
        // error, not in the rejection that the account rules give.
        for (const VornError &error : {errorOf(plain.registerUser("surfer@example.org", "longboard")),
                                       errorOf(plain.signIn("surfer@example.org", "longboard")), errorOf(plain.verify("580274"))})
            EXPECT_EQ(error.kind(), VornError::Kind::transport) << origin;
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(LiveAppSiteTest, CookiesStayWithTheOriginThatSetThem)
{
    // Two sites on one host, two ports, one shared transport: each keeps its own sign-in.
    LiveAppSiteSession other{server->otherOrigin(), transport};
    // Copied before the sign-in, so it can see the cookie later only if copies share one store
    // instead of each holding its own.
    const LiveAppSiteSession copy = site;
    scriptRoutes(*server, {{"/_api/_auth/login", {200, signedInUser, {{"Set-Cookie", "sid=first; Path=/; HttpOnly"}}}},
                           {"/_api/_auth/me", {200, R"({"member": false})"}}});
    run(site.signIn("surfer@example.org", "longboard"));
    run(other.me());
    // A copy of the copy makes the call, which must still send the cookie that the original
    // session received.
    run(LiveAppSiteSession(copy).me());
    QStringList cookies;
    // The logged port tells the two sites apart, since their host is the same.
    for (const JSONValue &request : server->requests())
        cookies << QStringLiteral("%1 %2").arg(request["port"]->intValue().value_or(0) == server->origin().port() ? "first" : "other",
                                               loggedHeader(request, "Cookie").value_or(QStringLiteral("-")));
    // The sign-in itself goes out without a cookie, the other port gets none, and the copy sends
    // the one just set.
    EXPECT_EQ(cookies, QStringList({"first -", "other -", "first sid=first"}));

    // The backend's own sessions: without a site transport each has its own store.
    const auto backend = liveBackend();
    // It asks the same origin that the signed-in session used, so the missing cookie below can
    // only mean a separate store.
    const std::shared_ptr<AppSiteSession> fresh = backend->appData()->site(server->origin());
    scriptRoutes(*server, {{"/_api/_auth/me", {200, R"({"member": false})"}}});
    run(fresh->me());
    EXPECT_EQ(loggedHeader(server->requests().at(0), "Cookie"), std::nullopt);
    EXPECT_EQ(loggedHeader(server->requests().at(0), "Authorization"), std::nullopt); // the owner's bearer stays home
}

TEST_F(LiveAppSiteTest, AParentDomainCookieReachesNoOtherSite)
{
    // The scripted server answers proxy requests for any host: the sites a.sites.test and
    // b.sites.test are its own, reached through it as the application's proxy.
    ApplicationProxy proxy(server->origin());
    // A transport of the test's own, so its jar holds only what is put there below.
    auto shared = URLSessionTransport::siteSessions();
    // A platform cookie in the same store, as if the platform had set one for the parent domain.
    QNetworkCookie platform("vorn_session", "platform-secret");
    // By the usual cookie rules this domain would cover each host under sites.test, which is the
    // sharing the jar has to prevent.
    platform.setDomain(".sites.test");
    shared->cookieJar()->setCookiesFromUrl({platform}, QUrl("https://api.sites.test/api/auth/me"));
    // The owner is signed in to the platform; the sites get none of it.
    const auto backend = liveBackend();
    // Joins the owner's signed-in client with the shared site transport, so both sites below work
    // on one cookie store next to the owner's bearer token.
    LiveAppDataService owner(backend->client(), shared);
    const std::shared_ptr<AppSiteSession> a = owner.site(QUrl("http://a.sites.test"));
    const std::shared_ptr<AppSiteSession> b = owner.site(QUrl("http://b.sites.test"));

    // The cookie is set by a.sites.test but claims the whole parent domain.
    scriptRoutes(*server, {{"/_api/_auth/me", {200, R"({"member": false})", {{"Set-Cookie", "sid=a-only; Domain=sites.test; Path=/"}}}},
                           {"/_api/Spot", {200, R"({"rows": []})"}}});
    // The order matters: the first call stores the cookie, the second shows that the sibling site
    // does not get it, and the third that its own site does.
    run(a->me());
    run(b->query("Spot"));
    run(a->query("Spot"));
    // The first call went out with no cookie, so the platform's cookie did not reach this site
    // either; the second carries just the site's own.
    EXPECT_EQ(cookiesSentTo(*server, "a.sites.test"), QStringList({"-", "sid=a-only"}));
    EXPECT_EQ(cookiesSentTo(*server, "b.sites.test"), QStringList({"-"}));
    for (const JSONValue &request : server->requests())
        EXPECT_FALSE(loggedHeader(request, "Authorization"));

    // A password never leaves for a plain-http site that is not loopback: the proxy sees nothing.
    scriptRoutes(*server, {});
    // With the proxy in place a request to this host would land in the scripted server's log, so
    // the empty log does show that none was sent.
    LiveAppSiteSession far{QUrl("http://192.0.2.1"), shared};
    EXPECT_EQ(errorOf(far.registerUser("surfer@example.org", "longboard")).kind(), VornError::Kind::transport);
    EXPECT_TRUE(server->requests().empty());
}

TEST(OriginCookieJar, KeepsEachCookieForItsOrigin)
{
    // An origin is scheme, host and port: the host ignores case and :443 equals no port for https,
    // but a Domain attribute does not widen it. A path matches whole segments, so /_api covers
    // /_api/Report and not /_apix. Without a Path the folder of the setting URL counts: a login
    // under /_api/_auth/ reaches /_api/_auth/me but not /other.
    const struct {
        const char *set;
        const char *cookie;
        const char *asked;
        bool sent;
    } cases[] = {
        {"https://a.sites.test/", "sid=1; Path=/", "https://a.sites.test/_api/x", true},
        {"https://a.sites.test/", "sid=1; Domain=sites.test; Path=/", "https://b.sites.test/", false},
        {"https://a.sites.test/", "sid=1; Domain=sites.test; Path=/", "https://sites.test/", false},
        {"http://127.0.0.1:4000/", "sid=1; Path=/", "http://127.0.0.1:4001/", false},
        {"https://a.sites.test/", "sid=1; Path=/", "http://a.sites.test/", false},
        {"https://a.sites.test:443/", "sid=1; Path=/", "https://A.Sites.Test/", true},
        {"http://a.sites.test/", "sid=1; Secure; Path=/", "http://a.sites.test/", false},
        {"https://a.sites.test/", "sid=1; Path=/_api", "https://a.sites.test/_api/Report", true},
        {"https://a.sites.test/", "sid=1; Path=/_api", "https://a.sites.test/_apix", false},
        {"https://a.sites.test/_api/_auth/login", "sid=1", "https://a.sites.test/_api/_auth/me", true},
        {"https://a.sites.test/_api/_auth/login", "sid=1", "https://a.sites.test/other", false},
        {"https://a.sites.test/", "sid=1; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT", "https://a.sites.test/", false},
    };
    for (const auto &c : cases) {
        // A new jar for each case, so that a cookie kept by one row cannot satisfy the next.
        OriginCookieJar jar;
        jar.setCookiesFromUrl(QNetworkCookie::parseCookies(c.cookie), QUrl(c.set));
        EXPECT_EQ(jar.cookiesForUrl(QUrl(c.asked)).size(), c.sent ? 1 : 0) << c.set << " " << c.cookie << " -> " << c.asked;
    }

    // A later cookie of the same name and path replaces the first; a past expiry deletes it.
    OriginCookieJar jar;
    const QUrl site("https://a.sites.test/");
    jar.setCookiesFromUrl(QNetworkCookie::parseCookies("sid=1; Path=/"), site);
    jar.setCookiesFromUrl(QNetworkCookie::parseCookies("sid=2; Path=/"), site);
    // An ASSERT, because front() below must not be called on an empty list.
    ASSERT_EQ(jar.cookiesForUrl(site).size(), 1);
    EXPECT_EQ(jar.cookiesForUrl(site).front().value(), "2");
    // The value differs from the stored one on purpose: the cookie to delete is found by name and
    // path, not by value.
    jar.setCookiesFromUrl(QNetworkCookie::parseCookies("sid=x; Path=/; Max-Age=0"), site);
    EXPECT_TRUE(jar.cookiesForUrl(site).isEmpty());
}
