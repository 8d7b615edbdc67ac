/*
 * Supplies the defaults that an auth service inherits and a service that does no work at all. Each
 * of its calls that returns a task hands back what refuse builds from notFound(), typed by the
 * result that call promises. The plain calls have no task to carry a refusal, so they answer as an
 * empty session would or do nothing. No state is kept, so calls may come in any order and none
 * affects another.
 */
#include "VornAPIKit/Services/AuthService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornTokens.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

// Defined here because the body needs the complete CredentialSaveResult for its std::optional, and
// the header only forward declares it.
std::optional<CredentialSaveResult> AuthService::lastCredentialSave() const { return std::nullopt; }

// Null means there is no jar, so callers must test the pointer before using it.
QNetworkCookieJar *AuthService::authCookieJar() const { return nullptr; }

// Not a coroutine: without co_await or co_return the body simply returns the task from refuse, and
// the unnamed arguments are dropped unread.
QCoro::Task<LoginOutcome> UnavailableAuthService::login(QString, QString)
{
    return refuse<LoginOutcome>(notFound());
}

QCoro::Task<VornTokens> UnavailableAuthService::register_(QString, QString, QString, QString)
{
    return refuse<VornTokens>(notFound());
}

QCoro::Task<VornTokens> UnavailableAuthService::verifyTOTP(QString, QString)
{
    return refuse<VornTokens>(notFound());
}

// QCoro::Task<> is a task of void, hence refuse<void> where there is no result to name.
QCoro::Task<> UnavailableAuthService::requestPasswordReset(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<UsernameAvailability> UnavailableAuthService::usernameAvailable(QString)
{
    return refuse<UsernameAvailability>(notFound());
}

QCoro::Task<UserProfile> UnavailableAuthService::me()
{
    return refuse<UserProfile>(notFound());
}

QCoro::Task<QList<Workspace>> UnavailableAuthService::workspaces()
{
    return refuse<QList<Workspace>>(notFound());
}

QCoro::Task<SwitchedWorkspace> UnavailableAuthService::switchWorkspace(QString)
{
    return refuse<SwitchedWorkspace>(notFound());
}

QCoro::Task<> UnavailableAuthService::renameWorkspace(QString, QString)
{
    return refuse<void>(notFound());
}

// Returns normally instead of refusing, so a caller can sign out here without handling an error.
void UnavailableAuthService::signOut()
{
}

bool UnavailableAuthService::hasStoredSession() const
{
    return false;
}

// Must agree with hasStoredSession(): false there goes with no tokens here.
std::optional<VornTokens> UnavailableAuthService::storedTokens() const
{
    return std::nullopt;
}

QCoro::Task<VornTokens> UnavailableAuthService::refresh()
{
    return refuse<VornTokens>(notFound());
}

// The tokens are discarded: after this call storedTokens() is still empty.
void UnavailableAuthService::adoptTokens(VornTokens)
{
}

std::optional<CredentialSaveResult> UnavailableAuthService::lastCredentialSave() const
{
    // Empty braces give an optional without a value, not one holding a default-built result.
    return {};
}

QNetworkCookieJar *UnavailableAuthService::authCookieJar() const
{
    return {};
}

QCoro::Task<PasskeyLoginChallenge> UnavailableAuthService::passkeyLoginStart()
{
    return refuse<PasskeyLoginChallenge>(notFound());
}

QCoro::Task<VornTokens> UnavailableAuthService::passkeyLoginFinish(PasskeyAssertionPayload)
{
    return refuse<VornTokens>(notFound());
}

QCoro::Task<PasskeyRegistrationChallenge> UnavailableAuthService::passkeyRegisterStart()
{
    return refuse<PasskeyRegistrationChallenge>(notFound());
}

QCoro::Task<> UnavailableAuthService::passkeyRegisterFinish(PasskeyAttestationPayload, std::optional<QString>)
{
    return refuse<void>(notFound());
}

QCoro::Task<TOTPEnrollment> UnavailableAuthService::totpEnrollStart()
{
    return refuse<TOTPEnrollment>(notFound());
}

QCoro::Task<> UnavailableAuthService::totpEnrollVerify(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<ConsentStatus> UnavailableAuthService::consentStatus()
{
    return refuse<ConsentStatus>(notFound());
}

QCoro::Task<> UnavailableAuthService::acceptConsent()
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableAuthService::declineConsent()
{
    return refuse<void>(notFound());
}

} // namespace VornAPIKit
