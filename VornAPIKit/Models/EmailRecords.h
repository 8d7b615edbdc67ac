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

// Records of the workspace's connected mailboxes: accounts, thread pages, opened threads with
// their messages and attachments, saved attachments, triage, and approval-gated outgoing mail.
// Time stamps stay the platform's texts.

inline constexpr std::array<VornEmailFolder, 6> allEmailFolders{VornEmailFolder::inbox,   VornEmailFolder::unread,
                                                               VornEmailFolder::priority, VornEmailFolder::archive,
                                                               VornEmailFolder::sent,     VornEmailFolder::all};
QString rawValue(VornEmailFolder folder); // also its id and the word sent
QString label(VornEmailFolder folder);
std::optional<VornEmailFolder> emailFolder(const QString &raw);
// Forgiving: trimmed of spaces and line breaks and lower-cased first.
std::optional<VornEmailFolder> emailFolderOfWord(const QString &word);

inline constexpr std::array<VornEmailTriage, 7> allEmailTriages{
    VornEmailTriage::read, VornEmailTriage::unread, VornEmailTriage::archive, VornEmailTriage::trash,
    VornEmailTriage::star, VornEmailTriage::unstar, VornEmailTriage::spam};
QString rawValue(VornEmailTriage triage);
QString label(VornEmailTriage triage);
bool leavesInbox(VornEmailTriage triage);
std::optional<VornEmailTriage> emailTriage(const QString &raw);

// The codes a refused e-mail request carries.
namespace VornEmailErrorCode {
inline const QString featureDisabled = QStringLiteral("feature_disabled");
inline const QString invalidAction = QStringLiteral("invalid_action");
inline const QString notFound = QStringLiteral("not_found");
inline const QString tooLarge = QStringLiteral("too_large");
inline const QString revoked = QStringLiteral("revoked");
} // namespace VornEmailErrorCode

// One connected mailbox.
struct VornEmailAccount {
    QString id;
    QString email;
    bool isActive = true;
    QString syncStatus;
    std::optional<QString> lastSyncedAt;
    bool revoked = false;

    static VornEmailAccount decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornEmailAccount &) const = default;
};

// The connected mailboxes and where another one is connected.
struct VornEmailAccounts {
    static inline const QString defaultConnectPath = QStringLiteral("/settings/plugins/gmail/connect");

    QList<VornEmailAccount> accounts;
    QString connectPath = defaultConnectPath; // an empty path reads as the default
    bool sendEnabled = false;

    static VornEmailAccounts decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornEmailAccounts &) const = default;
};

// The preferences of the recurring e-mail summary.
struct VornEmailSummaryPrefs {
    bool enabled = true;
    std::optional<int64_t> hourUtc;
    std::optional<QString> lastSummarizedAt;
    std::optional<QString> folderId;

    static VornEmailSummaryPrefs decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    VornEmailSummaryPrefs with(bool enabled) const;
    bool operator==(const VornEmailSummaryPrefs &) const = default;
};

// One entry of a thread list.
struct VornEmailThread {
    QString id;
    QString accountId;
    QString accountEmail;
    QString subject;
    QString snippet;
    QString fromName;
    QString fromEmail;
    bool isUnread = false;
    int64_t messageCount = 1;
    std::optional<QString> lastMessageAt;
    bool hasAttachments = false;
    bool gold = false; // a priority thread
    bool lead = false; // a sales lead, as the platform marks it
    QStringList labels;

    static VornEmailThread decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // A copy with the given fields replaced.
    VornEmailThread with(std::optional<bool> isUnread, std::optional<QStringList> labels) const;
    QString fromLabel() const;    // name, else address, else "Unknown sender"
    QString subjectLabel() const; // subject, else "(No subject)"
    bool isStarred() const;       // a label "STARRED" in any case
    bool operator==(const VornEmailThread &) const = default;
};

// One page of a thread listing.
struct VornEmailThreadPage {
    QList<VornEmailThread> threads;
    bool hasMore = false;
    std::optional<QString> folder;
    std::optional<QString> account;

