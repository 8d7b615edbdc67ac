/*
 * Pins how the chat records are read from JSON and written back. The first test decodes small
 * texts to fix the defaults, the difference between absent and empty values, and the inputs that
 * must fail a whole reply. The second gives records together with the keys expected in their
 * written form, in order, and checks that equal messages hash alike.
 */
#include "WireChecks.h"

#include "VornAPIKit/Models/MessageRecords.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

TEST(ChatRecords, DefaultsAndWhatFailsTheReply)
{
    const Conversation bare = decodeText<Conversation>(R"({"id": "c1"})");
    // Kind falls back to dm, and the display name and time to empty texts, while the snippet and
    // ISO time stay absent.
    EXPECT_EQ(bare, (Conversation{"c1", "dm", "", std::nullopt, "", std::nullopt}));
    EXPECT_TRUE(bare.isDirect());
    const Conversation group = decodeText<Conversation>(R"({"id": "c", "type": "group", "display_name": null})");
    EXPECT_EQ(group.kind, "group");
    EXPECT_FALSE(group.isDirect());
    // The kind is compared exactly: another letter case or a leading space is no longer a direct
    // conversation.
    EXPECT_FALSE(decodeText<Conversation>(R"({"id": "c", "type": "DM"})").isDirect());
    EXPECT_FALSE(decodeText<Conversation>(R"({"id": "c", "type": " dm"})").isDirect());
    // An empty snippet is a value of its own and does not equal a missing one.
    EXPECT_NE(bare, decodeText<Conversation>(R"({"id": "c1", "snippet": ""})"));

    // An explicit null must give the same defaults as a missing key.
    for (const char *text : {R"({"id": "m"})", R"({"id": "m", "author": null, "reactions": null})"}) {
        const Message message = decodeText<Message>(text);
        EXPECT_EQ(message.author, "user");
        EXPECT_FALSE(message.isAgent());
        EXPECT_TRUE(message.content.isEmpty() && message.createdAt.isEmpty() && message.reactions.isEmpty());
        EXPECT_FALSE(message.userId || message.userName || message.avatarUrl || message.createdAtIso);
    }
    EXPECT_TRUE(decodeText<Message>(R"({"id": "m", "author": "dyra"})").isAgent());
    const Message iso = decodeText<Message>(R"({"id": "m", "created_at_iso": "2026-09-01T10:00:00Z"})");
    EXPECT_EQ(iso.createdAtIso, "2026-09-01T10:00:00Z");
    // The ISO time is not copied into the display time; each key fills only its own field.
    EXPECT_EQ(iso.createdAt, "");
    // In the raw literal \n is a JSON escape, so the decoded content has two lines. The image path
    // line becomes attachment i1 and leaves the body text.
    const Message split = decodeText<Message>(R"({"id": "m", "content": "Look\n/images/i1/file"})");
    EXPECT_EQ(split.bodyText(), "Look");
    EXPECT_EQ(split.attachments(), QList{MessageAttachment::image("i1")});

    EXPECT_EQ(decodeText<FindDMEnvelope>("{}").conversationId, std::nullopt);
    EXPECT_EQ(decodeText<FindDMEnvelope>(R"({"conversation_id": null})").conversationId, std::nullopt);
    EXPECT_TRUE(decodeText<ConversationsEnvelope>(R"({"conversations": []})").conversations.isEmpty());
    EXPECT_FALSE(decodeText<Participant>(R"({"id": "u", "name": "N", "role": "owner"})").avatarUrl);

    const ImageUpload upload = decodeText<ImageUpload>(R"({"id": "i1"})");
    // With no public_path given, the path is built from the id: i1 becomes /images/i1/file.
    EXPECT_EQ(upload, (ImageUpload{"i1", "/images/i1/file", "application/octet-stream", 0, std::nullopt}));

    // Rows decode to different types, so each carries its own check as a function pointer. One bad
    // element fails the envelope around it, as with the second conversation, which has no id; and
    // a number in quotes is not converted.
    const struct {
        const char *text;
        bool (*fails)(const char *);
    } failing[] = {
        {R"({"messages": [{"id": "m", "reactions": [{"emoji": "+1", "count": 2}]}]})", failsToDecode<ThreadEnvelope>},
        {R"({"messages": [{"id": "m", "content": 3}]})", failsToDecode<ThreadEnvelope>},
        {R"({"conversations": [{"id": "c", "type": null}, {"type": "dm"}]})", failsToDecode<ConversationsEnvelope>},
        {"{}", failsToDecode<ConversationCreatedEnvelope>},
        {"{}", failsToDecode<ConversationsEnvelope>},
        {"{}", failsToDecode<ThreadEnvelope>},
        {"{}", failsToDecode<ParticipantsEnvelope>},
        {"{}", failsToDecode<DirectoryEnvelope>},
        {R"({"members": [{"id": "u", "name": "N"}]})", failsToDecode<ParticipantsEnvelope>},
        {R"({"members": [{"id": "u", "name": "N"}]})", failsToDecode<DirectoryEnvelope>},
        {R"({"id": "i", "size_bytes": "3"})", failsToDecode<ImageUpload>},
        {R"({"public_path": "/images/i/file"})", failsToDecode<ImageUpload>},
    };
    for (const auto &c : failing)
        EXPECT_TRUE(c.fails(c.text)) << c.text;
}

TEST(ChatRecords, WrittenKeysInTheirOrderReadBackByPython)
{
    // Absent optionals write no key at all. When present, snippet comes right after id, although
    // it is the fourth member of the struct.
    expectWrittenAs<Conversation>({
        {decodeText<Conversation>(R"({"id": "c1"})"), {"id", "type", "display_name", "last_message_at"}},
        {Conversation{"c", "group", "Launch", "hi", "Sep 1", "2026-09-01T10:00:00Z"},
         {"id", "snippet", "type", "display_name", "last_message_at", "last_message_at_iso"}},
    });
    // Key order is independent of member order here too: reactions is the last member but the
    // fourth key.
    expectWrittenAs<Message>({
        {decodeText<Message>(R"({"id": "m"})"), {"id", "author", "content", "reactions", "created_at"}},
        {Message{"m", "dyra", "u", "Ines", "https://a/i.png", "Hé\n/images/x/file", "now", "iso", {{"🎸", 2, true}}},
         {"id", "author", "content", "reactions", "user_id", "user_name", "avatar_url", "created_at", "created_at_iso"}},
    });
    expectWrittenAs<Participant>({{Participant{"u", "Ines", "https://a", "owner"}, {"id", "name", "role", "avatar_url"}}});
    expectWrittenAs<DirectoryMember>({{DirectoryMember{"u", "Ines", "i@x", std::nullopt}, {"id", "name", "email"}}});
    // Defaults filled in while decoding are written out like received values, so a bare id grows
    // to four keys.
    expectWrittenAs<ImageUpload>({{decodeText<ImageUpload>(R"({"id": "i1"})"), {"id", "public_path", "content_type", "size_bytes"}},
                                  {ImageUpload{"i", "/p", "image/png", 9, "a.png"},
                                   {"id", "public_path", "content_type", "size_bytes", "original_filename"}}});
    const Message message = decodeText<Message>(R"({"id": "m", "reactions": [{"emoji": "x", "count": 1, "mine": false}]})");
    // Equal values must hash equally for use as keys in hashed containers; the copy includes a
    // reaction, so the nested list counts too.
    EXPECT_EQ(qHash(message), qHash(Message(message)));
}
