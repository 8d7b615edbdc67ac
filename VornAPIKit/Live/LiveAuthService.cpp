/*
 * Signs a user in and out, manages the account's second factors, workspaces and consent, and reads
 * the style list. Requests made before a sign-in go through openRequest, without the stored token,
 * and those on an account go through signedRequest. Flows that end in a session use keptTokens, or
 * login's own save, to put the tokens in the client's credential store, from which later calls
 * draw. signOut empties that store along with the save log and the cookies.
 */
#include "VornAPIKit/Live/LiveAuthService.h"

#include "VornAPIKit/Core/SessionCookieJar.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/ResourcePath.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/WireRecord.h"


namespace VornAPIKit {

namespace {

const QString POST = QStringLiteral("POST");
const QString GET = QStringLiteral("GET");

using Body = std::optional<nlohmann::ordered_json>;

// The answer of a reset request: an object whose "sent", when there, is a flag nobody reads.
struct ResetSent {
    static ResetSent decode(const JSONDecoder &decoder)
    {
        WireReader(decoder).optionalFlag("sent");
        return {};
    }
};

// A sign-in request: no stored token, no refresh, no retry; its body holds a secret.
template<typename T>
QCoro::Task<T> openRequest(std::shared_ptr<VornHTTPClient> client, QString path, Body body, QueryPairs query = {},
                           QString method = POST)
{
    // The false leaves out the stored token and the true marks the body as secret, which makes the
    // client refuse plain http except to loopback.
    T answer = co_await client->sendWire<T>(std::move(method), std::move(path), std::move(query), std::move(body),
                                            false, true);
    co_return answer;
}

// The counterpart of openRequest for calls on an account: the closing true asks the client to sign
// with the stored token, so a session must exist first.
template<typename T>
QCoro::Task<T> signedRequest(std::shared_ptr<VornHTTPClient> client, QString method, QString path, Body body = {})
{
    T answer = co_await client->sendWire<T>(std::move(method), std::move(path), {}, std::move(body), true);
    co_return answer;
}

// Shared end of registration, code verification and passkey sign-in. A failed request throws at
// the wait, before the save, so the tokens already stored stay as they were.
QCoro::Task<VornTokens> keptTokens(std::shared_ptr<VornHTTPClient> client, QString path, Body body)
{
    auto request = openRequest<VornTokens>(client, std::move(path), std::move(body));
    VornTokens tokens = co_await request;
    // A failed save does not fail the sign-in: the save log shows it to the session.
    client->saveCredentials(tokens);
    co_return tokens;
}

} // namespace

QCoro::Task<LoginOutcome> LiveAuthService::login(QString email, QString password)
{
    auto client = this->client;
    auto request = openRequest<LoginOutcome>(client, QStringLiteral("/api/auth/login-simple"),
                                             WireWriter().text("email", email).text("password", password).done());
    LoginOutcome outcome = co_await request;
    // The pointer looks into outcome, which therefore has to stay a named local. An outcome
    // without tokens is returned with nothing saved; a sign-in that needs a code is then finished
    // by verifyTOTP, which saves its own.
    if (const VornTokens *tokens = outcome.tokens())
        client->saveCredentials(*tokens);
    co_return outcome;
}

// Registration also signs in, as the tokens it returns are saved by keptTokens. The accept_terms
// flag is true whatever the arguments, so the user's acceptance has to be obtained before this
// call.
QCoro::Task<VornTokens> LiveAuthService::register_(QString email, QString password, QString username,
                                                    QString displayName)
{
    WireWriter body;
    body.text("email", email)
        .text("password", password)
        .text("username", username)
        .flag("accept_terms", true)
        .text("surface", QStringLiteral("macos"));
    // A blank display name is left out and others are trimmed: "  Ada " is sent as "Ada". Email,
    // password and username go as given.
    if (const QString name = displayName.trimmed(); !name.isEmpty())
        body.text("display_name", name);
    return keptTokens(client, QStringLiteral("/api/auth/register-simple"), body.done());
}

QCoro::Task<VornTokens> LiveAuthService::verifyTOTP(QString mfaToken, QString code)
{
    return keptTokens(client, QStringLiteral("/api/auth/totp/verify"),
                      TOTPVerifyRequest{std::move(mfaToken), std::move(code)}.toWire());
}

// The answer carries nothing for the caller; waiting for it serves to let a failure through.
QCoro::Task<> LiveAuthService::requestPasswordReset(QString email)
{
    auto client = this->client;
    auto request = openRequest<ResetSent>(client, QStringLiteral("/api/auth/reset-request"),
                                          WireWriter().text("email", email).done());
    co_await request;
}

// Asked before an account exists, hence an open request. The name travels in the query of a GET,
// with no body.
QCoro::Task<UsernameAvailability> LiveAuthService::usernameAvailable(QString username)
{
    return openRequest<UsernameAvailability>(client, QStringLiteral("/api/auth/username-available"), std::nullopt,
                                             {{QStringLiteral("username"), username}}, GET);
}

QCoro::Task<UserProfile> LiveAuthService::me() { return signedRequest<UserProfile>(client, GET, QStringLiteral("/api/me")); }

QCoro::Task<QList<Workspace>> LiveAuthService::workspaces()
{
    auto client = this->client;
    auto request = signedRequest<WorkspacesEnvelope>(client, GET, QStringLiteral("/api/me/workspaces"));
    WorkspacesEnvelope envelope = co_await request;
    co_return envelope.workspaces;
}

// Hands the answer back as it came; this method stores nothing from it.
QCoro::Task<SwitchedWorkspace> LiveAuthService::switchWorkspace(QString id)
{
    return signedRequest<SwitchedWorkspace>(client, POST, QStringLiteral("/api/me/workspace"),
                                            WireWriter().text("id", id).done());
}

// The id is encoded into the path as one segment, while the name goes into the body untrimmed.
QCoro::Task<> LiveAuthService::renameWorkspace(QString id, QString name)
{
    auto client = this->client;
    auto request = signedRequest<EmptyResponse>(client, QStringLiteral("PATCH"),
                                                resourcePath(QStringLiteral("/api/workspaces/"), id, QString()),
                                                WireWriter().text("name", name).done());
    co_await request;
}

// Works locally and at once: no request is sent, so it also succeeds offline. The save log is
// reset with the store, so lastCredentialSave does not go on reporting a save of the session just
// ended.
void LiveAuthService::signOut()
{
    client->credentials()->clear();
    client->credentialSaveLog().reset();
    // The client may have no cookie jar. Where there is one, the deletion is aimed at the API's
    // base URL.
    if (QNetworkCookieJar *jar = client->authCookieJar())
        deleteAllCookies(*jar, client->environment().apiBaseURL);
}

// Tells only that the store holds tokens, not that the server would still accept them.
bool LiveAuthService::hasStoredSession() const { return client->credentials()->load().has_value(); }

std::optional<VornTokens> LiveAuthService::storedTokens() const { return client->credentials()->load(); }

// With nothing stored it throws unauthorized before sending anything; otherwise the stored refresh
// token is exchanged through the client.
QCoro::Task<VornTokens> LiveAuthService::refresh()
{
    auto client = this->client;
    const std::optional<VornTokens> stored = client->credentials()->load();
    if (!stored)
        throw VornError::unauthorized();
    auto refreshing = client->refreshTokens(stored->refreshToken);
    VornTokens tokens = co_await refreshing;
    co_return tokens;
}

// Takes over tokens obtained elsewhere. No result is returned; how the save went can be read from
// lastCredentialSave.
void LiveAuthService::adoptTokens(VornTokens tokens) { client->saveCredentials(tokens); }

std::optional<CredentialSaveResult> LiveAuthService::lastCredentialSave() const { return client->credentialSaveLog().last(); }

QNetworkCookieJar *LiveAuthService::authCookieJar() const { return client->authCookieJar(); }

// First half of a passkey sign-in: fetches the challenge without a token or a body. The assertion
// made for it goes to passkeyLoginFinish, which saves the tokens.
QCoro::Task<PasskeyLoginChallenge> LiveAuthService::passkeyLoginStart()
{
    return openRequest<PasskeyLoginChallenge>(client, QStringLiteral("/api/auth/passkey/login/start"), std::nullopt);
}

QCoro::Task<VornTokens> LiveAuthService::passkeyLoginFinish(PasskeyAssertionPayload payload)
{
    return keptTokens(client, QStringLiteral("/api/auth/passkey/login/finish"), payload.toWire());
}

// Unlike passkeyLoginStart this is signed, since the new passkey is added to the account already
// signed in.
QCoro::Task<PasskeyRegistrationChallenge> LiveAuthService::passkeyRegisterStart()
{
    return signedRequest<PasskeyRegistrationChallenge>(client, POST, QStringLiteral("/api/auth/passkey/register/start"));
}

QCoro::Task<> LiveAuthService::passkeyRegisterFinish(PasskeyAttestationPayload payload, std::optional<QString> nickname)
{
    auto client = this->client;
    auto request = signedRequest<EmptyResponse>(client, POST, QStringLiteral("/api/auth/passkey/register/finish"),
                                                PasskeyRegisterFinishBody(std::move(payload), std::move(nickname)).toWire());
    co_await request;
}

// Begins the enrolment for the signed-in account; totpEnrollVerify then sends a code to complete
// it. Neither step changes the stored tokens here.
QCoro::Task<TOTPEnrollment> LiveAuthService::totpEnrollStart()
{
    return signedRequest<TOTPEnrollment>(client, POST, QStringLiteral("/api/auth/totp/enroll/start"));
}

QCoro::Task<> LiveAuthService::totpEnrollVerify(QString code)
{
    auto client = this->client;
    auto request = signedRequest<EmptyResponse>(client, POST, QStringLiteral("/api/auth/totp/enroll/verify"),
                                                TOTPEnrollVerifyRequest{std::move(code)}.toWire());
    co_await request;
}

QCoro::Task<ConsentStatus> LiveAuthService::consentStatus()
{
    return signedRequest<ConsentStatus>(client, GET, QStringLiteral("/api/account/consent"));
}

// Accepting and declining are told apart by the path alone, as neither request has a body.
QCoro::Task<> LiveAuthService::acceptConsent()
{
    auto client = this->client;
    auto request = signedRequest<EmptyResponse>(client, POST, QStringLiteral("/api/account/consent/accept"));
    co_await request;
}

QCoro::Task<> LiveAuthService::declineConsent()
{
    auto client = this->client;
    auto request = signedRequest<EmptyResponse>(client, POST, QStringLiteral("/api/account/consent/decline"));
    co_await request;
}

// Belongs to a separate service that needs no sign-in helper: it reads the registry with a plain
// client get from its own path.
QCoro::Task<StyleRegistry> LiveStylesService::list()
{
    auto client = this->client;
    auto request = client->get<StyleRegistry>(path);
    StyleRegistry registry = co_await request;
    co_return registry;
}

} // namespace VornAPIKit
