/*
 * Sets the contract for signing in, managing the session, passkeys, TOTP and consent, with one
 * implementation that refuses. Operations that may have to wait return a QCoro::Task, while
 * questions about the stored session are answered at once. Passkey sign-in, passkey registration
 * and TOTP enrolment are each split in two: a start call yields the data to work with, and a
 * second call takes the answer to it.
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Declared outside the namespace because it is Qt's global class; inside, the name would stand for
// a different type.
class QNetworkCookieJar;

namespace VornAPIKit {

// Forward declarations are enough to declare these signatures and keep the model headers out of
// this one. Code that implements the calls, or passes or awaits these types, must include their
// full definitions.
struct ConsentStatus;
struct CredentialSaveResult;
struct LoginOutcome;
struct PasskeyAssertionPayload;
struct PasskeyAttestationPayload;
struct PasskeyLoginChallenge;
struct PasskeyRegistrationChallenge;
struct SwitchedWorkspace;
struct TOTPEnrollment;
struct UserProfile;
struct UsernameAvailability;
struct VornTokens;
struct Workspace;

// Sign-in, the session and its credentials.
class AuthService {
public:
    virtual ~AuthService() = default;

    // Arguments come by value so that a coroutine implementation owns them in its frame; a
    // reference could dangle once the call has suspended.
    virtual QCoro::Task<LoginOutcome> login(QString email, QString password) = 0;
    // The trailing underscore is needed because register is a reserved word in C++. All four
    // arguments are QStrings, so a swapped pair still compiles: keep the order email, password,
    // username, displayName.
    virtual QCoro::Task<VornTokens> register_(QString email, QString password, QString username, QString displayName) = 0;
    virtual QCoro::Task<VornTokens> verifyTOTP(QString mfaToken, QString code) = 0;
    virtual QCoro::Task<> requestPasswordReset(QString email) = 0;
    virtual QCoro::Task<UsernameAvailability> usernameAvailable(QString username) = 0;
    virtual QCoro::Task<UserProfile> me() = 0;
    virtual QCoro::Task<QList<Workspace>> workspaces() = 0;
    virtual QCoro::Task<SwitchedWorkspace> switchWorkspace(QString id) = 0;
    virtual QCoro::Task<> renameWorkspace(QString id, QString name) = 0;
    // Returns void rather than a task, so there is nothing to await.
    virtual void signOut() = 0;
    virtual bool hasStoredSession() const = 0;
    virtual std::optional<VornTokens> storedTokens() const = 0;
    virtual QCoro::Task<VornTokens> refresh() = 0;
    virtual void adoptTokens(VornTokens tokens) = 0;
    // This and authCookieJar() are not pure: an implementation with nothing to report can leave
    // them out and inherit an empty optional and a null pointer.
    virtual std::optional<CredentialSaveResult> lastCredentialSave() const;
    virtual QNetworkCookieJar *authCookieJar() const;
    virtual QCoro::Task<PasskeyLoginChallenge> passkeyLoginStart() = 0;
    virtual QCoro::Task<VornTokens> passkeyLoginFinish(PasskeyAssertionPayload payload) = 0;
    virtual QCoro::Task<PasskeyRegistrationChallenge> passkeyRegisterStart() = 0;
    // A nickname of nullopt means none was given, which stays distinct from an empty string.
    virtual QCoro::Task<> passkeyRegisterFinish(PasskeyAttestationPayload payload, std::optional<QString> nickname) = 0;
    virtual QCoro::Task<TOTPEnrollment> totpEnrollStart() = 0;
    virtual QCoro::Task<> totpEnrollVerify(QString code) = 0;
    virtual QCoro::Task<ConsentStatus> consentStatus() = 0;
    virtual QCoro::Task<> acceptConsent() = 0;
    virtual QCoro::Task<> declineConsent() = 0;
};

// Refuses every operation with status 404.
class UnavailableAuthService final : public AuthService {
public:
    QCoro::Task<LoginOutcome> login(QString email, QString password) override;
    QCoro::Task<VornTokens> register_(QString email, QString password, QString username, QString displayName) override;
    QCoro::Task<VornTokens> verifyTOTP(QString mfaToken, QString code) override;
    QCoro::Task<> requestPasswordReset(QString email) override;
    QCoro::Task<UsernameAvailability> usernameAvailable(QString username) override;
    QCoro::Task<UserProfile> me() override;
    QCoro::Task<QList<Workspace>> workspaces() override;
    QCoro::Task<SwitchedWorkspace> switchWorkspace(QString id) override;
    QCoro::Task<> renameWorkspace(QString id, QString name) override;
    void signOut() override;
    bool hasStoredSession() const override;
    std::optional<VornTokens> storedTokens() const override;
    QCoro::Task<VornTokens> refresh() override;
    void adoptTokens(VornTokens tokens) override;
    // Overridden although the base default is the same, so this class keeps answering with nothing
    // even if that default changes.
    std::optional<CredentialSaveResult> lastCredentialSave() const override;
    QNetworkCookieJar *authCookieJar() const override;
    QCoro::Task<PasskeyLoginChallenge> passkeyLoginStart() override;
    QCoro::Task<VornTokens> passkeyLoginFinish(PasskeyAssertionPayload payload) override;
    QCoro::Task<PasskeyRegistrationChallenge> passkeyRegisterStart() override;
    QCoro::Task<> passkeyRegisterFinish(PasskeyAttestationPayload payload, std::optional<QString> nickname) override;
    QCoro::Task<TOTPEnrollment> totpEnrollStart() override;
    QCoro::Task<> totpEnrollVerify(QString code) override;
    QCoro::Task<ConsentStatus> consentStatus() override;
    QCoro::Task<> acceptConsent() override;
    QCoro::Task<> declineConsent() override;
};

} // namespace VornAPIKit
