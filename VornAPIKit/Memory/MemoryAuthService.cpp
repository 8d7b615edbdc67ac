/*
 * Answers sign-in, account, passkey, one-time code and consent calls from the shared in-memory
 * state. Calls that need a session pass the sign-in gate before they read or change anything,
 * while login, registration, code checks and passkey sign-in are open because they create the
 * session. Successful sign-ins and refreshes end in one path that mints tokens on the state, saves
 * them in the credential store and logs the outcome. Workspace, passkey and consent changes live
 * in the state, so a new service object over the same state still sees them.
 */
#include "VornAPIKit/Memory/MemoryAuthService.h"

#include "VornAPIKit/Core/Base64URL.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

namespace {

// Passed in both passkey challenges, so sign-in and registration ask for the same level.
const QString preferred = QStringLiteral("preferred");

} // namespace

const QString &MemoryAuthService::passkeyChallenge()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QString challenge = Base64URL::encode(QByteArrayLiteral("nfzjuh-nwybwuh-mqbpzhyan"));
    return challenge;
}

MemoryAuthService::MemoryAuthService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                     std::shared_ptr<CredentialSaveLog> saveLog, QString relyingPartyIdentifier)
    : state_(std::move(state)), credentials_(std::move(credentials)), saveLog_(std::move(saveLog)),
      relyingPartyIdentifier_(std::move(relyingPartyIdentifier))
{
}

// The gate is built from the credential store at each call, so a sign-out takes effect on the very
// next request.
void MemoryAuthService::requireSignIn() const
{
    MemoryGate{credentials_}.require();
}

// Saving and logging stay together here, so lastCredentialSave() reports on minted and adopted
// tokens alike. The result is not returned; the log is where a caller learns of a failed save.
void MemoryAuthService::keep(const VornTokens &tokens)
{
    saveLog_->record(credentials_->saveReporting(tokens));
}

VornTokens MemoryAuthService::issueTokens()
{
    const VornTokens tokens = state_->mintTokens();
    keep(tokens);
    return tokens;
}

// The accounts are copied out of the state and searched afterwards. The email matches in any case,
// the password only exactly, and the first match wins. An unknown email and a wrong password give
// the same 401.
QCoro::Task<LoginOutcome> MemoryAuthService::login(QString email, QString password)
{
    const QList<MemoryAccount> accounts = state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.accounts; });
    for (const MemoryAccount &account : accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) == 0 && account.password == password)
            co_return LoginOutcome{issueTokens()};
    }
    throw VornError::rejected(401, QStringLiteral("invalid_credentials"));
}

// None of the four arguments is read and no account is added, so login() still knows only the
// seed's accounts.
QCoro::Task<VornTokens> MemoryAuthService::register_(QString, QString, QString, QString)
{
    co_return issueTokens();
}

// The first argument is not read, so no earlier login is needed. Codes are compared as text:
// "012345" and "12345" differ.
QCoro::Task<VornTokens> MemoryAuthService::verifyTOTP(QString, QString code)
{
    const QString expected = state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.totpCode; });
    if (code != expected)
        throw VornError::rejected(401, QStringLiteral("invalid_code"));
    co_return issueTokens();
}

// Completes alike for known and unknown emails and changes nothing.
QCoro::Task<> MemoryAuthService::requestPasswordReset(QString)
{
    co_return;
}

// Length is the only rule: "ab" counts 2 and is answered false with "too_short", "abc" counts 3
// and is answered true with no reason. Names already in use are not looked up.
QCoro::Task<UsernameAvailability> MemoryAuthService::usernameAvailable(QString username)
{
    const bool available = graphemeCount(username) >= 3;
    co_return UsernameAvailability{available, available ? std::nullopt : std::optional<QString>(QStringLiteral("too_short"))};
}

QCoro::Task<UserProfile> MemoryAuthService::me()
{
    requireSignIn();
    co_return state_->profile();
}

QCoro::Task<QList<Workspace>> MemoryAuthService::workspaces()
{
    requireSignIn();
    co_return state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.workspaces; });
}

QCoro::Task<SwitchedWorkspace> MemoryAuthService::switchWorkspace(QString id)
{
    requireSignIn();
    const std::optional<SwitchedWorkspace> switched =
        state_->transact([&](MemoryState::Turn &turn) -> std::optional<SwitchedWorkspace> {
            // The active workspace changes only on a match, so a refused switch leaves the old one
            // active. A missing id leaves as an empty optional, and the 404 is thrown once the
            // state's turn is over.
            for (const Workspace &workspace : turn.fields.seed.workspaces) {
                if (workspace.id == id) {
                    turn.fields.activeWorkspaceId = id;
                    return SwitchedWorkspace{workspace.id, workspace.name, workspace.color, workspace.imageUrl};
                }
            }
            return std::nullopt;
        });
    if (!switched)
        throw VornError::rejected(404, QStringLiteral("not_found"));
    co_return *switched;
}