    static VornEmailThreadPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornEmailThreadPage &) const = default;
};

// One attachment listed on a message.
struct VornEmailAttachment {
    QString id;
    QString filename;
    QString mimeType;
    std::optional<int64_t> size;
    QString href;

    static VornEmailAttachment decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    QString saveName() const; // the file name, else "attachment"
    bool operator==(const VornEmailAttachment &) const = default;
};

// One message of an opened thread.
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

    // "to" and "cc" are read as lists, else as one comma-separated text, else as empty: a
    // recipient field of another shape never fails the message.
    static VornEmailMessage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    QString fromLabel() const;
    bool operator==(const VornEmailMessage &) const = default;
};

// One thread opened.
struct VornEmailThreadDetail {
    VornEmailThread thread;
    QList<VornEmailMessage> messages;
    std::optional<QString> note;

    static VornEmailThreadDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    VornEmailThreadDetail with(VornEmailThread thread) const;
    bool operator==(const VornEmailThreadDetail &) const = default;
};

// The workspace file a saved attachment became; read only.
struct VornEmailSavedFile {
    QString id;
    QString name;
    QString mimeType;
    std::optional<int64_t> size;
    QString href;
    QString library = QStringLiteral("files"); // "images" or "files"
    QString fromThread;
    QString messageId;
    QString attachmentId;
    std::optional<QString> note;

    // Any library word but "images" is stored as "files".
    static VornEmailSavedFile make(QString id, QString name, QString mimeType, std::optional<int64_t> size, QString href,
                                   const QString &library, QString fromThread, QString messageId, QString attachmentId,
                                   std::optional<QString> note);
    static VornEmailSavedFile decode(const JSONDecoder &decoder);
    QString libraryWords() const; // "the image library" or "Uploads"
    bool operator==(const VornEmailSavedFile &) const = default;
};

// The platform's answer to a triage; read only.
struct VornEmailTriageOutcome {
    bool ok = true;
    VornEmailThread thread;

    static VornEmailTriageOutcome decode(const JSONDecoder &decoder);
};

// Outgoing mail.
enum class VornEmailOutboundStatus { draft, pendingApproval, approved, sent, denied, failed };
inline constexpr std::array<VornEmailOutboundStatus, 6> allEmailOutboundStatuses{
    VornEmailOutboundStatus::draft, VornEmailOutboundStatus::pendingApproval, VornEmailOutboundStatus::approved,
    VornEmailOutboundStatus::sent,  VornEmailOutboundStatus::denied,          VornEmailOutboundStatus::failed};
QString rawValue(VornEmailOutboundStatus status);
QString label(VornEmailOutboundStatus status);
bool isEditable(VornEmailOutboundStatus status); // draft, waiting for approval, failed
std::optional<VornEmailOutboundStatus> emailOutboundStatus(const QString &raw);

namespace VornEmailOutboundErrorCode {
inline const QString versionConflict = QStringLiteral("version_conflict");
inline const QString frozen = QStringLiteral("frozen");
inline const QString agentActor = QStringLiteral("agent_actor");
inline const QString unknownAccount = QStringLiteral("unknown_account");
inline const QString attachmentsTooLarge = QStringLiteral("attachments_too_large");
inline const QString fileRequired = QStringLiteral("file_required");
inline const QString attachmentUnreadable = QStringLiteral("attachment_unreadable");
inline const QString draftFailed = QStringLiteral("draft_failed");
inline const QString versionRequired = QStringLiteral("version_required");
} // namespace VornEmailOutboundErrorCode

// One file attached to an outgoing mail.
struct VornEmailOutboundAttachment {
    QString id;
    QString fileId;
    QString name;
    int64_t size = 0;
    QString contentType = QStringLiteral("application/octet-stream");

    static VornEmailOutboundAttachment decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornEmailOutboundAttachment &) const = default;
};

