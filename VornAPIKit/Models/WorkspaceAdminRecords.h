#pragma once
// Included at the end of AccountRecords.h: these records hold its workspace and member records.

#include "VornAPIKit/Core/JSONDecoder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>

namespace VornAPIKit {

// The role words of a membership, as the platform writes them.
namespace WorkspaceRole {
inline const QString admin = QStringLiteral("ADMIN");
inline const QString member = QStringLiteral("MEMBER");
inline const QString readOnly = QStringLiteral("READ_ONLY");
// The roles a role menu offers, in its order.
const QStringList &menu();
// "Owner" for the owner, else "Admin" or "Viewer" for those roles in any letter case, else "Member".
QString word(const std::optional<QString> &role, bool isOwner);
} // namespace WorkspaceRole

// One workspace as the signed-in member sees it.
struct WorkspaceDetail {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QString> imageUrl;
    std::optional<QString> kind; // "personal", "team"
    bool isPersonal = false;
    std::optional<QString> role;
    bool isOwner = false;
    std::optional<QString> ownerId;
    std::optional<int64_t> memberCount;
    std::optional<int64_t> maxMembers;
    std::optional<QString> plan;
    std::optional<QString> createdAt;

    bool isAdmin() const { return isOwner || role.value_or(QString()).toUpper() == WorkspaceRole::admin; }
    QString roleWord() const { return WorkspaceRole::word(role, isOwner); }

    static WorkspaceDetail decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceDetail &) const = default;
};

// One invitation to join a workspace.
struct WorkspaceInvite {
    QString id;
    QString email;
    QString role = WorkspaceRole::member;
    std::optional<QString> invitedBy;
    std::optional<QString> invitedByName;
    QString status = QStringLiteral("pending"); // "pending", "accepted", "revoked"
    std::optional<QString> expiresAt;
    std::optional<QString> createdAt;

    // The role alone: an invitation has no owner.
    QString roleWord() const { return WorkspaceRole::word(role, false); }

    static WorkspaceInvite decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceInvite &) const = default;
};

// What an invitation link shows before it is accepted.
struct InvitePreview {
    SwitchedWorkspace workspace;
    QString email;
    QString role = WorkspaceRole::member;
    std::optional<QString> invitedByName;
    std::optional<QString> expiresAt;
    bool needsAccount = false;

    QString roleWord() const { return WorkspaceRole::word(role, false); }

    static InvitePreview decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const InvitePreview &) const = default;
};

// The answers of changing the picture, deleting, leaving and handing over a workspace.
struct WorkspaceImage {
    std::optional<QString> id;
    std::optional<QString> imageUrl;

    static WorkspaceImage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceImage &) const = default;
};

struct WorkspaceDeleted {
    bool deleted = true;
    QString id;
    std::optional<QString> purgeAfter;
    std::optional<QString> currentWorkspaceId;

    static WorkspaceDeleted decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceDeleted &) const = default;
};

struct WorkspaceLeft {
    bool left = true;
    std::optional<QString> currentWorkspaceId;

    static WorkspaceLeft decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceLeft &) const = default;
};

struct WorkspaceTransfer {
    QString id;
    QString ownerId;

    static WorkspaceTransfer decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceTransfer &) const = default;
};

// The opening hours of one weekday; the times are free text.
struct WorkspaceDayHours {
    std::optional<QString> open;
    std::optional<QString> close;
    bool closed = false;

    static WorkspaceDayHours decode(const JSONDecoder &decoder);
    // A closed day is only "closed"; an open one its times.
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceDayHours &) const = default;
};

// The business profile of a workspace.
struct WorkspaceProfile {
    std::optional<QString> businessName;
    std::optional<QString> tagline;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<std::map<QString, WorkspaceDayHours>> hours; // weekday keys only; none when no day
    std::optional<QString> accent;
    std::optional<QString> timezone;

    // "mon" ... "sun".
    static const QStringList &days();

    bool isEmpty() const;
    // The whole profile as a save sends it: every text tidied to single spaces, blanks as null,
    // the accent lower-cased, the hours of the weekdays that are closed or have both times.
    // Refuses ("invalid_profile") an e-mail or accent that cannot be one.
    nlohmann::ordered_json body() const;

    // Unknown and differently cased day keys are dropped.
    static WorkspaceProfile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceProfile &) const = default;
};

// Answers that wrap one value; read only.
struct MemberEnvelope {
    WorkspaceMember member;
    static MemberEnvelope decode(const JSONDecoder &decoder);
};
struct InvitesEnvelope {
    QList<WorkspaceInvite> invites;
    static InvitesEnvelope decode(const JSONDecoder &decoder);
};
struct InviteEnvelope {
    WorkspaceInvite invite;
    static InviteEnvelope decode(const JSONDecoder &decoder);
};
struct AcceptedInviteEnvelope {
    Workspace workspace;
    static AcceptedInviteEnvelope decode(const JSONDecoder &decoder);
};

// The checks and body of a workspace's creation or change, shared by the live and in-memory services.
namespace WorkspaceEdit {
inline constexpr int nameMax = 100;
inline constexpr int descriptionMax = 500;
// Only the given fields, trimmed; refuses "invalid_name", "invalid_color" or "bad_request", in that order.
nlohmann::ordered_json body(const std::optional<QString> &name, const std::optional<QString> &color,
                            const std::optional<QString> &description);
// One "@", a local part, no white space, and a dot inside the domain after its first character.
bool isEmail(const QString &text);
// "#" and six hexadecimal digits (full-width ones too); not trimmed.
bool isHexColor(const QString &text);
} // namespace WorkspaceEdit

} // namespace VornAPIKit
