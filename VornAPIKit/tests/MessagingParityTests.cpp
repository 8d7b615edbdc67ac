// The in-memory chat, notifications, search, mailboxes, outgoing mail and posts answer what the
// platform would: each answer, served by the scripted loopback server to the services over HTTP,
// reads back as the same record.
#include "LiveTestSupport.h"

#include "VornAPIKit/Live/LiveBackend.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EmailRecords.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/PostRecords.h"
#include "VornAPIKit/Models/StoredFile.h"
#include "VornAPIKit/Models/VornNotification.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/SearchService.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

namespace ES = MemoryEmailSeed;

// Holds both sides of a comparison. A test asks the in-memory service first, turns the record into
// JSON and lets the HTTP client read that from the scripted server. A member the JSON leaves out
// cannot come back with its value, so the equality fails if memory held something there.
class MessagingParityTest : public ScriptedServerTest {
protected:
    // Signs the in-memory side in without a sign-in call. The constructor body runs after the
    // members are built, so memory already exists.
    MessagingParityTest() { memory.credentials()->save({"a", "r", 1}); }

    // The live answer to `call` when the server answers `route` with `wire`.
    template<typename T, typename Call>
    void expectAlike(const QString &route, const T &fromMemory, const nlohmann::ordered_json &wire, Call call)
    {
        // The route has to be scripted before the request goes out, which is why the request comes
        // in as a function and is called on the next line.
        scriptRoutes(*server, {{route, {200, QByteArray::fromStdString(wire.dump())}}});
        EXPECT_EQ(run(call()), fromMemory) << route.toStdString();
    }
    template<typename T>
    static nlohmann::ordered_json wireList(const char *key, const QList<T> &items)
    {
        // Made an array at once: a default JSON value is null, so an empty list would otherwise be
        // sent as null instead of [].
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T &item : items)
            array.push_back(item.toWire());
        return {{key, array}};
    }

    MemoryBackend memory{MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test")};
    std::shared_ptr<LiveBackend> live = liveBackend();
};

// A hit as the platform writes it: each kind under its own member names.
nlohmann::ordered_json hitWire(const SearchHit &hit)
{
    // The names stand in the order id, title, detail. A task hit thus writes its id as task_id,
    // its title as name and its detail as status.
    const std::map<SearchHit::Kind, std::array<const char *, 3>> members{
        {SearchHit::Kind::doc, {"id", "title", "snippet"}},           {SearchHit::Kind::task, {"task_id", "name", "status"}},
        {SearchHit::Kind::app, {"app_id", "name", "description"}},    {SearchHit::Kind::message, {"conversation_id", "title", "snippet"}},
        {SearchHit::Kind::device, {"device_id", "name", "platform"}}, {SearchHit::Kind::file, {"file_id", "name", "content_type"}}};
    // The hit must have a kind, and at() throws for one that the table lacks, so a new kind needs
    // a row of its own above.
    const auto &names = members.at(*hit.kind);
    return {{"kind", SearchHit::word(*hit.kind).toStdString()},
            {names[0], hit.id.toStdString()},
            {names[1], hit.title.toStdString()},
            {names[2], hit.detail.toStdString()}};
}

nlohmann::ordered_json savedWire(const VornEmailSavedFile &file)
{
    nlohmann::ordered_json inner = {{"id", file.id.toStdString()}, {"name", file.name.toStdString()},
                                    {"mime_type", file.mimeType.toStdString()}, {"href", file.href.toStdString()}};
    // An absent size is left out rather than written as 0 or null, and must read back as absent.
    // The note below works the same way, outside the nested file object.
    if (file.size)
        inner["size"] = *file.size;
    nlohmann::ordered_json wire = {{"file", inner},
                                   {"library", file.library.toStdString()},
                                   {"from_thread", file.fromThread.toStdString()},
                                   {"message_id", file.messageId.toStdString()},
                                   {"attachment_id", file.attachmentId.toStdString()}};
    if (file.note)
        wire["note"] = file.note->toStdString();
    return wire;
}

} // namespace

TEST_F(MessagingParityTest, ChatNotificationsAndSearchReadBackEqual)
{
    auto chat = memory.messages();
    // Sent first, so that the thread compared below includes a message made by the in-memory
    // service as well as what the seed holds.
    run(chat->send("c-launch", "hello there", "ws-harbex"));
    const QList<Conversation> conversations = run(chat->conversations("ws-harbex"));
    expectAlike("/api/messages", conversations, wireList("conversations", conversations),
                [&] { return live->messages()->conversations("ws-harbex"); });
    // Taken before the photo is sent further down. The server repeats this saved value, so later
    // changes to the in-memory thread do not disturb the comparison.
    const QList<Message> thread = run(chat->thread("c-launch", "ws-harbex"));
    expectAlike("/api/messages/c-launch", thread, wireList("messages", thread),
                [&] { return live->messages()->thread("c-launch", "ws-harbex"); });
    const QList<Participant> participants = run(chat->participants("c-launch", "ws-harbex"));
    expectAlike("/api/messages/c-launch/members", participants, wireList("members", participants),
                [&] { return live->messages()->participants("c-launch", "ws-harbex"); });
    const QList<DirectoryMember> directory = run(chat->directory("", "ws-harbex"));
    expectAlike("/api/messages/members", directory, wireList("members", directory),
                [&] { return live->messages()->directory("", "ws-harbex"); });
    // The three bytes are no real picture; the name and the declared type are enough for the
    // upload to be taken.
    const ImageUpload photo = run(chat->sendPhoto("c-launch", "a.png", "image/png", "PNG", "ws-harbex"));
    expectAlike("/api/messages/c-launch/photo", photo, photo.toWire(),
                [&] { return live->messages()->sendPhoto("c-launch", "a.png", "image/png", "PNG", "ws-harbex"); });

    const NotificationPage page = run(memory.notifications()->list(10));
    expectAlike("/api/notifications", page, page.toWire(), [&] { return live->notifications()->list(10); });

    const QList<SearchHit> hits = run(memory.search()->search("a", QString("all"), std::nullopt));
    // Two empty lists would compare equal without hitWire() ever being used, so the test stops
    // here if the search finds nothing.
    ASSERT_FALSE(hits.isEmpty());
    nlohmann::ordered_json results = nlohmann::ordered_json::array();
    for (const SearchHit &hit : hits)
        results.push_back(hitWire(hit));
    expectAlike("/api/search", hits, nlohmann::ordered_json{{"results", results}},
                [&] { return live->search()->search("a", QString("all"), std::nullopt); });
}

