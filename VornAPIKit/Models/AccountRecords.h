#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Core/VornTokens.h"
#include "VornAPIKit/Models/ServiceEnums.h"
#include "VornAPIKit/Models/StorageRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>

namespace VornAPIKit {

// Records of accounts, workspaces and billing as the platform answers them.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

// The signed-in member's own account details.
struct AccountProfile {
    QString email;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> plan; // the plan's label as the platform reports it, never read

    static AccountProfile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AccountProfile &) const = default;
};

// The workspace's credit balance. The state word is the platform's and is kept as sent.
struct BillingCredits {
    static inline const QString stateOK = QStringLiteral("ok");
    static inline const QString stateThrottle = QStringLiteral("throttle");
    static inline const QString stateHardCap = QStringLiteral("hardcap");

    int64_t balance = 0;
    int64_t allotment = 0;
    QString resetAt; // never parsed
    int64_t throttleThreshold = 0;
    QString state;
    QString plan;

    // "hardcap" at 0 or less, "throttle" up to the threshold, else "ok".
    static QString stateFor(int64_t balance, int64_t throttleThreshold);

    // Every member is required, with its own type.
    static BillingCredits decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const BillingCredits &) const = default;
};

// Whether the user has to accept the current terms again.
struct ConsentStatus {
    bool needsReconsent = false;
    std::optional<QString> currentTosVersion;
    std::optional<QString> currentPrivacyVersion;

    static ConsentStatus decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ConsentStatus &) const = default;
};

// Where new documents are placed: "current", "inbox" or a folder's id.
struct DocsSettings {
    QString newLocation = current;

    static inline const QString current = QStringLiteral("current");
    static inline const QString inbox = QStringLiteral("inbox");
    // Any non-empty word without white space or line breaks; whether the folder exists is the
    // services' question.
    static bool isValidLocation(const QString &location);
    std::optional<QString> folderID() const;
    bool isCurrent() const { return newLocation == current; }
    bool isInbox() const { return newLocation == inbox; }

    static DocsSettings decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const DocsSettings &) const = default;
};

// Passkey ceremonies in the WebAuthn JSON forms. Every value made of bytes travels as base64url
// text exactly as received: these records never decode or check it (Base64URL converts).

// The empty "extensions" object of both answers; reading one accepts any value.
struct EmptyJSONObject {
    static EmptyJSONObject decode(const JSONDecoder &) { return {}; }
    nlohmann::ordered_json toWire() const;
    bool operator==(const EmptyJSONObject &) const = default;
};

// The sign-in answer.
struct PasskeyAssertionPayload {
    static inline const QString credentialType = QStringLiteral("public-key");

    QString credentialId;
    QString authenticatorData;
    QString signature;
    QString userId; // the returned user handle; empty when there was none
    QString clientDataJSON;

    static PasskeyAssertionPayload decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    JSONValue wireBody() const;
    bool operator==(const PasskeyAssertionPayload &) const = default;
};

// The registration answer.
struct PasskeyAttestationPayload {
    QString credentialId;
    QString attestationObject;
    QString clientDataJSON;

    static PasskeyAttestationPayload decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    JSONValue credentialWireBody() const;
    // {"credential": ..., "nickname": ...}, the nickname only when it has at least one character.
    JSONValue finishBody(const std::optional<QString> &nickname) const;
    bool operator==(const PasskeyAttestationPayload &) const = default;
};

// The body that finishes a registration; an empty nickname is kept as none, and none is trimmed.
struct PasskeyRegisterFinishBody {
    PasskeyRegisterFinishBody(PasskeyAttestationPayload credential, std::optional<QString> nickname);

    PasskeyAttestationPayload credential;
    std::optional<QString> nickname;

    nlohmann::ordered_json toWire() const;
    bool operator==(const PasskeyRegisterFinishBody &) const = default;
};

