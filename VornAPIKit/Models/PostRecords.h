#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of the workspace's social posts: posts with their statuses, media, publishing attempts
// and the actions open to the user, pages of a listing, the accounts posts go to, and the drafts
// and patches a client writes. Time stamps stay the platform's texts.

inline constexpr std::array<VornPostStatus, 9> allPostStatuses{
    VornPostStatus::draft,     VornPostStatus::pendingApproval, VornPostStatus::approved,
    VornPostStatus::scheduled, VornPostStatus::posting,         VornPostStatus::published,
    VornPostStatus::failed,    VornPostStatus::withdrawn,       VornPostStatus::unknown};
// Every status but unknown.
inline constexpr std::array<VornPostStatus, 8> knownPostStatuses{
    VornPostStatus::draft,     VornPostStatus::pendingApproval, VornPostStatus::approved, VornPostStatus::scheduled,
    VornPostStatus::posting,   VornPostStatus::published,       VornPostStatus::failed,   VornPostStatus::withdrawn};

QString rawValue(VornPostStatus status);
// The word a listing filters by and a post built in code carries; none for unknown.
std::optional<QString> wireWord(VornPostStatus status);
QString label(VornPostStatus status); // scheduled reads "Queued"
bool isTerminal(VornPostStatus status);
bool isQueued(VornPostStatus status);
// Only the nine raw values, exactly.
std::optional<VornPostStatus> postStatus(const QString &raw);
// Any text: trimmed of spaces and line breaks, lower-cased, else unknown. Never fails.
VornPostStatus postStatusOfWord(const QString &word);

inline constexpr std::array<VornPostAction, 4> allPostActions{VornPostAction::draft, VornPostAction::submit,
                                                              VornPostAction::schedule, VornPostAction::postNow};
QString rawValue(VornPostAction action);
QString label(VornPostAction action);
bool isRelease(VornPostAction action);
std::optional<VornPostAction> postAction(const QString &raw);

// The codes a refused posts operation carries.
namespace VornPostsErrorCode {
inline const QString featureDisabled = QStringLiteral("feature_disabled");
inline const QString notFound = QStringLiteral("not_found");
inline const QString forbidden = QStringLiteral("forbidden");
inline const QString notYours = QStringLiteral("not_yours");
inline const QString versionConflict = QStringLiteral("version_conflict");
inline const QString invalidState = QStringLiteral("invalid_state");
inline const QString xNotBillable = QStringLiteral("x_not_billable");
inline const QString emptyBody = QStringLiteral("empty_body");
inline const QString unknownTarget = QStringLiteral("unknown_target");
inline const QString mediaUnsupported = QStringLiteral("media_unsupported");
} // namespace VornPostsErrorCode

// One account a post goes to.
struct VornPostTarget {
    QString accountId;
    QString provider;

    static VornPostTarget decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornPostTarget &) const = default;
};

// One social post. `statusWord` is the word as the platform sent it, written back unchanged.
struct VornPost {
    QString id;
    VornPostStatus status = VornPostStatus::unknown;
    QString statusWord;
    QString body;
    QList<VornPostTarget> targets;
    std::optional<QString> scheduledAt;
    std::optional<QString> postedAt;
    std::optional<QString> approvedBy;
    std::optional<QString> approvedAt;
    QString createdBy;
    int64_t version = 1;
    QString createdAt;
    QString updatedAt;
    std::optional<JSONValue> overrides;

    // A post built in code: without a word of its own it carries its status's wire word.
    static VornPost make(QString id, VornPostStatus status, std::optional<QString> statusWord, QString body,
                         QList<VornPostTarget> targets, std::optional<QString> scheduledAt,
                         std::optional<QString> postedAt, std::optional<QString> approvedBy,
                         std::optional<QString> approvedAt, QString createdBy, int64_t version, QString createdAt,
                         QString updatedAt, std::optional<JSONValue> overrides);
    static VornPost decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;

    // The first non-empty line, trimmed; "Post" when that is blank.
    QString firstLine() const;
    // The targets' provider words, each once, in order of first appearance.
    QStringList providers() const;
    bool operator==(const VornPost &) const = default;
};

// One medium attached to a stored post.
struct VornPostMedia {
    QString id;
    QString kind = QStringLiteral("image");
    QString url;
    std::optional<QString> mimeType;
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    int64_t position = 0;

    static VornPostMedia decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornPostMedia &) const = default;
};

