#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/MessageAttachment.h"
#include "VornAPIKit/Models/PostRecords.h"
#include "VornAPIKit/Models/ServiceEnums.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of chat, notifications, search, e-mail and posts.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

// One row of a workspace's conversation list. Display times are the server's texts, never parsed.
struct Conversation {
    QString id;
    QString kind = QStringLiteral("dm"); // the wire's "type"
    QString displayName;
    std::optional<QString> snippet;
    QString lastMessageAt;
    std::optional<QString> lastMessageAtIso;

    static Conversation decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool isDirect() const { return kind == u"dm"; }
    bool operator==(const Conversation &) const = default;
};

// One emoji reaction on a message; every member is required.
struct Reaction {
    QString emoji;
    int64_t count = 0;
    bool mine = false;

    static Reaction decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Reaction &) const = default;
};

// One message of a thread. Its text may hold attachment lines (MessageAttachment).
struct Message {
    QString id;
    QString author = QStringLiteral("user"); // "dyra" for the platform's agent
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> avatarUrl;
    QString content;
    QString createdAt;
    std::optional<QString> createdAtIso;
    QList<Reaction> reactions;

    static Message decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool isAgent() const { return author == u"dyra"; }
    // The two halves of the content's split, taken afresh each time.
    QList<MessageAttachment> attachments() const;
    QString bodyText() const;
    bool operator==(const Message &) const = default;
};

// A member of one conversation.
struct Participant {
    QString id;
    QString name;
    std::optional<QString> avatarUrl;
    QString role;

    static Participant decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Participant &) const = default;
};

// A workspace member offered when a conversation is started.
struct DirectoryMember {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;

    static DirectoryMember decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DirectoryMember &) const = default;
};

// The answer of a photo upload into a conversation.
struct ImageUpload {
    QString id;
    QString publicPath;
    QString contentType = QStringLiteral("application/octet-stream");
    int64_t sizeBytes = 0;
    std::optional<QString> originalFilename;

    static ImageUpload decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ImageUpload &) const = default;
};

// The one-member answers of the messages endpoints; read only.
struct ConversationsEnvelope {
    QList<Conversation> conversations;
    static ConversationsEnvelope decode(const JSONDecoder &decoder);
};
struct ThreadEnvelope {
    QList<Message> messages;
    static ThreadEnvelope decode(const JSONDecoder &decoder);
};
struct ConversationCreatedEnvelope {
    QString conversationId;
    static ConversationCreatedEnvelope decode(const JSONDecoder &decoder);
};
struct FindDMEnvelope {
    std::optional<QString> conversationId; // none: no direct conversation with that member yet
    static FindDMEnvelope decode(const JSONDecoder &decoder);
};
struct ParticipantsEnvelope {
    QList<Participant> members;
    static ParticipantsEnvelope decode(const JSONDecoder &decoder);
};
struct DirectoryEnvelope {
    QList<DirectoryMember> members;
    static DirectoryEnvelope decode(const JSONDecoder &decoder);
};

size_t qHash(const Conversation &conversation, size_t seed = 0);
size_t qHash(const Reaction &reaction, size_t seed = 0);
size_t qHash(const Message &message, size_t seed = 0);

struct VornEmailAccounts {
    JSONValue accounts;
    QString connectPath;
    bool sendEnabled = false;
    bool operator==(const VornEmailAccounts &) const = default;
};

struct VornEmailOutbound {
    QString id;
    QString status;
    int version = 0;
    QString accountId;
    QString to;
    QString cc;
    QString subject;
    QString body;
    bool operator==(const VornEmailOutbound &) const = default;
};

struct VornEmailOutboundFields {
    std::optional<QString> to;
    std::optional<QString> cc;
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<QString> accountId;
    bool operator==(const VornEmailOutboundFields &) const = default;
};

struct VornEmailSavedFile {
    QString id;
    QString name;
    QString mimeType;
    int64_t size = 0;
    QString href;
    bool library = false;
    QString fromThread;
    QString messageId;
    bool operator==(const VornEmailSavedFile &) const = default;
};

struct VornEmailSummaryPrefs {
    bool enabled = false;
    std::optional<int> hourUtc;
    QString lastSummarizedAt;
    QString folderId;
    bool operator==(const VornEmailSummaryPrefs &) const = default;
};

struct VornEmailThread {
    QString id;
    QString accountId;
    QString accountEmail;
    QString subject;
    QString snippet;
    QString fromName;
    QString fromEmail;
    bool isUnread = false;
    int messageCount = 0;
    std::optional<QString> lastMessageAt;
    bool hasAttachments = false;
    bool gold = false; // a priority thread
    bool lead = false; // a sales lead
    QStringList labels;
    bool operator==(const VornEmailThread &) const = default;
};

struct VornEmailThreadDetail {
    JSONValue thread;
    JSONValue messages;
    JSONValue note;
    bool operator==(const VornEmailThreadDetail &) const = default;
};

struct VornEmailThreadPage {
    JSONValue threads;
    bool hasMore = false;
    QString folder;
    QString account;
    bool operator==(const VornEmailThreadPage &) const = default;
};

// One connected mailbox.
struct VornEmailAccount {
    QString id;
    QString email;
    bool isActive = false;
    QString syncStatus;
    std::optional<QString> lastSyncedAt;
    bool revoked = false;
    bool operator==(const VornEmailAccount &) const = default;
};

// One attachment of a mail, fetched under its href.
struct VornEmailAttachment {
    QString id;
    QString filename;
    QString mimeType;
    std::optional<int64_t> size;
    QString href;
    bool operator==(const VornEmailAttachment &) const = default;
};

// One message of an opened mail thread.
struct VornEmailMessage {
    QString id;
    QString fromName;
    QString fromEmail;
    QStringList to;
    QStringList cc;
    std::optional<QString> date;
    bool isUnread = false;
    QString snippet;
    std::optional<QString> bodyText;
    std::optional<QString> bodyHtml;
    bool hasAttachments = false;
    QList<VornEmailAttachment> attachments;
    bool operator==(const VornEmailMessage &) const = default;
};

} // namespace VornAPIKit