// Options for signing in with a passkey. Read from the bare options object or from one wrapped in
// "publicKey"; always written wrapped.
struct PasskeyLoginChallenge {
    struct AllowedCredential {
        QString type; // "public-key" for passkeys; not checked
        QString id;

        static AllowedCredential decode(const JSONDecoder &decoder);
        nlohmann::ordered_json toWire() const;
        bool operator==(const AllowedCredential &) const = default;
    };

    QString challenge;
    std::optional<QString> rpId;
    std::optional<QList<AllowedCredential>> allowCredentials; // an empty list differs from none
    std::optional<QString> userVerification;
    std::optional<int64_t> timeout; // milliseconds

    static PasskeyLoginChallenge decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PasskeyLoginChallenge &) const = default;
};

// Options for registering a new passkey, wrapped or bare like the sign-in options.
struct PasskeyRegistrationChallenge {
    QString challenge;
    std::optional<QString> rpId;  // "rp", then "id"
    QString userId;               // "user", then "id"
    QString userName;             // "user", then "name"
    std::optional<QString> userDisplayName;
    std::optional<QList<PasskeyLoginChallenge::AllowedCredential>> excludeCredentials;
    std::optional<QString> userVerification; // "authenticatorSelection", then "userVerification"
    std::optional<int64_t> timeout;

    static PasskeyRegistrationChallenge decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PasskeyRegistrationChallenge &) const = default;
};

// One support request; `createdAt` is kept as its writer wrote it.
struct SupportRequest {
    QString id;
    QString subject;
    QString category;
    QString status;
    QString createdAt;

    // The categories a new request may take, in menu order.
    static const QStringList &categories();

    static SupportRequest decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const SupportRequest &) const = default;
};

// The answer of the support listing; one request that fails to read fails it.
struct SupportEnvelope {
    QList<SupportRequest> requests;
    static SupportEnvelope decode(const JSONDecoder &decoder);
};

// The workspace that became active after a switch.
struct SwitchedWorkspace {
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> imageUrl;

    static SwitchedWorkspace decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const SwitchedWorkspace &) const = default;
};

// The colour theme the member chose.
struct ThemePreference {
    QString preference;

    static inline const QString system = QStringLiteral("system");
    static inline const QString light = QStringLiteral("light");
    static inline const QString dark = QStringLiteral("dark");
    static const QStringList &allowed();
    // Exactly one of the three words: no trimming, no case folding.
    static bool isValid(const QString &word);

    static ThemePreference decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const ThemePreference &) const = default;
};

// One-time-code enrolment: every member required text, snake-case names only, nothing trimmed
// (a code's leading zeros are part of it).
struct TOTPEnrollment {
    QString secretBase32;
    QString otpauthURL; // "otpauth://totp/...", never parsed

    static TOTPEnrollment decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TOTPEnrollment &) const = default;
};

struct TOTPVerifyRequest {
    QString mfaToken;
    QString code;

    static TOTPVerifyRequest decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TOTPVerifyRequest &) const = default;
};

struct TOTPEnrollVerifyRequest {
    QString code;

    static TOTPEnrollVerifyRequest decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TOTPEnrollVerifyRequest &) const = default;
};

// One suggestion of the onboarding intro; both members are required.
struct TutorialChip {
    QString label;
    QString sentence;

    static TutorialChip decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TutorialChip &) const = default;
};

// The assistant's onboarding conversation. Read forgivingly: whatever does not read takes its
// default, so an answer that is JSON always gives an intro.
struct TutorialIntro {
    static inline const QString fallbackTitle = QStringLiteral("Your first app");

    std::optional<QString> conversationId;
    QString title = fallbackTitle; // never empty
    QStringList lines;
    QList<TutorialChip> chips;
    QString placeholder;
    QString closing;
    QString skipped; // the line for an intro the user skipped

    TutorialIntro() = default;
    TutorialIntro(std::optional<QString> conversationId, const QString &title, QStringList lines,
                  QList<TutorialChip> chips, QString placeholder, QString closing, QString skipped);

