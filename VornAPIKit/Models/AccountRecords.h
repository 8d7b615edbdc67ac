#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of accounts, workspaces and billing as the platform answers them.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct AccountProfile {
    QString email;
    QString username;
    QString displayName;
    QString plan;
    bool operator==(const AccountProfile &) const = default;
};

struct BillingCredits {
    int64_t balance = 0;
    int64_t allotment = 0;
    QString resetAt;
    int throttleThreshold = 0;
    QString state;
    QString plan;
    bool operator==(const BillingCredits &) const = default;
};

struct ConsentStatus {
    bool needsReconsent = false;
    QString currentTosVersion;
    QString currentPrivacyVersion;
    bool operator==(const ConsentStatus &) const = default;
};

struct DocsSettings {
    QString newLocation;
    bool operator==(const DocsSettings &) const = default;
};

struct InvitePreview {
    QString workspace;
    QString email;
    QString role;
    QString invitedByName;
    QString expiresAt;
    bool needsAccount = false;
    bool operator==(const InvitePreview &) const = default;
};

struct PasskeyAssertionPayload {
    QString credentialId;
    QString authenticatorData;
    QString signature;
    QString userId;
    QString clientDataJSON;
    bool operator==(const PasskeyAssertionPayload &) const = default;
};

struct PasskeyAttestationPayload {
    QString credentialId;
    QString attestationObject;
    QString clientDataJSON;
    bool operator==(const PasskeyAttestationPayload &) const = default;
};

struct PasskeyLoginChallenge {
    QString challenge;
    QString rpId;
    JSONValue allowCredentials;
    QString userVerification;
    int timeout = 0;
    bool operator==(const PasskeyLoginChallenge &) const = default;
};

struct PasskeyRegistrationChallenge {
    QString challenge;
    QString rpId;
    QString userId;
    QString userName;
    QString userDisplayName;
    JSONValue excludeCredentials;
    QString userVerification;
    int timeout = 0;
    bool operator==(const PasskeyRegistrationChallenge &) const = default;
};

struct SupportRequest {
    QString id;
    QString subject;
    QString category;
    QString status;
    QString createdAt;
    bool operator==(const SupportRequest &) const = default;
};

struct SwitchedWorkspace {
    QString id;
    QString name;
    QString color;
    QString imageUrl;
    bool operator==(const SwitchedWorkspace &) const = default;
};

struct ThemePreference {
    QString preference;
    bool operator==(const ThemePreference &) const = default;
};

struct TOTPEnrollment {
    QString secretBase32;
    QString otpauthURL;
    bool operator==(const TOTPEnrollment &) const = default;
};

struct TutorialIntro {
    QString conversationId;
    QString title;
    JSONValue lines;
    JSONValue chips;
    QString placeholder;
    QString closing;
    bool skipped = false;
    bool operator==(const TutorialIntro &) const = default;
};

struct TutorialState {
    QString state;
    QString choice;
    QString conversationId;
    QString artifactKind;
    QString artifactId;
    QString artifactUrl;
    QString startedAt;
    QString completedAt;
    bool operator==(const TutorialState &) const = default;
};

struct TutorialRun {
    TutorialState state;
    std::optional<TutorialIntro> intro;
    bool operator==(const TutorialRun &) const = default;
};

struct UsernameAvailability {
    bool available = false;
    QString reason;
    bool operator==(const UsernameAvailability &) const = default;
};

struct UserProfile {
    QString userId;
    QString email;
    QString plan;
    std::optional<QString> teamId;
    std::optional<QString> workspaceName;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<int> docCount;
    std::optional<int> taskCount;
    std::optional<TutorialState> tutorial;
    JSONValue storage;
    bool operator==(const UserProfile &) const = default;
};

struct VornySettings {
    QString look;
    std::optional<QString> voice;
    bool voiceMuted = false;
    std::optional<QString> updatedAt;
    bool operator==(const VornySettings &) const = default;
};

struct VornySettingsPatch {
    std::optional<QString> look;
    std::optional<QString> voice;
    std::optional<bool> voiceMuted;
    bool operator==(const VornySettingsPatch &) const = default;
};

struct Workspace {
    QString id;
    QString name;
    QString color;
    QString role;
    std::optional<QString> imageUrl;
    bool isPersonal = false;
    bool operator==(const Workspace &) const = default;
};

struct WorkspaceDeleted {
    bool deleted = false;
    QString id;
    QString purgeAfter;
    QString currentWorkspaceId;
    bool operator==(const WorkspaceDeleted &) const = default;
};

struct WorkspaceDetail {
    QString id;
    QString name;
    QString description;
    QString color;
    QString imageUrl;
    QString kind;
    bool isPersonal = false;
    QString role;
    bool operator==(const WorkspaceDetail &) const = default;
};

struct WorkspaceImage {
    QString id;
    QString imageUrl;
    bool operator==(const WorkspaceImage &) const = default;
};

struct WorkspaceInvite {
    QString id;
    QString email;
    QString role;
    QString invitedBy;
    QString invitedByName;
    QString status;
    QString expiresAt;
    QString createdAt;
    bool operator==(const WorkspaceInvite &) const = default;
};

struct WorkspaceLeft {
    bool left = false;
    QString currentWorkspaceId;
    bool operator==(const WorkspaceLeft &) const = default;
};

struct WorkspaceMember {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    bool isSelf = false;
    std::optional<QString> role;
    bool isOwner = false;
    std::optional<QString> joinedAt;
    bool operator==(const WorkspaceMember &) const = default;
};

struct WorkspaceProfile {
    std::optional<QString> businessName;
    std::optional<QString> tagline;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    JSONValue hours;
    std::optional<QString> accent;
    std::optional<QString> timezone;
    bool operator==(const WorkspaceProfile &) const = default;
};

struct WorkspaceTransfer {
    QString id;
    QString ownerId;
    bool operator==(const WorkspaceTransfer &) const = default;
};

} // namespace VornAPIKit
