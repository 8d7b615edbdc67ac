/*
 * Checks the workspace operations from both sides: what reaches the scripted server, and which
 * inputs must be stopped before it. A test scripts an answer, calls the service through a live
 * backend and then reads the server's log. Scripting also clears that log, so counts and lines
 * refer to the calls made since the last script. Plain requests and refused inputs are laid out as
 * tables, while the invite link and the image upload have their own tests because they depend on
 * headers and on the multipart body.
 */
#include "LiveTestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Services/WorkspacesService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

class LiveWorkspacesTest : public ScriptedServerTest {
protected:
    // A sign-in is stored even for the invite link test, which can only show that the token is
    // withheld if there is one to send.
    std::shared_ptr<LiveBackend> backend = liveBackend(VornTokens{"stored", "r", 1});
    std::shared_ptr<WorkspacesService> workspaces = backend->workspaces();
};

// Answers get, create and update alike: rename sends "New" and gets "Crew" back, since that row
// looks only at the request.
const char *detailAnswer = R"({"id": "a/b", "name": "Crew"})";
const char *inviteAnswer = R"({"invite": {"id": "inv 1", "email": "x@y.org", "role": "MEMBER", "status": "pending"}})";
const char *workspaceAnswer = R"({"id": "ws-1", "name": "Crew", "role": "ADMIN"})";

} // namespace

