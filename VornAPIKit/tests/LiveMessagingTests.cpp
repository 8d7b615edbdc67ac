// Chat, notifications, search, e-mail and posts over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Models/EmailRecords.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/PostRecords.h"
#include "VornAPIKit/Models/VornNotification.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/SearchService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Calls the live services through one LiveBackend and compares what the scripted loopback server
// logged, and what the calls return, with exact expectations. The request tests build tables of
// calls whose differing result types the call template hides, and expectRequests plays them one at
// a time: script the route, run the call, read the log. The other tests script their routes
// themselves and look at decoded records, errors or the parts of an upload. All of them share the
// fixture's server, so scriptRoutes has to come before the call it serves, and the log is read
// before the next scriptRoutes.
class LiveMessagingTest : public ScriptedServerTest {
protected:
    // Members are initialised in the order they are declared, so the backend must stay above the
    // services that are taken from it.
    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<MessagesService> messages = backend->messages();
    std::shared_ptr<NotificationsService> notifications = backend->notifications();
    std::shared_ptr<SearchService> search = backend->search();
    std::shared_ptr<EmailService> email = backend->email();
    std::shared_ptr<PostsService> posts = backend->posts();

    // The tables fill this by position, so the order of the fields matters. The function is kept
    // unstarted, because its route has to be scripted before the request goes out. A call without
    // a body has a line that ends in the space after the path, as in "GET /api/email/summary ".
    struct Call {
        std::function<QCoro::Task<>()> run;
        QString route; // as the server sees it, without the query
        QByteArray answer;
        QString sent;  // "METHOD path body"
    };

    // Each call sends exactly its one request, with the bearer token, and a JSON type only with a body.
    void expectRequests(const std::vector<Call> &calls)
    {
        for (const Call &call : calls) {
            SCOPED_TRACE(call.sent.toStdString());
            // Scripted anew for each call, with that call's route and answer. The comparison below
            // expects one line per call, so it relies on the log holding nothing from the calls
            // before.
            scriptRoutes(*server, {{call.route, {200, call.answer}}});
            // The task is created here, after the scripting, and run to its end, so the log is
            // complete when it is read.
            run(call.run());
            // Comparing the whole list makes a repeated or additional request fail as well as a
            // wrong one.
            EXPECT_EQ(sentLines(*server), QStringList{call.sent});
            for (const JSONValue &request : server->requests()) {
                EXPECT_EQ(loggedHeader(request, "Authorization"), "Bearer a");
                // An empty body leaves the separating space as the last character, while the JSON
                // bodies in these tables end in a brace. An expected line written without that
                // space would be taken as having a body.
                const bool hasBody = !call.sent.endsWith(u' ');
                // With no body the header must be absent altogether, not merely empty.
                EXPECT_EQ(loggedHeader(request, "Content-Type"),
                          hasBody ? std::optional<QString>("application/json") : std::nullopt);
            }
        }
    }
};

// Turns a maker of Task<T> into a maker of Task<>, so that calls with different results fit in one
// vector. T is written out at each use because it can't be deduced from a lambda.
template<typename T>
std::function<QCoro::Task<>()> call(std::function<QCoro::Task<T>()> make)
{
    // The maker is copied into the wrapper, but the makers themselves capture the test's locals by
    // reference. The wrapper must therefore run before the test returns, as it does inside
    // expectRequests.
    return [make] { return awaitedFor<T>(make()); };
}

// Shared by the calls that return a VornPostDetail. Its version 2 is also what the last check of
// the posts test reads back.
const char *const postAnswer = R"({"post": {"post_id": "p-1", "status": "draft", "version": 2}})";
// Its version 4 differs from the 3 that the outbound calls are given, so the version in an
// expected body can be traced to the argument and not to an answer.
const char *const outboundAnswer = R"({"id": "out-1", "status": "draft", "version": 4})";

} // namespace