// The editable fields of an outgoing mail; a field without a value is left as it is, and an
// empty text is a value.
struct VornEmailOutboundFields {
    std::optional<QString> to;
    std::optional<QString> cc;
    std::optional<QString> subject;
    std::optional<QString> body;
    std::optional<QString> accountId;

    bool isEmpty() const { return !to && !cc && !subject && !body && !accountId; }
    // The body of an edit: "version", then each field that holds a value.
    JSONValue wire(int64_t version) const;
    nlohmann::ordered_json wireBody(int64_t version) const; // the same, in that key order
    bool operator==(const VornEmailOutboundFields &) const = default;
};

// One outgoing mail, edited under a version number until it is released or discarded.
struct VornEmailOutbound {
    static constexpr int64_t defaultAttachmentsMaxBytes = 25 * 1024 * 1024;

    QString id;
    QString status = QStringLiteral("draft"); // kept as sent, a word outside the table included
    int64_t version = 1;
    QString accountId;
    QString to;
    QString cc;
    QString subject;
    QString body;
    std::optional<QString> threadId;
    std::optional<QString> createdBy;
    std::optional<QString> error;
    std::optional<QString> remoteMessageId;
    std::optional<QString> gmailDraftId;
    QString createdAt;
    QString updatedAt;
    QList<VornEmailOutboundAttachment> attachments;
    int64_t attachmentsBytes = 0;
    int64_t attachmentsMaxBytes = defaultAttachmentsMaxBytes;

    // Without a byte count the attachments' sizes are summed.
    static VornEmailOutbound make(QString id, QString status, int64_t version, QString accountId, QString to, QString cc,
                                  QString subject, QString body, std::optional<QString> threadId,
                                  std::optional<QString> createdBy, std::optional<QString> error,
                                  std::optional<QString> remoteMessageId, std::optional<QString> gmailDraftId,
                                  QString createdAt, QString updatedAt, QList<VornEmailOutboundAttachment> attachments,
                                  std::optional<int64_t> attachmentsBytes, int64_t attachmentsMaxBytes);
    static VornEmailOutbound decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;

    // A word outside the table reads as failed here, and as not editable below.
    VornEmailOutboundStatus state() const;
    bool isEditable() const;
    bool isSent() const { return status == u"sent"; }
    // What may still be attached; never negative.
    int64_t attachmentsRoom() const;

    // A changed copy; `attachmentsBytes` is summed again from the resulting attachments.
    struct Changes {
        std::optional<VornEmailOutboundStatus> status;
        std::optional<int64_t> version;
        std::optional<VornEmailOutboundFields> fields;
        std::optional<std::optional<QString>> error; // given as none: cleared
        std::optional<std::optional<QString>> remoteMessageId;
        std::optional<std::optional<QString>> gmailDraftId;
        std::optional<QList<VornEmailOutboundAttachment>> attachments;
        std::optional<QString> updatedAt;
    };
    VornEmailOutbound with(const Changes &changes) const;

    // The sum of the sizes, held at the 64-bit limits instead of overflowing.
    static int64_t sizeSum(const QList<VornEmailOutboundAttachment> &attachments);

    bool operator==(const VornEmailOutbound &) const = default;
};

// The answer of the outgoing-mail list.
struct VornEmailOutboundList {
    QList<VornEmailOutbound> outbound;

    static VornEmailOutboundList decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornEmailOutboundList &) const = default;
};

size_t qHash(const VornEmailAccount &account, size_t seed = 0);
size_t qHash(const VornEmailSummaryPrefs &prefs, size_t seed = 0);
size_t qHash(const VornEmailThread &thread, size_t seed = 0);
size_t qHash(const VornEmailAttachment &attachment, size_t seed = 0);
size_t qHash(const VornEmailMessage &message, size_t seed = 0);
size_t qHash(const VornEmailSavedFile &file, size_t seed = 0);
size_t qHash(const VornEmailOutboundAttachment &attachment, size_t seed = 0);
size_t qHash(const VornEmailOutboundFields &fields, size_t seed = 0);
size_t qHash(const VornEmailOutbound &outbound, size_t seed = 0);

} // namespace VornAPIKit
