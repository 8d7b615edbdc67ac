#include "VornAPIKit/Models/MessageRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

Conversation Conversation::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    Conversation c;
    c.id = r.text("id");
    c.kind = r.text("type", QStringLiteral("dm"));
    c.displayName = r.text("display_name", {});
    c.snippet = r.optionalText("snippet");
    c.lastMessageAt = r.text("last_message_at", {});
    c.lastMessageAtIso = r.optionalText("last_message_at_iso");
    return c;
}

nlohmann::ordered_json Conversation::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("snippet", snippet)
        .text("type", kind)
        .text("display_name", displayName)
        .text("last_message_at", lastMessageAt)
        .text("last_message_at_iso", lastMessageAtIso)
        .done();
}

Reaction Reaction::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("emoji"), r.integer("count"), r.flag("mine")};
}

nlohmann::ordered_json Reaction::toWire() const
{
    return WireWriter().text("emoji", emoji).integer("count", count).flag("mine", mine).done();
}

Message Message::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    Message m;
    m.id = r.text("id");
    m.author = r.text("author", QStringLiteral("user"));
    m.userId = r.optionalText("user_id");
    m.userName = r.optionalText("user_name");
    m.avatarUrl = r.optionalText("avatar_url");
    m.content = r.text("content", {});
    m.createdAt = r.text("created_at", {});
    m.createdAtIso = r.optionalText("created_at_iso");
    m.reactions = r.listOr<Reaction>("reactions");
    return m;
}

nlohmann::ordered_json Message::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("author", author)
        .text("content", content)
        .records("reactions", reactions)
        .text("user_id", userId)
        .text("user_name", userName)
        .text("avatar_url", avatarUrl)
        .text("created_at", createdAt)
        .text("created_at_iso", createdAtIso)
        .done();
}

QList<MessageAttachment> Message::attachments() const { return MessageAttachment::split(content).attachments; }

QString Message::bodyText() const { return MessageAttachment::split(content).text; }

Participant Participant::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    Participant p;
    p.id = r.text("id");
    p.name = r.text("name");
    p.avatarUrl = r.optionalText("avatar_url");
    p.role = r.text("role");
    return p;
}

nlohmann::ordered_json Participant::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("role", role).text("avatar_url", avatarUrl).done();
}

DirectoryMember DirectoryMember::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("name"), r.text("email"), r.optionalText("avatar_url")};
}

nlohmann::ordered_json DirectoryMember::toWire() const
{
    return WireWriter().text("id", id).text("name", name).text("email", email).text("avatar_url", avatarUrl).done();
}

ImageUpload ImageUpload::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    ImageUpload upload;
    upload.id = r.text("id");
    upload.publicPath = r.text("public_path", MessageAttachment::imagePath(upload.id));
    upload.contentType = r.text("content_type", QStringLiteral("application/octet-stream"));
    upload.sizeBytes = r.integer("size_bytes", 0);
    upload.originalFilename = r.optionalText("original_filename");
    return upload;
}

nlohmann::ordered_json ImageUpload::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("public_path", publicPath)
        .text("content_type", contentType)
        .integer("size_bytes", sizeBytes)
        .text("original_filename", originalFilename)
        .done();
}

ConversationsEnvelope ConversationsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Conversation>("conversations")};
}

ThreadEnvelope ThreadEnvelope::decode(const JSONDecoder &decoder) { return {WireReader(decoder).list<Message>("messages")}; }

ConversationCreatedEnvelope ConversationCreatedEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).text("conversation_id")};
}

FindDMEnvelope FindDMEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).optionalText("conversation_id")};
}

ParticipantsEnvelope ParticipantsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Participant>("members")};
}

DirectoryEnvelope DirectoryEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<DirectoryMember>("members")};
}

size_t qHash(const Conversation &c, size_t seed)
{
    return hashCombine(seed, fieldsHash(c.id, c.kind, c.displayName, c.snippet, c.lastMessageAt, c.lastMessageAtIso));
}

size_t qHash(const Reaction &reaction, size_t seed)
{
    return hashCombine(seed, fieldsHash(reaction.emoji, reaction.count, reaction.mine));
}

size_t qHash(const Message &m, size_t seed)
{
    const size_t fields = fieldsHash(m.id, m.author, m.userId, m.userName, m.avatarUrl, m.content, m.createdAt, m.createdAtIso);
    return hashCombine(seed, hashCombine(fields, recordsHash(m.reactions)));
}

} // namespace VornAPIKit