TEST_F(LiveMessagingTest, ChatNotificationsAndSearchSendTheirRequests)
{
    // The slash and the space must both be encoded for the identifier to remain one path segment:
    // "c/1 a" becomes "c%2F1%20a".
    const QString odd = QStringLiteral("c/1 a");
    auto &m = *messages;
    auto &n = *notifications;
    auto &s = *search;
    // Message text keeps its outer spaces, and optional values that say nothing are left out: an
    // empty recipient, no name, no members and a false channel give the body {}. A directory query
    // of two spaces sends no q at all, whereas an empty search still sends "q=" and drops its
    // empty types. The attachment path is accepted with a leading space and gains the /api prefix.
    expectRequests({
        {call<QList<Conversation>>([&] { return m.conversations("ws 1"); }), "/api/messages", R"({"conversations": []})",
         "GET /api/messages?workspace=ws%201 "},
        {call<QList<Message>>([&] { return m.thread(odd, "ws"); }), "/api/messages/c%2F1%20a", R"({"messages": []})",
         "GET /api/messages/c%2F1%20a?workspace=ws "},
        {call<QList<Message>>([&] { return m.send(odd, "  hi there ", "ws"); }), "/api/messages/c%2F1%20a", R"({"messages": []})",
         R"(POST /api/messages/c%2F1%20a?workspace=ws {"content":"  hi there "})"},
        {call<QString>([&] { return m.createConversation("ws", QString(""), std::nullopt, {}, false); }), "/api/messages",
         R"({"conversation_id": "c-9"})", "POST /api/messages?workspace=ws {}"},
        {call<QString>([&] { return m.createConversation("ws", QString("u-1"), QString("Crew"), {"u-2", "u-3"}, true); }),
         "/api/messages", R"({"conversation_id": "c-9"})",
         R"(POST /api/messages?workspace=ws {"recipient_id":"u-1","name":"Crew","member_ids":["u-2","u-3"],"channel":true})"},
        {call<std::optional<QString>>([&] { return m.findDM("u/1", "ws"); }), "/api/messages/dm/u%2F1",
         R"({"conversation_id": null})", "GET /api/messages/dm/u%2F1?workspace=ws "},
        {call<QList<Participant>>([&] { return m.participants(odd, "ws"); }), "/api/messages/c%2F1%20a/members",
         R"({"members": []})", "GET /api/messages/c%2F1%20a/members?workspace=ws "},
        {call<QList<DirectoryMember>>([&] { return m.directory("  ", "ws"); }), "/api/messages/members", R"({"members": []})",
         "GET /api/messages/members?workspace=ws "},
        {call<QList<DirectoryMember>>([&] { return m.directory(" \tmara\t ", "ws"); }), "/api/messages/members",
         R"({"members": []})", "GET /api/messages/members?workspace=ws&q=mara "},
        // Only spaces and tabs are trimmed: a line break is part of the query.
        {call<QList<DirectoryMember>>([&] { return m.directory("\nmara ", "ws"); }), "/api/messages/members",
         R"({"members": []})", "GET /api/messages/members?workspace=ws&q=%0Amara "},
        {call<QByteArray>([&] { return m.attachmentData(" /images/img-1/file"); }), "/api/images/img-1/file", "PNG",
         "GET /api/images/img-1/file "},
        {call<NotificationPage>([&] { return n.list(20); }), "/api/notifications",
         R"({"notifications": [], "unread_count": 0, "unread_by_workspace": {}})", "GET /api/notifications?limit=20 "},
        {call<void>([&] { return n.markRead("n/1"); }), "/api/notifications/n%2F1/read", "", "POST /api/notifications/n%2F1/read "},
        {call<void>([&] { return n.markAllRead(); }), "/api/notifications/read-all", "{}", "POST /api/notifications/read-all "},
        {call<QList<SearchHit>>([&] { return s.search("", QString(""), std::nullopt); }), "/api/search", R"({"results": []})",
         "GET /api/search?q= "},
        {call<QList<SearchHit>>([&] { return s.search("a b", QString("docs,tasks"), 5); }), "/api/search", R"({"results": []})",
         "GET /api/search?q=a%20b&types=docs%2Ctasks&limit=5 "},
    });
}