// The name is stored as given, blank or not. An id that matches no workspace changes nothing and
// still completes without an error.
QCoro::Task<> MemoryAuthService::renameWorkspace(QString id, QString name)
{
    requireSignIn();
    state_->transact([&](MemoryState::Turn &turn) {
        for (Workspace &workspace : turn.fields.seed.workspaces) {
            if (workspace.id == id)
                workspace.name = name;
        }
    });
    co_return;
}

// Only the credentials go; the active workspace and enrolled passkeys stay in the state for the
// next sign-in.
void MemoryAuthService::signOut()
{
    credentials_->clear();
}

bool MemoryAuthService::hasStoredSession() const
{
    return credentials_->load().has_value();
}

std::optional<VornTokens> MemoryAuthService::storedTokens() const
{
    return credentials_->load();
}

// The gate must come first: minting also saves, so without it a signed-out caller would end up
// signed in.
QCoro::Task<VornTokens> MemoryAuthService::refresh()
{
    requireSignIn();
    co_return issueTokens();
}

// Needs no session, since the tokens handed in are what starts one.
void MemoryAuthService::adoptTokens(VornTokens tokens)
{
    keep(tokens);
}

std::optional<CredentialSaveResult> MemoryAuthService::lastCredentialSave() const
{
    return saveLog_->last();
}

QCoro::Task<PasskeyLoginChallenge> MemoryAuthService::passkeyLoginStart()
{
    co_return PasskeyLoginChallenge{passkeyChallenge(), relyingPartyIdentifier_, QList<PasskeyLoginChallenge::AllowedCredential>{},
                                    preferred, passkeyTimeout};
}

// The answer is not tied to a challenge handed out before, so this works without
// passkeyLoginStart(). An empty credential id or signature is enough for the 401.
QCoro::Task<VornTokens> MemoryAuthService::passkeyLoginFinish(PasskeyAssertionPayload payload)
{
    if (payload.credentialId.isEmpty() || payload.signature.isEmpty())
        throw VornError::rejected(401, QStringLiteral("invalid_assertion"));
    co_return issueTokens();
}

// The user id is sent as base64url of its UTF-8 bytes. A profile without a username is shown by
// its email instead.
QCoro::Task<PasskeyRegistrationChallenge> MemoryAuthService::passkeyRegisterStart()
{
    requireSignIn();
    const UserProfile profile = state_->profile();
    co_return PasskeyRegistrationChallenge{passkeyChallenge(),
                                           relyingPartyIdentifier_,
                                           Base64URL::encode(profile.userId.toUtf8()),
                                           profile.username.value_or(profile.email),
                                           profile.displayName,
                                           QList<PasskeyLoginChallenge::AllowedCredential>{},
                                           preferred,
                                           passkeyTimeout};
}

QCoro::Task<> MemoryAuthService::passkeyRegisterFinish(PasskeyAttestationPayload payload, std::optional<QString> nickname)
{
    requireSignIn();
    if (payload.credentialId.isEmpty() || payload.attestationObject.isEmpty())
        throw VornError::rejected(400, QStringLiteral("invalid_attestation"));
    // A passkey without a nickname is stored as an empty string, so the list still grows by one
    // for each enrolment.
    state_->transact([&](MemoryState::Turn &turn) { turn.fields.enrolledPasskeys.append(nickname.value_or(QString())); });
    co_return;
}

QCoro::Task<TOTPEnrollment> MemoryAuthService::totpEnrollStart()
{
    requireSignIn();
    // Email and secret are read in one turn, so both belong to the same moment of the state. The
    // issuer then appears twice in the address, before the email and as its own parameter.
    const auto [email, secret] = state_->transact([](MemoryState::Turn &turn) {
        return std::make_pair(turn.fields.seed.profile.email, turn.fields.seed.totpEnrollmentSecret);
    });
    co_return TOTPEnrollment{secret, QStringLiteral("otpauth://totp/") + totpIssuer + u':' + email + QStringLiteral("?secret=")
                                         + secret + QStringLiteral("&issuer=") + totpIssuer};
}

// Checks against the same seed code as verifyTOTP(); success records nothing.
QCoro::Task<> MemoryAuthService::totpEnrollVerify(QString code)
{
    requireSignIn();
    const QString expected = state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.totpCode; });
    if (code != expected)
        throw VornError::rejected(401, QStringLiteral("invalid_code"));
    co_return;
}

// The stored flag alone decides whether consent is needed. Both version fields carry the same
// constant, so comparing them tells a caller nothing.
QCoro::Task<ConsentStatus> MemoryAuthService::consentStatus()
{
    requireSignIn();
    const bool needs = state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.needsReconsent; });
    co_return ConsentStatus{needs, termsVersion, termsVersion};
}

QCoro::Task<> MemoryAuthService::acceptConsent()
{
    requireSignIn();
    state_->transact([](MemoryState::Turn &turn) { turn.fields.seed.needsReconsent = false; });
    co_return;
}

// Leaves the flag and the tokens alone: the user stays signed in and consentStatus() answers as
// before.
QCoro::Task<> MemoryAuthService::declineConsent()
{
    requireSignIn();
    co_return;
}

} // namespace VornAPIKit
