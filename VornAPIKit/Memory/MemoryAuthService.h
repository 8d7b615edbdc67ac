#pragma once

#include "VornAPIKit/Services/AuthService.h"

#include <memory>

namespace VornAPIKit {

class CredentialSaveLog;
class CredentialStore;
class MemoryState;

// Sign-in against the in-memory platform's seed. Nothing here is cryptography: passwords and
// codes are compared as text, passkey answers are only checked for their fields, and being signed
// in means the credential store holds tokens. Tokens it mints go to the backend's store, and the
// outcome of each save to its save log, exactly as over HTTP.
class MemoryAuthService final : public AuthService {
public:
    // Every in-memory passkey challenge: "nfzjuh-nwybwuh-mqbpzhyan" as base64url.
    static const QString &passkeyChallenge();
    static inline const QString totpIssuer = QStringLiteral("Harbex");
    static inline const QString termsVersion = QStringLiteral("2026-07-06");
    static constexpr int64_t passkeyTimeout = 60000;

    MemoryAuthService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                      std::shared_ptr<CredentialSaveLog> saveLog, QString relyingPartyIdentifier);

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
    std::optional<CredentialSaveResult> lastCredentialSave() const override;
    QNetworkCookieJar *authCookieJar() const override { return nullptr; }
    QCoro::Task<PasskeyLoginChallenge> passkeyLoginStart() override;
    QCoro::Task<VornTokens> passkeyLoginFinish(PasskeyAssertionPayload payload) override;
    QCoro::Task<PasskeyRegistrationChallenge> passkeyRegisterStart() override;
    QCoro::Task<> passkeyRegisterFinish(PasskeyAttestationPayload payload, std::optional<QString> nickname) override;
    QCoro::Task<TOTPEnrollment> totpEnrollStart() override;
    QCoro::Task<> totpEnrollVerify(QString code) override;
    QCoro::Task<ConsentStatus> consentStatus() override;
    QCoro::Task<> acceptConsent() override;
    QCoro::Task<> declineConsent() override;

private:
    void requireSignIn() const;
    // Mints tokens on the state, saves them and notes the save; answers them even when the save failed.
    VornTokens issueTokens();
    void keep(const VornTokens &tokens);

    std::shared_ptr<MemoryState> state_;
    std::shared_ptr<CredentialStore> credentials_;
    std::shared_ptr<CredentialSaveLog> saveLog_;
    QString relyingPartyIdentifier_;
};

} // namespace VornAPIKit