TEST_F(LiveMessagingTest, AnswersAreUnwrapped)
{
    // Of the four results two survive: the calendar entry and the one without a kind are skipped
    // without failing the list. A device fills the same fields from other keys: device_id becomes
    // the id, name the title and platform the snippet.
    scriptRoutes(*server, {{"/api/messages/dm/u-1", {200, R"({"conversation_id": "c-1"})"}},
                           {"/api/search", {200, R"({"results": [{"kind": "doc", "id": "d-1", "title": "Plan", "snippet": "s"},
                                                                  {"kind": "calendar", "id": "x", "title": "Meet"},
                                                                  {"id": "y", "title": "No kind"},
                                                                  {"kind": "device", "device_id": "dv-1", "name": "Mac", "platform": "macos"}]})"}},
                           {"/api/images/img-2/file", {200, "PNG bytes"}}});
    EXPECT_EQ(run(messages->findDM("u-1", "ws")), "c-1");
    EXPECT_EQ(run(search->search("p", std::nullopt, std::nullopt)),
              (QList<SearchHit>{{SearchHit::Kind::doc, "d-1", "Plan", "s"}, {SearchHit::Kind::device, "dv-1", "Mac", "macos"}}));
    // Builds the path with imagePath, which ties that helper to the form attachmentData accepts:
    // "img-2" has to end up at /api/images/img-2/file. The bytes come back as they are, with no
    // JSON around them.
    EXPECT_EQ(run(messages->attachmentData(MessageAttachment::imagePath("img-2"))), QByteArray("PNG bytes"));
}

TEST_F(LiveMessagingTest, APathThatNamesNoImageSendsNothing)
{
    // In turn: another folder, a space inside the identifier, no "/file" at the end, nothing at
    // all, and a segment too many.
    for (const QString path : {"/docs/plan", "/images/a b/file", "/images/img-1", "", "/images/img-1/file/more"}) {
        SCOPED_TRACE(path.toStdString());
        // No route is scripted because none should be reached; the call still matters, as the log
        // checked below belongs to this pass.
        scriptRoutes(*server, {});
        // The error has the shape of a server's 400, yet it is raised before anything is sent,
        // which the empty log confirms.
        EXPECT_EQ(errorOf(messages->attachmentData(path)), VornError::rejected(400, "bad_attachment_path"));
        EXPECT_TRUE(server->requests().empty());
    }
}

TEST_F(LiveMessagingTest, APhotoGoesAsOneFilePartThatAMailReaderReads)
{
    // The answer's size of 12 differs from the 14 bytes sent, so the upload record is seen to come
    // from the answer and not from the local picture.
    scriptRoutes(*server, {{"/api/messages/c%201/photo",
                            {200, R"({"id": "img-7", "public_path": "/images/img-7/file", "content_type": "image/png", "size_bytes": 12})"}}});
    // Holds bytes that could upset a multipart body: a non-ASCII byte, line breaks, a line that
    // looks like a boundary and a final NUL. The length is given because a plain C string would
    // stop at the NUL and yield 13 bytes instead of 14.
    const QByteArray picture("\x89PNG\r\n--x--\r\n\0", 14);
    const ImageUpload upload = run(messages->sendPhoto("c 1", "snap shot.png", "image/png", picture, "ws"));
    EXPECT_EQ(upload, (ImageUpload{"img-7", "/images/img-7/file", "image/png", 12, std::nullopt}));
    const auto requests = server->requests();
    // Stops the test here if the count is wrong, since the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(*requests[0][QStringLiteral("path")]->stringValue(), "/api/messages/c%201/photo?workspace=ws");
    EXPECT_EQ(loggedHeader(requests[0], "Accept"), "application/json");
    // The server's own reading of the body, logged as JSON, so the checks below concern what a
    // parser finds and not the raw text.
    const JSONValue read = *requests[0][QStringLiteral("multipart")];
    EXPECT_EQ(read[QStringLiteral("multipart")]->boolValue(), true);
    // Only the prefix is compared, which leaves the rest of the boundary free to change.
    EXPECT_TRUE(read[QStringLiteral("boundary")]->stringValue()->startsWith("vornapikit-"));
    const JSONValue::Array parts = *read[QStringLiteral("parts")]->arrayValue();
    // Fatal for the same reason as above: parts[0] must exist.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(*parts[0][QStringLiteral("name")]->stringValue(), "file");
    EXPECT_EQ(*parts[0][QStringLiteral("filename")]->stringValue(), "snap shot.png");
    EXPECT_EQ(*parts[0][QStringLiteral("content_type")]->stringValue(), "image/png");
    // The log carries the content as base64, since JSON text can't hold arbitrary bytes. Equality
    // shows that the boundary-like line and the NUL arrived intact.
    EXPECT_EQ(fromBase64(*parts[0][QStringLiteral("data")]), picture);
}

