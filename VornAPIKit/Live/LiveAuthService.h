#pragma once

#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/StylesService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Sign-in and the session's credentials over HTTP. Everything that outlives a call lives in the
// client: the credential store, the save log, the transport's cookies and the last door. Sign-in
// requests go out without the stored token and are never retried; the others take the client's
// signed path with its one shared refresh.
class LiveAuthService final : public AuthService {
public:
    explicit LiveAuthService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<LoginOutcome> login(QString email, QString password) override;
    QCoro::Task<VornTokens> register_(QString email, QString password, QString username, QString displayName) override;
    QCoro::Task<VornTokens> verifyTOTP(QString mfaToken, QString code) override;
    QCoro::Task<> requestPasswordReset(QString email) override;
    QCoro::Task<UsernameAvailability> usernameAvailable(QString username) override;
    QCoro::Task<UserProfile> me() override;
    QCoro::Task<QList<Workspace>> workspaces() override;
    QCoro::Task<SwitchedWorkspace> switchWorkspace(QString id) override;
    QCoro::Task<> renameWorkspace(QString id, QString name) override;
    // Local only: the stored tokens, the save log's last result and every cookie go.
    void signOut() override;
    bool hasStoredSession() const override;
    std::optional<VornTokens> storedTokens() const override;
    QCoro::Task<VornTokens> refresh() override;
    void adoptTokens(VornTokens tokens) override;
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

    std::shared_ptr<VornHTTPClient> client;
};

// The style registry over HTTP.
class LiveStylesService final : public StylesService {
public:
    static inline const QString path = QStringLiteral("/api/styles");

    explicit LiveStylesService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<StyleRegistry> list() override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
