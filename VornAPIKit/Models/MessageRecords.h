#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/EmailRecords.h"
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

// Records of chat: conversations, their messages and members, and photo uploads. The e-mail,
// post, notification and search records come in with this header.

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

} // namespace VornAPIKit