TEST_F(LiveMessagingTest, EmailSendsOneRequestPerOperation)
{
    auto &e = *email;
    // Needs the same encoding as the chat identifier, here also with a further segment after it,
    // as in "t%2F1%20a/trash".
    const QString thread = QStringLiteral("t/1 a");
    // The thread limit is held between 1 and 50 and the offset at 0 or more: 0 and -5 are sent as
    // 1 and 0, and 500 as 50. The search text is trimmed, line breaks included, but the account
    // filter is sent with its space. A new message's account is trimmed and dropped when blank,
    // while its subject and body stay untouched. An update sends just the fields that are set, and
    // an empty string counts as set.
    expectRequests({
        {call<VornEmailAccounts>([&] { return e.accounts(); }), "/api/email/accounts", R"({"accounts": []})", "GET /api/email/accounts "},
        {call<void>([&] { return e.disconnect("gm 1"); }), "/api/email/accounts/gm%201/disconnect", "",
         "POST /api/email/accounts/gm%201/disconnect "},
        {call<VornEmailThreadPage>([&] { return e.threads(VornEmailFolder::all, QString(""), QString(" \n "), 0, -5); }),
         "/api/email/threads", R"({"threads": []})", "GET /api/email/threads?folder=all&limit=1&offset=0 "},
        {call<VornEmailThreadPage>([&] { return e.threads(VornEmailFolder::inbox, QString(" gm-1"), QString(" invoice\n"), 500, 3); }),
         "/api/email/threads", R"({"threads": []})",
         "GET /api/email/threads?folder=inbox&account=%20gm-1&q=invoice&limit=50&offset=3 "},
        {call<VornEmailThreadDetail>([&] { return e.thread(thread); }), "/api/email/threads/t%2F1%20a", R"({"thread": {"id": "t"}})",
         "GET /api/email/threads/t%2F1%20a "},
        {call<VornEmailThread>([&] { return e.triage(thread, VornEmailTriage::trash); }), "/api/email/threads/t%2F1%20a/trash",
         R"({"thread": {"id": "t"}})", "POST /api/email/threads/t%2F1%20a/trash "},
        {call<QByteArray>([&] { return e.attachment("m/1", "a 1"); }), "/api/email/attachments/m%2F1/a%201", "%PDF",
         "GET /api/email/attachments/m%2F1/a%201 "},
        {call<VornEmailSummaryPrefs>([&] { return e.summaryPrefs(); }), "/api/email/summary", "{}", "GET /api/email/summary "},
        {call<VornEmailSummaryPrefs>([&] { return e.setSummary(false); }), "/api/email/summary", "{}",
         R"(PUT /api/email/summary {"enabled":false})"},
        {call<VornEmailSavedFile>([&] { return e.saveToWorkspace("t/1", "m/1", "a 1", QString(" \t")); }),
         "/api/email/threads/t%2F1/attachments/m%2F1/a%201/save", R"({"file": {"id": "f"}})",
         "POST /api/email/threads/t%2F1/attachments/m%2F1/a%201/save {}"},
        {call<VornEmailSavedFile>([&] { return e.saveToWorkspace("t", "m", "a", QString(" Bills ")); }),
         "/api/email/threads/t/attachments/m/a/save", R"({"file": {"id": "f"}})",
         R"(POST /api/email/threads/t/attachments/m/a/save {"folder":"Bills"})"},
        {call<QList<VornEmailOutbound>>([&] { return e.outboundList(); }), "/api/email/outbound", R"({"outbound": []})",
         "GET /api/email/outbound "},
        {call<VornEmailOutbound>([&] { return e.outbound("o/1"); }), "/api/email/outbound/o%2F1", outboundAnswer,
         "GET /api/email/outbound/o%2F1 "},
        {call<VornEmailOutbound>([&] { return e.createOutbound(QString(" \n"), "", "c", " S ", "B\n"); }), "/api/email/outbound",
         outboundAnswer, R"(POST /api/email/outbound {"to":"","cc":"c","subject":" S ","body":"B\n"})"},
        {call<VornEmailOutbound>([&] { return e.createOutbound(QString(" gm-1 "), "a", "", "", ""); }), "/api/email/outbound",
         outboundAnswer, R"(POST /api/email/outbound {"to":"a","cc":"","subject":"","body":"","account_id":"gm-1"})"},
        {call<VornEmailOutbound>([&] { return e.updateOutbound("o/1", 3, {QString(" a "), {}, {}, QString(""), {}}); }),
         "/api/email/outbound/o%2F1", outboundAnswer, R"(PATCH /api/email/outbound/o%2F1 {"version":3,"to":" a ","body":""})"},
        {call<VornEmailOutbound>([&] { return e.saveOutboundDraft("o/1", 3); }), "/api/email/outbound/o%2F1/draft", outboundAnswer,
         R"(POST /api/email/outbound/o%2F1/draft {"version":3})"},
        {call<VornEmailOutbound>([&] { return e.releaseOutbound("o/1", 3); }), "/api/email/outbound/o%2F1/release", outboundAnswer,
         R"(POST /api/email/outbound/o%2F1/release {"version":3})"},
        {call<VornEmailOutbound>([&] { return e.discardOutbound("o/1", 3); }), "/api/email/outbound/o%2F1/discard", outboundAnswer,
         R"(POST /api/email/outbound/o%2F1/discard {"version":3})"},
        {call<VornEmailOutbound>([&] { return e.attachOutbound("o/1", 3, "f 1"); }), "/api/email/outbound/o%2F1/attachments",
         outboundAnswer, R"(POST /api/email/outbound/o%2F1/attachments {"version":3,"file_id":"f 1"})"},
        {call<VornEmailOutbound>([&] { return e.detachOutbound("o/1", "att/1"); }), "/api/email/outbound/o%2F1/attachments/att%2F1",
         outboundAnswer, "DELETE /api/email/outbound/o%2F1/attachments/att%2F1 "},
    });
}