    bool isEmpty() const { return lines.isEmpty(); }

    static TutorialIntro decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TutorialIntro &) const = default;
};

// Onboarding progress as the profile carries it. Every member is optional and read on its own, so
// the reader never fails: a member of the wrong type, or a value that is no object, leaves fields absent.
struct TutorialState {
    enum class Phase { notStarted, inProgress, completed };

    std::optional<QString> state;
    std::optional<QString> choice;
    std::optional<QString> conversationId;
    std::optional<QString> artifactKind;
    std::optional<QString> artifactId;
    std::optional<QString> artifactUrl;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    std::optional<bool> isRequiredFlag; // "required"; it only counts once the state is "completed"

    static QString word(Phase phase);
    static std::optional<Phase> phaseFromWord(const QString &word);
    // A phase read on its own accepts only its three words.
    static Phase decodePhase(const JSONDecoder &decoder);

    // "state" matched exactly; absent or any other word is not started.
    Phase phase() const;
    bool isCompleted() const { return state == u"completed"; }
    bool isRequired() const { return !isCompleted() || isRequiredFlag.value_or(false); }

    static TutorialState decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const TutorialState &) const = default;
};

// The onboarding run as the platform reports it: the state's members and the intro's stand side by
// side in one object, "conversation_id" feeding both. Only read, and reading never fails.
struct TutorialRun {
    TutorialState state;
    TutorialIntro intro;

    bool isRequired() const { return state.isRequired(); }

    static TutorialRun decode(const JSONDecoder &decoder);
    bool operator==(const TutorialRun &) const = default;
};

// The fixed request bodies and state words of the onboarding.
namespace TutorialWire {
JSONValue introStartBody();
JSONValue skipBody();
inline const QString stateNotStarted = QStringLiteral("not_started");
inline const QString stateInProgress = QStringLiteral("in_progress");
inline const QString stateCompleted = QStringLiteral("completed");
} // namespace TutorialWire

// The intro the assistant gives when the platform has none of its own.
namespace TutorialIntroWords {
extern const QString title;
extern const QString greetingNamed; // "{name}" stands for the first name
extern const QString greeting;
extern const QString what;
extern const QString ask;
extern const QString placeholder;
extern const QString closing;
extern const QString skipped;
const QList<TutorialChip> &chips();
// The greeting names the first word of the display name, when there is one.
TutorialIntro intro(const std::optional<QString> &displayName, const std::optional<QString> &conversationId);
} // namespace TutorialIntroWords

struct UsernameAvailability {
    bool available = false;
    std::optional<QString> reason;

    static UsernameAvailability decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const UsernameAvailability &) const = default;
};

// The signed-in user.
struct UserProfile {
    QString userId;
    QString email;
    QString plan;
    std::optional<QString> teamId; // the active workspace
    std::optional<QString> workspaceName;
    std::optional<QString> username;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<int64_t> docCount;
    std::optional<int64_t> taskCount;
    std::optional<TutorialState> tutorial;
    std::optional<StorageSummary> storage; // a value that does not read is left out, not a failure

    bool tutorialRequired() const { return !tutorial || tutorial->isRequired(); }
    // The display name, else the username, when something is left of it after trimming spaces and
    // tabs; else the email before its first "@".
    QString accountLabel() const;
    // Upper-cased first characters of the label's first two space-separated words, "?" when none.
    QString monogram() const;

    static UserProfile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const UserProfile &) const = default;
};

// How a password sign-in ended: tokens, a one-time code to ask for, or an account to claim first.
struct LoginOutcome {
    struct MFARequired {
        QString mfaToken;
        bool operator==(const MFARequired &) const = default;
    };
    struct MustClaim {
        QString redirect;
        std::optional<QString> userId;
        bool operator==(const MustClaim &) const = default;
    };
    std::variant<VornTokens, MFARequired, MustClaim> value;

