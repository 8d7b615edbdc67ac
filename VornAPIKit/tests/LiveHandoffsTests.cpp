/*
 * Checks handoff offers, permissions and access requests against the scripted server. Most tests
 * walk a table: they script one route, make one call and compare the single logged line of method,
 * path and body. Other checks cover calls that must be refused before anything is sent, and
 * answers that must or must not decode. The offer link test builds backends of its own to vary the
 * stored credentials, and the envelope test decodes bytes directly without a server.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/AccessAsk.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/HandoffsService.h"
#include "VornAPIKit/Services/PermissionsService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

class LiveSharingTest : public ScriptedServerTest {
protected:
    // Starts signed in. Tests about a missing or an outdated token make a separate backend and
    // leave this one alone.
    std::shared_ptr<LiveBackend> backend = liveBackend(VornTokens{"stored", "r", 1});
};

// Used for both preview and accept, which read the same kind of report.
const char *reportAnswer = R"({"app_id": "a-1", "from": {"id": "ws-1", "name": "One"}, "to": {"id": "ws-2", "name": "Two"},)"
                     R"( "name_before": "A", "name_after": "A", "executed": false})";
const char *offerAnswer = R"({"offer": {"id": "offer-1", "app_id": "a-1", "email": "x@y.org", "status": "declined"}})";

} // namespace

TEST_F(LiveSharingTest, HandoffRequestsAndTheirBodies)
{
    const auto handoffs = backend->handoffs();
    // The token "t/1" has to stay one path segment, t%2F1. A new name is trimmed, and a blank one
    // is left out, so "  " asks for the same thing as no name. Preview sends its values in the
    // query, accept in a JSON body, and decline sends no body, hence the space at the end of its
    // line.
    const struct {
        const char *label;
        QString route;
        QByteArray answer;
        // Takes the service as a parameter and returns nothing, so a row can check the decoded
        // result itself where that matters.
        std::function<void(HandoffsService &)> call;
        QString sent;
    } cases[] = {
        {"preview", "/api/handoffs/t%2F1/preview", reportAnswer, [](auto &h) { run(h.preview("t/1", "ws 2")); },
         "GET /api/handoffs/t%2F1/preview?to=ws%202 "},
        {"preview with a blank name", "/api/handoffs/t%2F1/preview", reportAnswer, [](auto &h) { run(h.preview("t/1", "ws-2", QString("  "))); },
         "GET /api/handoffs/t%2F1/preview?to=ws-2 "},
        {"preview with a name", "/api/handoffs/t%2F1/preview", reportAnswer, [](auto &h) { run(h.preview("t/1", "ws-2", QString(" B \n"))); },
         "GET /api/handoffs/t%2F1/preview?to=ws-2&new_name=B "},
        {"accept", "/api/handoffs/t%2F1/accept", reportAnswer, [](auto &h) { EXPECT_EQ(run(h.accept("t/1", "ws-2")).appId, "a-1"); },
         R"(POST /api/handoffs/t%2F1/accept {"to":"ws-2"})"},
        {"accept with a name", "/api/handoffs/t%2F1/accept", reportAnswer, [](auto &h) { run(h.accept("t/1", "ws-2", QString(" B "))); },
         R"(POST /api/handoffs/t%2F1/accept {"new_name":"B","to":"ws-2"})"},
        {"decline", "/api/handoffs/t%2F1/decline", offerAnswer, [](auto &h) { EXPECT_EQ(run(h.decline("t/1")).status, "declined"); },
         "POST /api/handoffs/t%2F1/decline "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        scriptRoutes(*server, {{c.route, {200, c.answer, {}}}});
        c.call(*handoffs);
        EXPECT_EQ(sentLines(*server), QStringList{c.sent});
    }
    // Status 200 is not enough for decline: the answer must contain the offer, and an empty body
    // is a decoding error.
    scriptRoutes(*server, {{"/api/handoffs/t/decline", {200, "", {}}}});
    EXPECT_EQ(errorOf(handoffs->decline("t")).kind(), VornError::Kind::decoding);
}

TEST_F(LiveSharingTest, AnOfferLinkTakesTheStoredTokenAsItIs)
{
    const char *preview = R"({"id": "offer-1", "app": {"id": "a-1", "name": "A"}, "from_workspace": {"id": "ws-1", "name": "One"}, "email": "x@y.org"})";
    // An offer link can be opened without an account. When signed in, the stored token goes along;
    // when signed out, the request has no Authorization header at all.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        auto reader = liveBackend(signedIn ? std::optional(VornTokens{"expired", "r", 1}) : std::nullopt);
        scriptRoutes(*server, {{"/api/handoffs/t%2F1", {200, preview, {}}}});
        run(reader->handoffs()->byToken("t/1"));
        auto requests = server->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(loggedHeader(requests[0], "Authorization"), signedIn ? std::optional<QString>("Bearer expired") : std::nullopt);

        // A 401 that names an expired token must not start a refresh here. The error goes straight
        // to the caller after one request, and the server's refresh count stays 0.
        scriptRoutes(*server, {{"/api/handoffs/t%2F1", {401, R"({"error": "token_expired"})", {}}}});
        EXPECT_EQ(errorOf(reader->handoffs()->byToken("t/1")), VornError::unauthorized());
        EXPECT_EQ(server->requests().size(), 1u);
        EXPECT_EQ(server->log()[QStringLiteral("refresh_count")]->intValue(), 0);
    }
}

// A plain TEST, since only decoding is involved and no server is needed. The optional envelope
// reads an empty body, null, a missing offer and even a body that is no object as "no offer".
TEST(OptionalHandoffOfferEnvelope, OnlyAnOfferThatIsThereAndBrokenFails)
{
    const struct {
        QByteArray body;
        bool hasOffer;
    } cases[] = {{"", false}, {"null", false}, {"{}", false}, {R"({"offer": null})", false}, {"[1]", false}, {R"("x")", false},
                 {offerAnswer, true}};
    for (const auto &c : cases) {
        const auto envelope = VornHTTPClient::decode<OptionalHandoffOfferEnvelope>(c.body);
        EXPECT_EQ(envelope.offer.has_value(), c.hasOffer) << c.body.constData();
    }
    EXPECT_EQ(VornHTTPClient::decode<OptionalHandoffOfferEnvelope>(offerAnswer).offer->id, "offer-1");
    // An offer that is present but has the wrong type still fails, so damaged data is not mistaken
    // for a missing offer. The strict envelope in the next check refuses even the empty body that
    // the optional one accepts.
    EXPECT_THROW(VornHTTPClient::decode<OptionalHandoffOfferEnvelope>(R"({"offer": "x"})"), VornError);
    EXPECT_THROW(VornHTTPClient::decode<HandoffOfferEnvelope>(""), VornError);
}

TEST_F(LiveSharingTest, PermissionsAndAccessAsks)
{
    const auto permissions = backend->permissions();
    const auto access = backend->access();
    scriptRoutes(*server, {});
    // The loop includes domains, which have a rule of their own against being public. They too
    // must answer public_never_edits, so the rule about editing is checked first.
    for (PermissionsKind kind : allPermissionsKinds)
        EXPECT_EQ(errorOf(permissions->set(kind, "x", PermissionsVisibility::public_, PermissionsAccess::edit)),
                  VornError::rejected(400, "public_never_edits"))
            << rawValue(kind).toStdString();
    // With view access the first rule no longer applies and the one for domains shows. The same
    // holds below, where no access is given.
    EXPECT_EQ(errorOf(permissions->set(PermissionsKind::domains, "d", PermissionsVisibility::public_, PermissionsAccess::view)),
              VornError::rejected(400, "domains_never_public"));
    EXPECT_EQ(errorOf(permissions->set(PermissionsKind::domains, "d", PermissionsVisibility::public_)),
              VornError::rejected(400, "domains_never_public"));
    // Checked once for all refusals above: none of them may reach the server.
    EXPECT_TRUE(sentLines(*server).isEmpty());

    // The id is encoded in a path (d/1 becomes d%2F1) but goes into the body of an access request
    // as it is, spaces included. The kind changes from the plural of the path to a singular word,
    // such as "image". An access level that was not given is left out. Answers "[]" and "{}" yield
    // default values, and "open": "yes" reads as false because it is no boolean.
    const struct {
        const char *label;
        QString route;
        QByteArray answer;
        std::function<void()> call;
        QString sent;
    } cases[] = {
        {"public doc to view", "/api/docs/d%2F1/permissions", R"({"visibility": "public", "workspace_access": "view"})",
         [&] {
             EXPECT_EQ(run(permissions->set(PermissionsKind::docs, "d/1", PermissionsVisibility::public_, PermissionsAccess::view)),
                       (Permissions{PermissionsVisibility::public_, PermissionsAccess::view}));
         },
         R"(PUT /api/docs/d%2F1/permissions {"visibility":"public","workspace_access":"view"})"},
        {"app, visibility alone", "/api/apps/a-1/permissions", "[]",
         [&] { EXPECT_EQ(run(permissions->set(PermissionsKind::apps, "a-1", PermissionsVisibility::restricted)), Permissions{}); },
         R"(PUT /api/apps/a-1/permissions {"visibility":"restricted"})"},
        {"a domain for the workspace", "/api/domains/dom-1/permissions", "{}",
         [&] { run(permissions->set(PermissionsKind::domains, "dom-1", PermissionsVisibility::workspace)); },
         R"(PUT /api/domains/dom-1/permissions {"visibility":"workspace"})"},
        {"ask for an image", "/api/access/ask", "{}",
         [&] { EXPECT_EQ(run(access->ask(PermissionsKind::images, " i/1 ")), AccessAsk{}); },
         R"(POST /api/access/ask {"kind":"image","id":" i/1 "})"},
        {"ask, answered", "/api/access/ask", R"({"asked": true, "task_id": "t-1", "open": "yes"})",
         [&] { EXPECT_EQ(run(access->ask(PermissionsKind::presentations, "p")), (AccessAsk{true, false, QString("t-1"), false})); },
         R"(POST /api/access/ask {"kind":"presentation","id":"p"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Scripts one route per row, so a request to another path would not get the prepared
        // answer and would also differ from the expected line.
        scriptRoutes(*server, {{c.route, {200, c.answer, {}}}});
        c.call();
        EXPECT_EQ(sentLines(*server), QStringList{c.sent});
    }
    // An empty body is an error, although "[]" was accepted above: the answer must at least be
    // JSON, even if it carries no known fields.
    scriptRoutes(*server, {{"/api/docs/d/permissions", {200, "", {}}}});
    EXPECT_EQ(errorOf(permissions->set(PermissionsKind::docs, "d", PermissionsVisibility::workspace)).kind(), VornError::Kind::decoding);
}
