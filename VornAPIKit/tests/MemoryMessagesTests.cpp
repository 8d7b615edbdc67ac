/*
 * Runs the in-memory messages service against seeded demo data and checks what it stores, what it
 * refuses and which events it emits. A test builds its own Chat, whose service works on the same
 * state and credential store that the test holds, so the event counter, the event ring and the
 * sign-in can be inspected or changed from outside the service. Results are unwrapped with run()
 * when a value is expected and with errorOf() when a refusal is. The last test needs no service:
 * it checks how an image id is read out of an address.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryMessagesService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/EventsFrame.h"
#include "VornAPIKit/Models/MessageAttachment.h"
#include "VornAPIKit/Models/MessageRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Seeded conversation that heads the list at the start and already holds two messages; several
// size checks below count on that.
const QString direct = QStringLiteral("c-theo");

struct Chat {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    // Must stay declared after state and store: members are initialised in declaration order, and
    // the service is built from both.
    MemoryMessagesService service{state, store};

    // Signs the user in. With an empty store the calls answer unauthorized, as the end of the
    // refusals test shows.
    Chat() { store->save({"a", "r", 1}); }

    // Keeps the order of the service's list, because a conversation's place in it is part of what
    // is tested.
    QStringList conversationIds()
    {
        QStringList ids;
        for (const Conversation &conversation : run(service.conversations("ws-harbex")))
            ids << conversation.id;
        return ids;
    }
};

VornError rejected(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

TEST(MemoryMessagesService, SendingMovesTheConversationUpAndEmitsTwoChanges)
{
    Chat chat;
    // c-launch has to start in second place, or its move to the front would prove nothing.
    ASSERT_EQ(chat.conversationIds(), (QStringList{direct, "c-launch"}));
    const int64_t seq = chat.state->eventSeq();
    // Ten characters longer than the 120 the snippet keeps, so the cut is visible.
    const QString text = QString(130, u'x');
    // send() answers with the thread as it now stands, not just the new message: one seeded
    // message plus this one makes two.
    const QList<Message> thread = run(chat.service.send("c-launch", text, "ws-harbex"));
    ASSERT_EQ(thread.size(), 2);
    const Message &sent = thread.back();
    EXPECT_TRUE(sent.id.startsWith("m-"));
    EXPECT_EQ(sent.userId, DemoPeople::userId);
    EXPECT_EQ(sent.userName, DemoPeople::userName);
    EXPECT_EQ(sent.content, text);

    const QList<Conversation> conversations = run(chat.service.conversations("ws-harbex"));
    EXPECT_EQ(conversations.front().id, "c-launch");
    EXPECT_EQ(conversations.front().snippet, text.left(120));
    EXPECT_EQ(conversations.front().lastMessageAt, sent.createdAt);

    // The ring is held in a local because change() hands out pointers, which are read until the
    // end of the test.
    const auto ring = chat.state->ring();
    // Fatal on purpose: with fewer than two frames in the ring, ring.size() - 2 would wrap around
    // to a huge index.
    ASSERT_EQ(chat.state->eventSeq(), seq + 2);
    const EventsChange *created = ring[ring.size() - 2].change();
    const EventsChange *updated = ring.back().change();
    ASSERT_TRUE(created && updated);
    EXPECT_EQ(created->kind, "message.created");
    EXPECT_EQ(created->id, sent.id);
    EXPECT_EQ(updated->kind, "conversation.updated");
    EXPECT_EQ(updated->id, "c-launch");
}

TEST(MemoryMessagesService, RefusalsLeaveTheStateAsItWas)
{
    Chat chat;
    const int64_t seq = chat.state->eventSeq();
    // Spaces and tabs alone count as no body. A line break does not, as the send further down
    // shows.
    EXPECT_EQ(errorOf(chat.service.send(direct, " \t ", "ws")), rejected(400, "body_required"));
    EXPECT_EQ(errorOf(chat.service.send("c-none", "hi", "ws")), rejected(404, "not_found"));
    EXPECT_EQ(errorOf(chat.service.thread("c-none", "ws")), rejected(404, "not_found"));
    // This row has good bytes and an unknown conversation, the next a known conversation and no
    // bytes, so each refusal has a single cause.
    EXPECT_EQ(errorOf(chat.service.sendPhoto("c-none", "a.png", "image/png", "x", "ws")), rejected(404, "not_found"));
    EXPECT_EQ(errorOf(chat.service.sendPhoto(direct, "a.png", "image/png", {}, "ws")), rejected(400, "bad_image"));
    EXPECT_EQ(errorOf(chat.service.attachmentData("/files/x")), rejected(400, "bad_attachment_path"));
    // The address is well formed here, so the refusal is a missing image (404) and not a bad path
    // (400).
    EXPECT_EQ(errorOf(chat.service.attachmentData("/images/img-9/file")), rejected(404, "not_found"));
    // The counter alone would miss a message stored without an event, so the length of the thread
    // is checked too. Both checks must come before the line break is sent, which does change the
    // state.
    EXPECT_EQ(chat.state->eventSeq(), seq);
    EXPECT_EQ(run(chat.service.thread(direct, "ws")).size(), 2);

    // A line break is a message.
    EXPECT_EQ(run(chat.service.send(direct, "\n", "ws")).back().content, "\n");

    chat.store->clear();
    EXPECT_EQ(errorOf(chat.service.conversations("ws")), VornError::unauthorized());
    EXPECT_EQ(errorOf(chat.service.send(direct, "hi", "ws")), VornError::unauthorized());
    // The same address gave not_found while signed in, so the sign-in is checked before the image
    // is looked up.
    EXPECT_EQ(errorOf(chat.service.attachmentData("/images/img-9/file")), VornError::unauthorized());
}

TEST(MemoryMessagesService, AThreadOutsideTheListTakesTheMessageSilently)
{
    Chat chat;
    // Adds a thread with no matching row in the conversation list. The counter is read after this
    // edit, so it measures the send alone.
    chat.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.threads["c-hidden"] = {}; });
    const int64_t seq = chat.state->eventSeq();
    // An unlisted thread still takes messages, where an unknown id such as c-none is refused. What
    // is missing is the pair of events a listed conversation would emit.
    EXPECT_EQ(run(chat.service.send("c-hidden", "hello", "ws")).size(), 1);
    EXPECT_EQ(chat.state->eventSeq(), seq);
    EXPECT_FALSE(chat.conversationIds().contains("c-hidden"));
}

TEST(MemoryMessagesService, NewConversationsTakeTheirKindAndName)
{
    // A known recipient makes a dm named after that person. The channel flag changes the kind but
    // not the name, so "Ignored" is dropped. A recipient nobody knows counts as none: u-nobody
    // with the name "Crew" becomes a group called "Crew". With neither recipient nor name, the
    // group is called "New conversation".
    const struct {
        std::optional<QString> recipient, name;
        bool channel;
        const char *kind, *displayName;
    } cases[] = {
        {DemoPeople::secondId, std::nullopt, false, "dm", "Theo Brandt"},
        {DemoPeople::secondId, QStringLiteral("Ignored"), true, "channel", "Theo Brandt"},
        {std::nullopt, std::nullopt, false, "group", "New conversation"},
        {std::nullopt, QStringLiteral(""), false, "group", ""},
        {QStringLiteral("u-nobody"), QStringLiteral("Crew"), false, "group", "Crew"},
    };
    for (const auto &c : cases) {
        // A fresh Chat for each row, so front() and the counter are not affected by conversations
        // made in earlier rows.
        Chat chat;
        const int64_t seq = chat.state->eventSeq();
        const QString id = run(chat.service.createConversation("ws", c.recipient, c.name, {}, c.channel));
        // A new conversation goes to the front of the list although it has no message yet.
        const Conversation made = run(chat.service.conversations("ws")).front();
        EXPECT_EQ(made.id, id);
        EXPECT_EQ(made.kind, c.kind) << c.displayName;
        EXPECT_EQ(made.displayName, c.displayName);
        // Creating a conversation emits no event, unlike sending into a listed one.
        EXPECT_EQ(chat.state->eventSeq(), seq);
        EXPECT_TRUE(run(chat.service.thread(id, "ws")).isEmpty());
        EXPECT_EQ(run(chat.service.send(id, "first", "ws")).size(), 1);
    }
}

TEST(MemoryMessagesService, PeopleAndDirectMessages)
{
    Chat chat;
    // The recipient need not be a whole user id: "u-" finds the direct conversation, while
    // "u-ines" finds none, which is an empty result and not an error.
    const struct {
        QString recipient;
        std::optional<QString> found;
    } dms[] = {{DemoPeople::secondId, direct}, {"u-ines", std::nullopt}, {"", direct}, {"u-", direct}};
    for (const auto &c : dms)
        EXPECT_EQ(run(chat.service.findDM(c.recipient, "ws")), c.found) << c.recipient.toStdString();

    // An unknown conversation is no error here: the same id that thread() refuses still gets three
    // people.
    const QList<Participant> people = run(chat.service.participants("c-none", "ws"));
    ASSERT_EQ(people.size(), 3);
    EXPECT_EQ(std::count_if(people.begin(), people.end(), [](const Participant &p) { return p.role == u"owner"; }), 1);
    EXPECT_EQ(people.front().role, "owner");

    // The search ignores case, since "THEO" finds the second person, and a query without a match
    // gives an empty list.
    const struct {
        const char *query;
        QStringList ids;
    } lookups[] = {{"", {DemoPeople::secondId, DemoPeople::thirdId}}, {"THEO", {DemoPeople::secondId}},
                   {"mara", {}}, {"zz", {}}};
    for (const auto &c : lookups) {
        QStringList ids;
        for (const DirectoryMember &member : run(chat.service.directory(c.query, "ws")))
            ids << member.id;
        EXPECT_EQ(ids, c.ids) << c.query;
    }
}

TEST(MemoryMessagesService, APhotoIsStoredAndReadBackByItsAddress)
{
    Chat chat;
    // The bytes are no real PNG. They are stored as they come, and the same bytes must come back.
    const ImageUpload upload = run(chat.service.sendPhoto(direct, "wave.png", "image/png", "PNGDATA", "ws"));
    EXPECT_EQ(upload.publicPath, MessageAttachment::imagePath(upload.id));
    // Surrounding spaces, scheme and host are all ignored; the path alone selects the image.
    EXPECT_EQ(run(chat.service.attachmentData("  https://harbex.test" + upload.publicPath + " ")), "PNGDATA");
    EXPECT_EQ(run(chat.service.thread(direct, "ws")).size(), 2); // the photo is not a message
}

TEST(MessageAttachment, ReadsImageIdsOnlyFromImageAddresses)
{
    // The path must be exactly /images/, an id, then /file. Spaces around it and a host before it
    // are dropped, but anything after /file is refused. Letters, digits, hyphen and underscore
    // pass in an id; an empty id or ".." does not.
    const struct {
        const char *path;
        std::optional<QString> id;
    } cases[] = {
        {"/images/img-101/file", "img-101"},
        {" /images/a_B-9/file ", "a_B-9"},
        {"https://x.test/images/id/file", "id"},
        {"/images/id/file/more", std::nullopt},
        {"/images//file", std::nullopt},
        {"/images/../file", std::nullopt},
        {"/images/id", std::nullopt},
        {"/image/id/file", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageAttachment::imageId(c.path), c.id) << c.path;
}