    const VornTokens *tokens() const { return std::get_if<VornTokens>(&value); }
    const MFARequired *mfaRequired() const { return std::get_if<MFARequired>(&value); }
    const MustClaim *mustClaim() const { return std::get_if<MustClaim>(&value); }

    // Tried as a one-time-code demand, then as a claim, then as tokens; only the last can fail.
    static LoginOutcome decode(const JSONDecoder &decoder);
    bool operator==(const LoginOutcome &) const = default;
};

// The look of the assistant's figure: a layout version, a family, eight shape sliders in -1...1
// and three colour parts. Read forgivingly (unknown parts dropped, sliders clamped, bad colours
// dropped); `isValid` is the strict check a look must pass before it is saved.
struct VornyLookRecord {
    int64_t schema = 1;
    QString family = QStringLiteral("vorny");
    std::map<QString, double> shape;    // a key that is absent stands for 0
    std::map<QString, QString> colours; // a part that is absent takes its default

    static const QStringList &shapeKeys();
    // The default colour of each of the three parts ("shell", "glow", "trim").
    static const std::map<QString, QString> &vornyColours();
    static VornyLookRecord vorny() { return {}; }
    static VornyLookRecord make(std::map<QString, double> shape, std::map<QString, QString> colours);

    // "#" and six hexadecimal digits, full-width digits too, either case.
    static bool isHex(const QString &text);
    bool isValid() const;
    double value(const QString &key) const;
    QString colour(const QString &part) const;

    static VornyLookRecord decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornyLookRecord &) const = default;
};

// The assistant panel's settings as a whole.
struct VornySettings {
    VornyLookRecord look;
    std::optional<QString> voice;
    bool voiceMuted = true;
    std::optional<QString> updatedAt; // as its writer wrote it; never parsed

    // 1 to 32 characters, each a lowercase letter, a numeric character, "-" or "_".
    static bool isValidVoice(const QString &voice);

    // A look that does not read is the default look; a muted flag that does not read is muted.
    static VornySettings decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const VornySettings &) const = default;

    struct Envelope;
};

// The platform's answer: the settings, or none before any were stored.
struct VornySettings::Envelope {
    std::optional<VornySettings> vorny;
    static Envelope decode(const JSONDecoder &decoder);
};

// A change of some of the assistant's settings; a part that is none stays as it was.
struct VornySettingsPatch {
    std::optional<VornyLookRecord> look;
    std::optional<QString> voice;
    std::optional<bool> voiceMuted;

    bool isEmpty() const { return !look && !voice && !voiceMuted; }
    // The request body; fails (as the JSON encoder does) on a look with a slider that is no number.
    JSONValue body() const;
    bool operator==(const VornySettingsPatch &) const = default;
};

// One workspace in the user's list, identified by `id`.
struct Workspace {
    QString id;
    QString name;
    std::optional<QString> color;
    QString role;
    std::optional<QString> imageUrl;
    bool isPersonal = false;

    static Workspace decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const Workspace &) const = default;
};

size_t qHash(const Workspace &workspace, size_t seed = 0);

// The platform's wrappers around lists of workspaces and members; one element that does not read
// fails the whole list.
struct WorkspacesListResponse {
    QList<Workspace> workspaces;

    static WorkspacesListResponse decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspacesListResponse &) const = default;
};

struct WorkspacesEnvelope {
    QList<Workspace> workspaces;
    static WorkspacesEnvelope decode(const JSONDecoder &decoder);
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

    // "Owner" for the owner, else "Admin" or "Viewer" for those roles in any case, else "Member".
    QString roleWord() const;

    static WorkspaceMember decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const WorkspaceMember &) const = default;
};

struct MembersEnvelope {
    QList<WorkspaceMember> members;
    static MembersEnvelope decode(const JSONDecoder &decoder);
};


} // namespace VornAPIKit

#include "VornAPIKit/Models/WorkspaceAdminRecords.h"