TEST_F(LiveWorkspacesTest, EveryOperationSendsItsRequest)
{
    // The rows show how input is tidied: create trims " Crew\n" to "Crew", leaves an empty colour
    // out, yet sends a colour of two spaces as "color":"". An update does send an empty colour. A
    // name of 100 characters and a description of 500 are the longest that pass; 101 and 501 are
    // refused in the next test.
    const struct {
        const char *label;
        // Each identifier is escaped as its own segment, so "a/b" and "u/1 2" give
        // a%2Fb/members/u%2F1%202.
        QString route;
        QByteArray answer;
        std::function<void(WorkspacesService &)> call;
        // A trailing space means that no body was sent, and this differs by operation: leave posts
        // nothing, while an update with nothing to change sends {}.
        QString sent;
    } cases[] = {
        {"list", "/api/me/workspaces", QByteArray(R"({"workspaces": [)") + workspaceAnswer + "]}",
         [](auto &w) { EXPECT_EQ(run(w.list()).size(), 1); }, "GET /api/me/workspaces "},
        {"get", "/api/workspaces/a%2Fb", detailAnswer, [](auto &w) { EXPECT_EQ(run(w.get("a/b")).name, "Crew"); },
         "GET /api/workspaces/a%2Fb "},
        {"create", "/api/me/workspaces", detailAnswer, [](auto &w) { run(w.create(" Crew\n", QString("#A1b2C3"))); },
         R"(POST /api/me/workspaces {"name":"Crew","color":"#A1b2C3"})"},
        {"create without colour", "/api/me/workspaces", detailAnswer, [](auto &w) { run(w.create("Crew")); },
         R"(POST /api/me/workspaces {"name":"Crew"})"},
        {"create with an empty colour", "/api/me/workspaces", detailAnswer, [](auto &w) { run(w.create("Crew", QString(""))); },
         R"(POST /api/me/workspaces {"name":"Crew"})"},
        {"create with a blank colour", "/api/me/workspaces", detailAnswer, [](auto &w) { run(w.create("Crew", QString("  "))); },
         R"(POST /api/me/workspaces {"name":"Crew","color":""})"},
        {"create at the longest name", "/api/me/workspaces", detailAnswer, [](auto &w) { run(w.create(QString(100, u'n'))); },
         "POST /api/me/workspaces {\"name\":\"" + QString(100, u'n') + "\"}"},
        {"update nothing", "/api/workspaces/a%2Fb", detailAnswer,
         [](auto &w) { run(w.update("a/b", std::nullopt, std::nullopt, std::nullopt)); }, "PATCH /api/workspaces/a%2Fb {}"},
        {"rename", "/api/workspaces/a%2Fb", detailAnswer, [](auto &w) { run(w.rename("a/b", "New")); },
         R"(PATCH /api/workspaces/a%2Fb {"name":"New"})"},
        {"longest description", "/api/workspaces/a%2Fb", detailAnswer,
         [](auto &w) { run(w.update("a/b", std::nullopt, QString(""), QString(500, u'd'))); },
         "PATCH /api/workspaces/a%2Fb {\"color\":\"\",\"description\":\"" + QString(500, u'd') + "\"}"},
        {"remove image", "/api/workspaces/a%2Fb/image", R"({"image_url": null})", [](auto &w) { run(w.removeImage("a/b")); },
         "DELETE /api/workspaces/a%2Fb/image "},
        {"profile", "/api/workspaces/a%2Fb/profile", "{}", [](auto &w) { run(w.profile("a/b")); },
         "GET /api/workspaces/a%2Fb/profile "},
        {"delete", "/api/workspaces/a%2Fb", R"({"deleted": true, "id": "a/b"})", [](auto &w) { EXPECT_EQ(run(w.delete_("a/b")).id, "a/b"); },
         "DELETE /api/workspaces/a%2Fb "},
        {"leave", "/api/workspaces/a%2Fb/leave", R"({"left": true})", [](auto &w) { run(w.leave("a/b")); },
         "POST /api/workspaces/a%2Fb/leave "},
        {"transfer", "/api/workspaces/a%2Fb/transfer", R"({"id": "a/b", "owner_id": "u 2"})",
         [](auto &w) { EXPECT_EQ(run(w.transfer("a/b", "u 2")).ownerId, "u 2"); },
         R"(POST /api/workspaces/a%2Fb/transfer {"user_id":"u 2"})"},
        {"members", "/api/workspaces/a%2Fb/members", R"({"members": []})", [](auto &w) { EXPECT_TRUE(run(w.members("a/b")).isEmpty()); },
         "GET /api/workspaces/a%2Fb/members "},
        {"set role", "/api/workspaces/a%2Fb/members/u%2F1%202",
         R"({"member": {"id": "u/1 2", "name": "N", "email": "n@x.org", "role": "READ_ONLY"}})",
         [](auto &w) { EXPECT_EQ(run(w.setRole("a/b", "u/1 2", "READ_ONLY")).role, "READ_ONLY"); },
         R"(PATCH /api/workspaces/a%2Fb/members/u%2F1%202 {"role":"READ_ONLY"})"},
        {"remove member", "/api/workspaces/a%2Fb/members/u%2F1", "", [](auto &w) { run(w.removeMember("a/b", "u/1")); },
         "DELETE /api/workspaces/a%2Fb/members/u%2F1 "},
        {"invites", "/api/workspaces/a%2Fb/invites", R"({"invites": []})", [](auto &w) { run(w.invites("a/b")); },
         "GET /api/workspaces/a%2Fb/invites "},
        {"invite", "/api/workspaces/a%2Fb/invites", inviteAnswer, [](auto &w) { run(w.invite("a/b", "  x@y.org\n", "ADMIN")); },
         R"(POST /api/workspaces/a%2Fb/invites {"email":"x@y.org","role":"ADMIN"})"},
        {"invite as a member", "/api/workspaces/a%2Fb/invites", inviteAnswer, [](auto &w) { run(w.invite("a/b", "x@y.org")); },
         R"(POST /api/workspaces/a%2Fb/invites {"email":"x@y.org","role":"MEMBER"})"},
        {"revoke", "/api/workspaces/a%2Fb/invites/inv%201", "{}", [](auto &w) { run(w.revokeInvite("a/b", "inv 1")); },
         "DELETE /api/workspaces/a%2Fb/invites/inv%201 "},
        {"resend", "/api/workspaces/a%2Fb/invites/inv%2F1/resend", inviteAnswer, [](auto &w) { run(w.resendInvite("a/b", "inv/1")); },
         "POST /api/workspaces/a%2Fb/invites/inv%2F1/resend "},
        {"accept", "/api/invites/t%2Fk%20n/accept", QByteArray(R"({"workspace": )") + workspaceAnswer + "}",
         [](auto &w) { EXPECT_EQ(run(w.acceptInvite("t/k n")).id, "ws-1"); }, "POST /api/invites/t%2Fk%20n/accept "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Every row answers 200, so removeMember has to accept a 200 with an empty body.
        scriptRoutes(*server, {{c.route, {200, c.answer, {}}}});
        c.call(*workspaces);
        EXPECT_EQ(sentLines(*server), QStringList{c.sent});
    }

    // Envelopes need their key.
    scriptRoutes(*server, {{"/api/workspaces/w/members", {200, "{}", {}}}});
    // An object without the members key must be an error and not an empty list, which is written
    // {"members": []} as in the table.
    EXPECT_EQ(errorOf(workspaces->members("w")).kind(), VornError::Kind::decoding);
    // exportURL only builds an address, so it needs no run(). The slash must stay escaped, or a/b
    // would become two segments.
    EXPECT_EQ(workspaces->exportURL("a/b").toString(), server->origin().toString() + "/api/workspaces/a%2Fb/export");
}

TEST_F(LiveWorkspacesTest, RefusedInputsSendNothing)
{
    WorkspaceProfile badProfile;
    badProfile.email = "not an address";
    // Refusals made before sending take the same form as a server's: a rejected status with a
    // code.
    const auto refusal = [](const char *code) { return VornError::rejected(400, QString::fromLatin1(code)); };
    // One row breaks name, colour and description together and expects invalid_name, which fixes
    // that the name is checked first. Roles are case-sensitive, and OWNER cannot be given by an
    // invite. The address rows break one rule at a time: "x@yorg." has its full stop, but nothing
    // after it.
    const struct {
        const char *label;
        std::function<VornError(WorkspacesService &)> call;
        VornError error;
    } cases[] = {
        {"blank name", [](auto &w) { return errorOf(w.create("  \n")); }, refusal("invalid_name")},
        {"long name", [](auto &w) { return errorOf(w.create(QString(101, u'n'))); }, refusal("invalid_name")},
        {"bad colour", [](auto &w) { return errorOf(w.create("Crew", QString("red"))); }, refusal("invalid_color")},
        {"name before colour", [](auto &w) { return errorOf(w.update("w", QString(""), QString("red"), QString(501, u'd'))); }, refusal("invalid_name")},
        {"long description", [](auto &w) { return errorOf(w.update("w", std::nullopt, std::nullopt, QString(501, u'd'))); }, refusal("bad_request")},
        {"profile", [&](auto &w) { return errorOf(w.setProfile("w", badProfile)); }, refusal("invalid_profile")},
        {"lower-case role", [](auto &w) { return errorOf(w.setRole("w", "u", "admin")); }, refusal("bad_request")},
        {"invite role", [](auto &w) { return errorOf(w.invite("w", "x@y.org", "OWNER")); }, refusal("bad_request")},
        {"space inside", [](auto &w) { return errorOf(w.invite("w", "x y@z.org", "MEMBER")); }, refusal("bad_request")},
        {"no at sign", [](auto &w) { return errorOf(w.invite("w", "xy.org", "MEMBER")); }, refusal("bad_request")},
        {"two at signs", [](auto &w) { return errorOf(w.invite("w", "x@@y.org", "MEMBER")); }, refusal("bad_request")},
        {"nothing before", [](auto &w) { return errorOf(w.invite("w", "@y.org", "MEMBER")); }, refusal("bad_request")},
        {"no full stop", [](auto &w) { return errorOf(w.invite("w", "x@yorg", "MEMBER")); }, refusal("bad_request")},
        {"full stop last", [](auto &w) { return errorOf(w.invite("w", "x@yorg.", "MEMBER")); }, refusal("bad_request")},
    };
    // No route is needed, but the call clears what an earlier test left in the shared log.
    scriptRoutes(*server, {});
    for (const auto &c : cases)
        EXPECT_EQ(c.call(*workspaces), c.error) << c.label;
    // The log is not cleared between rows, so this one check covers them all.
    EXPECT_TRUE(sentLines(*server).isEmpty());
}

TEST_F(LiveWorkspacesTest, AnInviteLinkIsReadWithoutTheSignIn)
{
    scriptRoutes(*server, {{"/api/invites/t%2F1", {200, R"({"workspace": {"id": "ws-team", "name": "Crew"}, "email": "x@y.org", "role": "MEMBER"})", {}}}});
    EXPECT_EQ(run(workspaces->inviteByToken("t/1")).email, "x@y.org");
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    // A header that was not sent reads as an empty optional, so this fails if the stored token
    // went along.
    EXPECT_FALSE(loggedHeader(requests[0], "Authorization"));

    // A refusal is neither refreshed nor repeated, and the door it names is still noted.
    scriptRoutes(*server, {{"/api/invites/t%2F1", {403, R"({"error":"ask_for_access","kind":"doc","id":"d1"})", {}}}});
    // The error carries the status and the code; the door is kept by the client, where the next
    // lines read it.
    EXPECT_EQ(errorOf(workspaces->inviteByToken("t/1")), VornError::rejected(403, "ask_for_access"));
    ASSERT_TRUE(backend->client()->lastDoor());
    EXPECT_EQ(backend->client()->lastDoor()->kind, VornDoor::Kind::askForAccess);
    // This script empties the log again, so the count of one below is for the 401 alone.
    scriptRoutes(*server, {{"/api/invites/t%2F1", {401, R"({"error":"token_expired"})", {}}}});
    // A 401 becomes unauthorized() and not a rejected error with the code token_expired.
    EXPECT_EQ(errorOf(workspaces->inviteByToken("t/1")), VornError::unauthorized());
    // setStatus in the tasks tests answers a 401 with a refresh and a second try; here one request
    // and no refresh are expected.
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_EQ(server->log()[QStringLiteral("refresh_count")]->intValue(), 0);
}

TEST_F(LiveWorkspacesTest, TheImageGoesAsOneFilePartWithAFreshBoundary)
{
    scriptRoutes(*server, {{"/api/workspaces/a%2Fb/image", {200, R"({"id": "img-1", "image_url": "/i/1"})", {}}}});
    // The content holds line breaks and dashes much like a boundary, so a body split in the wrong
    // place would show as an extra part or as changed bytes.
    const QByteArray picture("\x89PNG\r\n\x1a\n--boundary-like--\r\n", 26);
    EXPECT_EQ(run(workspaces->setImage("a/b", picture, "logo.png", "image/png")).imageUrl, "/i/1");
    // The arguments are the same again, so the boundaries can only differ if one is made for each
    // upload.
    run(workspaces->setImage("a/b", picture, "logo.png", "image/png"));
    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    QStringList boundaries;
    for (const JSONValue &request : requests) {
        EXPECT_EQ(*request[QStringLiteral("method")]->stringValue(), "POST");
        // The server has already taken the multipart body apart, and the test reads its result.
        const JSONValue read = *request[QStringLiteral("multipart")];
        EXPECT_EQ(read[QStringLiteral("multipart")]->boolValue(), true);
        const QString boundary = *read[QStringLiteral("boundary")]->stringValue();
        EXPECT_TRUE(boundary.startsWith("vornapikit-")) << boundary.toStdString();
        boundaries << boundary;
        const JSONValue::Array parts = *read[QStringLiteral("parts")]->arrayValue();
        // Guards parts[0] below, and fails if the picture's own dashes were taken for a boundary.
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(*parts[0][QStringLiteral("name")]->stringValue(), "file");
        EXPECT_EQ(*parts[0][QStringLiteral("filename")]->stringValue(), "logo.png");
        EXPECT_EQ(*parts[0][QStringLiteral("content_type")]->stringValue(), "image/png");
        // The log is JSON, which cannot hold these raw bytes as text, so they come as base64 and
        // must decode to the picture unchanged.
        EXPECT_EQ(fromBase64(*parts[0][QStringLiteral("data")]), picture);
    }
    EXPECT_NE(boundaries[0], boundaries[1]);
}
