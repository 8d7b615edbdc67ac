#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of chat, notifications, search, e-mail and posts.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct Conversation {
    QString id;
    QString kind;
    QString displayName;
    QString snippet;
    QString lastMessageAt;
    std::optional<QString> lastMessageAtIso;
    bool operator==(const Conversation &) const = default;
};

struct DirectoryMember {
    QString id;
    QString name;
    QString email;
    QString avatarUrl;
    bool operator==(const DirectoryMember &) const = default;
};

struct ImageUpload {
    QString id;
    QString publicPath;
    QString contentType;
    int64_t sizeBytes = 0;
    QString originalFilename;
    bool operator==(const ImageUpload &) const = default;
};

struct Message {
    QString id;
    QString author;
    QString userId;
    QString userName;
    std::optional<QString> avatarUrl;
    QString content;
    QString createdAt;
    std::optional<QString> createdAtIso;
    JSONValue reactions;
    bool operator==(const Message &) const = default;
};

struct Participant {
    QString id;
    QString name;
    QString avatarUrl;
    QString role;
    bool operator==(const Participant &) const = default;
};

struct PostPage {
    JSONValue posts;
    int count = 0;
    int limit = 0;
    int offset = 0;
    bool hasMore = false;
    bool operator==(const PostPage &) const = default;
};

struct SearchHit {
    QString kind;
    QString id;
    QString title;
    QString detail;
    bool operator==(const SearchHit &) const = default;
};

struct VornConnectableProvider {
    QString provider;
    bool enabled = false;
    std::optional<QString> reason;
    bool operator==(const VornConnectableProvider &) const = default;
};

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

struct VornPostDetail {
    JSONValue post;
    JSONValue media;
    JSONValue attempts;
    JSONValue can;
    bool operator==(const VornPostDetail &) const = default;
};

struct VornPostDraft {
    QString body;
    JSONValue targets;
    JSONValue media;
    QString scheduledAt;
    JSONValue overrides;
    bool operator==(const VornPostDraft &) const = default;
};

struct VornPostPatch {
    QString body;
    JSONValue targets;
    JSONValue media;
    QString scheduledAt;
    JSONValue overrides;
    bool operator==(const VornPostPatch &) const = default;
};

struct VornPostsAccounts {
    JSONValue accounts;
    JSONValue connectable;
    bool operator==(const VornPostsAccounts &) const = default;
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

// One account a post goes to.
struct VornPostTarget {
    QString accountId;
    QString provider;
    bool operator==(const VornPostTarget &) const = default;
};

// One social post.
struct VornPost {
    QString id;
    QString status;
    std::optional<QString> statusWord;
    QString body;
    QList<VornPostTarget> targets;
    std::optional<QString> scheduledAt;
    std::optional<QString> postedAt;
    std::optional<QString> approvedBy;
    std::optional<QString> approvedAt;
    QString createdBy;
    int version = 1;
    QString createdAt;
    QString updatedAt;
    std::optional<JSONValue> overrides;
    bool operator==(const VornPost &) const = default;
};

// One medium attached to a stored post.
struct VornPostMedia {
    QString id;
    QString kind = QStringLiteral("image");
    QString url;
    std::optional<QString> mimeType;
    std::optional<int> width;
    std::optional<int> height;
    int position = 0;
    bool operator==(const VornPostMedia &) const = default;
};

// One attempt to publish a post to one target.
struct VornPostAttempt {
    QString id;
    QString accountId;
    QString provider;
    int attemptNumber = 1;
    QString status;
    std::optional<QString> platformPostId;
    std::optional<QString> platformPostUrl;
    std::optional<QString> errorMessage;
    std::optional<QString> nextRetryAt;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    bool operator==(const VornPostAttempt &) const = default;
};

// One connected social account of the workspace.
struct VornSocialAccount {
    QString id;
    QString provider;
    std::optional<QString> handle;
    QString status = QStringLiteral("active");
    std::optional<QString> connectedAt;
    std::optional<QString> expiresAt;
    std::optional<QString> lastError;
    std::optional<int> charLimit;
    std::optional<JSONValue> cadence;
    bool canDisconnect = false;
    bool operator==(const VornSocialAccount &) const = default;
};

} // namespace VornAPIKit