// A medium named by a new post or a change.
struct VornPostMediaRef {
    QString url;
    QString kind;
    std::optional<QString> mimeType;

    static VornPostMediaRef decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornPostMediaRef &) const = default;
};

// One attempt to publish a post to one target.
struct VornPostAttempt {
    QString id;
    QString accountId;
    QString provider;
    int64_t attemptNumber = 1;
    QString status;
    std::optional<QString> platformPostId;
    std::optional<QString> platformPostUrl;
    std::optional<QString> errorMessage;
    std::optional<QString> nextRetryAt;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;

    // Read from "status", else "attempt_status"; written only as "status".
    static VornPostAttempt decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool succeeded() const { return status == u"success"; }
    bool operator==(const VornPostAttempt &) const = default;
};

// What the current user may do with a post now.
struct VornPostActions {
    bool edit = false;
    bool submit = false;
    bool approve = false;
    bool reject = false;
    bool cancel = false;
    bool retry = false;
    bool postNow = false;
    bool schedule = false;

    static const VornPostActions none;
    static VornPostActions decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Approving, posting now or scheduling is open.
    bool releases() const { return approve || postNow || schedule; }
    bool operator==(const VornPostActions &) const = default;
};

// One post opened.
struct VornPostDetail {
    VornPost post;
    QList<VornPostMedia> media;
    QList<VornPostAttempt> attempts;
    VornPostActions can;

    static VornPostDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    const QString &id() const { return post.id; }
    bool operator==(const VornPostDetail &) const = default;
};

// One page of a post listing.
struct PostPage {
    QList<VornPost> posts;
    int64_t count = 0;
    int64_t limit = 1;
    int64_t offset = 0;
    bool hasMore = false;

    // Without a count the page counts its posts.
    static PostPage make(QList<VornPost> posts, std::optional<int64_t> count, int64_t limit, int64_t offset, bool hasMore);
    static PostPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Where the next page starts: past this page's posts, while there are more.
    std::optional<int64_t> nextOffset() const;
    bool operator==(const PostPage &) const = default;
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
    std::optional<int64_t> charLimit;
    std::optional<JSONValue> cadence;
    bool canDisconnect = false;

    // Read from "status", else "account_status"; written only as "status".
    static VornSocialAccount decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool isActive() const { return status == u"active"; }
    bool operator==(const VornSocialAccount &) const = default;
};

// A network the workspace may still connect.
struct VornConnectableProvider {
    QString provider;
    bool enabled = false;
    std::optional<QString> reason;

    static VornConnectableProvider decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    const QString &id() const { return provider; }
    bool operator==(const VornConnectableProvider &) const = default;
};

// The answer of the accounts request.
struct VornPostsAccounts {
    QList<VornSocialAccount> accounts;
    QList<VornConnectableProvider> connectable;

    static VornPostsAccounts decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // The limit of the first account with this id; the provider's limit is not looked up.
    std::optional<int64_t> charLimit(const QString &accountId) const;
    bool operator==(const VornPostsAccounts &) const = default;
};

// The content of a new post; the body is kept as typed.
struct VornPostDraft {
    QString body;
    QList<VornPostTarget> targets;
    QList<VornPostMediaRef> media;
    std::optional<QString> scheduledAt;
    std::optional<JSONValue> overrides;

    static VornPostDraft decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornPostDraft &) const = default;
};

// A change of a post: a field left out keeps the post's own; a list given replaces the whole list.
struct VornPostPatch {
    std::optional<QString> body;
    std::optional<QList<VornPostTarget>> targets;
    std::optional<QList<VornPostMediaRef>> media;
    std::optional<QString> scheduledAt;
    std::optional<JSONValue> overrides;

    static VornPostPatch decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornPostPatch &) const = default;
};

size_t qHash(const VornPostTarget &target, size_t seed = 0);
size_t qHash(const VornPost &post, size_t seed = 0);
size_t qHash(const VornPostMedia &media, size_t seed = 0);
size_t qHash(const VornPostMediaRef &media, size_t seed = 0);
size_t qHash(const VornPostAttempt &attempt, size_t seed = 0);
size_t qHash(const VornPostActions &actions, size_t seed = 0);
size_t qHash(const VornPostDetail &detail, size_t seed = 0);
size_t qHash(const VornSocialAccount &account, size_t seed = 0);
size_t qHash(const VornConnectableProvider &provider, size_t seed = 0);

} // namespace VornAPIKit