TEST_F(MessagingParityTest, MailboxesAndOutgoingMailReadBackEqual)
{
    auto mail = memory.email();
    const VornEmailAccounts accounts = run(mail->accounts());
    expectAlike("/api/email/accounts", accounts, accounts.toWire(), [&] { return live->email()->accounts(); });
    const VornEmailThreadPage page = run(mail->threads(VornEmailFolder::inbox, ES::account, std::nullopt, 2, 1));
    expectAlike("/api/email/threads", page, page.toWire(),
                [&] { return live->email()->threads(VornEmailFolder::inbox, ES::account, std::nullopt, 2, 1); });
    const VornEmailThreadDetail detail = run(mail->thread(ES::sentReply));
    expectAlike("/api/email/threads/" + ES::sentReply, detail, detail.toWire(), [&] { return live->email()->thread(ES::sentReply); });
    // The path ends in the name of the action, and the answer wraps the record in an object under
    // thread, unlike the bare records around it.
    const VornEmailThread triaged = run(mail->triage(ES::storeStatus, VornEmailTriage::read));
    expectAlike("/api/email/threads/" + ES::storeStatus + "/read", triaged, nlohmann::ordered_json{{"thread", triaged.toWire()}},
                [&] { return live->email()->triage(ES::storeStatus, VornEmailTriage::read); });
    const VornEmailSummaryPrefs prefs = run(mail->setSummary(false));
    expectAlike("/api/email/summary", prefs, prefs.toWire(), [&] { return live->email()->setSummary(false); });
    const VornEmailSavedFile saved = run(mail->saveToWorkspace(ES::hostingInvoice, ES::invoiceMessage, ES::invoiceAttachment, QString("x")));
    // The path names the thread, then the message, then the attachment, in the order of the
    // arguments.
    expectAlike("/api/email/threads/" + ES::hostingInvoice + "/attachments/" + ES::invoiceMessage + "/" + ES::invoiceAttachment + "/save",
                saved, savedWire(saved),
                [&] { return live->email()->saveToWorkspace(ES::hostingInvoice, ES::invoiceMessage, ES::invoiceAttachment, QString("x")); });

    // Puts a stored file straight into the state, so that attachOutbound() below has an f-1 to
    // find without an upload.
    memory.state()->transact([](MemoryState::Turn &turn) {
        StoredFile file;
        file.id = "f-1";
        file.publicPath = "/files/f-1/report.pdf";
        file.contentType = "application/pdf";
        file.sizeBytes = 1200;
        turn.fields.files.append(file);
    });
    // Create, attach and release have to keep this order. The number passed goes up with the
    // mail's steps: 1 while it is new, 2 once the file is attached.
    const QString id = run(mail->createOutbound(std::nullopt, "juno@example.org", "", "Report", "Attached.")).id;
    run(mail->attachOutbound(id, 1, "f-1"));
    // A second mail without recipient or text, so that the list compared at the end holds a sparse
    // row next to the sent one.
    run(mail->createOutbound(std::nullopt, "", "", "Empty", ""));
    const VornEmailOutbound sent = run(mail->releaseOutbound(id, 2));
    expectAlike("/api/email/outbound/" + id + "/release", sent, sent.toWire(), [&] { return live->email()->releaseOutbound(id, 2); });
    const QList<VornEmailOutbound> rows = run(mail->outboundList());
    // Pins the count, because a mail lost in memory would be missing from both sides and still
    // compare equal.
    ASSERT_EQ(rows.size(), 2);
    expectAlike("/api/email/outbound", rows, wireList("outbound", rows), [&] { return live->email()->outboundList(); });
}

TEST_F(MessagingParityTest, PostsReadBackEqual)
{
    auto posts = memory.posts();
    const PostPage page = run(posts->list(std::nullopt, 3, 1));
    expectAlike("/api/posts", page, page.toWire(), [&] { return live->posts()->list(std::nullopt, 3, 1); });
    // The same seed constant gives the id for the in-memory call, the scripted path and the live
    // call, so the three cannot drift apart.
    const VornPostDetail detail = run(posts->get(MemoryPostsSeed::wishPost));
    expectAlike("/api/posts/" + MemoryPostsSeed::wishPost, detail, detail.toWire(),
                [&] { return live->posts()->get(MemoryPostsSeed::wishPost); });
    const VornPostsAccounts accounts = run(posts->accounts());
    expectAlike("/api/posts/accounts", accounts, accounts.toWire(), [&] { return live->posts()->accounts(); });
}