TEST_F(LiveMessagingTest, EmailAnswersAreUnwrapped)
{
    // The first answer wraps its record in "thread", the second its rows in "outbound"; the calls
    // return what is inside. The route also shows that the triage value unread becomes the last
    // path segment.
    scriptRoutes(*server, {{"/api/email/threads/t/unread", {200, R"({"thread": {"id": "t", "is_unread": true}})"}},
                           {"/api/email/outbound", {200, R"({"outbound": [{"id": "out-2"}, {"id": "out-1"}]})"}}});
    const VornEmailThread thread = run(email->triage("t", VornEmailTriage::unread));
    EXPECT_EQ(thread.id, "t");
    EXPECT_TRUE(thread.isUnread);
    const QList<VornEmailOutbound> rows = run(email->outboundList());
    // Fatal, so that rows[0] is not read from an empty list. The row checked next shows that the
    // server's order is kept: "out-2" stays ahead of "out-1".
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, "out-2");
}

TEST_F(LiveMessagingTest, PostsSendTheirBodiesAndVersions)
{
    auto &p = *posts;
    // Only the body and one target are set, yet the creation is expected to send "media":[] as
    // well: a new post writes its empty list, unlike an update, which leaves out what isn't set.
    VornPostDraft draft;
    draft.body = "Hi";
    draft.targets = {{"a1", "x"}};
    // Kept in a variable because the loop below appends to it. Limits and offsets are bounded as
    // for e-mail: 0 and -3 become 1 and 0, and 200 becomes 50. A status of unknown sends no
    // filter. A rejection's reason is trimmed, " spam " to "spam", and a blank one is left out
    // just like a missing one.
    std::vector<Call> calls = {
        {call<PostPage>([&] { return p.list(std::nullopt, 0, -3); }), "/api/posts", "{}", "GET /api/posts?limit=1&offset=0 "},
        {call<PostPage>([&] { return p.list(VornPostStatus::pendingApproval, 200, 40); }), "/api/posts", "{}",
         "GET /api/posts?status=pending_approval&limit=50&offset=40 "},
        {call<PostPage>([&] { return p.list(VornPostStatus::unknown, 10, 0); }), "/api/posts", "{}", "GET /api/posts?limit=10&offset=0 "},
        {call<VornPostDetail>([&] { return p.get("a/b c"); }), "/api/posts/a%2Fb%20c", postAnswer, "GET /api/posts/a%2Fb%20c "},
        {call<VornPostDetail>([&] { return p.create(draft, VornPostAction::postNow); }), "/api/posts", postAnswer,
         R"(POST /api/posts {"body":"Hi","targets":[{"account_id":"a1","provider":"x"}],"media":[],"action":"post_now"})"},
        {call<VornPostDetail>([&] { return p.update("p", 7, {QString("New"), {}, {}, {}, {}}); }), "/api/posts/p", postAnswer,
         R"(PUT /api/posts/p {"body":"New","version":7})"},
        {call<VornPostDetail>([&] { return p.update("p", 7, {}); }), "/api/posts/p", postAnswer, R"(PUT /api/posts/p {"version":7})"},
        {call<VornPostDetail>([&] { return p.reject("p", 3, QString(" \n ")); }), "/api/posts/p/reject", postAnswer,
         R"(POST /api/posts/p/reject {"version":3})"},
        {call<VornPostDetail>([&] { return p.reject("p", 3, QString(" spam ")); }), "/api/posts/p/reject", postAnswer,
         R"(POST /api/posts/p/reject {"version":3,"reason":"spam"})"},
        {call<VornPostDetail>([&] { return p.reject("p", 3, std::nullopt); }), "/api/posts/p/reject", postAnswer,
         R"(POST /api/posts/p/reject {"version":3})"},
        {call<VornPostsAccounts>([&] { return p.accounts(); }), "/api/posts/accounts", "{}", "GET /api/posts/accounts "},
        {call<void>([&] { return p.disconnect("acc 1"); }), "/api/posts/accounts/acc%201/disconnect", "",
         "POST /api/posts/accounts/acc%201/disconnect "},
    };
    // These four operations differ in the last path segment alone and send the same versioned
    // body, so one table covers them.
    const std::pair<const char *, std::function<QCoro::Task<VornPostDetail>(PostsService &)>> verbs[] = {
        {"submit", [](PostsService &s) { return s.submit("p 1", 2); }},
        {"approve", [](PostsService &s) { return s.approve("p 1", 2); }},
        {"cancel", [](PostsService &s) { return s.cancel("p 1", 2); }},
        {"retry", [](PostsService &s) { return s.retry("p 1", 2); }},
    };
    for (const auto &[verb, send] : verbs) {
        const QString route = QStringLiteral("/api/posts/p%201/") + verb;
        // The function is copied into the lambda, because the call runs later in expectRequests,
        // when the loop's own names are gone. The raw string starts with the space that parts the
        // path from the body.
        calls.push_back({call<VornPostDetail>([&, send = send] { return send(p); }), route, postAnswer,
                         "POST " + route + R"( {"version":2})"});
    }
    expectRequests(calls);
    // Scripted again because expectRequests leaves the server with the last call's route, which is
    // not this one.
    scriptRoutes(*server, {{"/api/posts/p", {200, postAnswer}}});
    EXPECT_EQ(run(p.get("p")).post.version, 2);
}
