/*
 * Holds the input checks for account changes and the refusals given where an account operation is
 * not offered. The checks throw a VornError directly, so they must run before the work they guard.
 * The base class supplies refusals for the docs settings, Vorny and deletion calls, which lets an
 * implementation leave those out; UnavailableAccountService answers with notFound() in the methods
 * it overrides.
 */
#include "VornAPIKit/Services/AccountService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

namespace {
// Marked noreturn because it always throws; a check that gets past its call has accepted the
// input.
[[noreturn]] void refuseAccountInput(const char *code) { throw VornError::rejected(400, QString::fromLatin1(code)); }
} // namespace

void AccountService::checkTheme(const QString &preference)
{
    if (!ThemePreference::isValid(preference))
        refuseAccountInput("invalid_preference");
}

void AccountService::checkLocation(const QString &location)
{
    if (!DocsSettings::isValidLocation(location))
        refuseAccountInput("invalid_location");
}

void AccountService::checkPassword(const QString &password)
{
    // Only empty text is refused and nothing is trimmed, so a single space passes.
    if (password.isEmpty())
        refuseAccountInput("password_required");
}

void AccountService::checkVornyPatch(const VornySettingsPatch &patch)
{
    // Look and voice are tested only when present, and the first failure ends the check: a patch
    // with both invalid reports "invalid_look".
    if (patch.look && !patch.look->isValid())
        refuseAccountInput("invalid_look");
    if (patch.voice && !VornySettings::isValidVoice(*patch.voice))
        refuseAccountInput("invalid_voice");
    if (patch.isEmpty())
        refuseAccountInput("empty_patch");
}

QCoro::Task<DocsSettings> AccountService::docsSettings()
{
    return refuse<DocsSettings>(unavailable(QStringLiteral("docs_settings_unavailable")));
}

QCoro::Task<DocsSettings> AccountService::setDocsNewLocation(QString)
{
    return refuse<DocsSettings>(unavailable(QStringLiteral("docs_settings_unavailable")));
}

QCoro::Task<> AccountService::deleteAccount(QString)
{
    return refuse<void>(unavailable(QStringLiteral("account_delete_unavailable")));
}

QCoro::Task<std::optional<VornySettings>> AccountService::vorny()
{
    // A refusal is not the same as an empty optional, which would be a successful answer without
    // settings.
    return refuse<std::optional<VornySettings>>(unavailable(QStringLiteral("vorny_unavailable")));
}

QCoro::Task<VornySettings> AccountService::setVorny(VornySettingsPatch)
{
    return refuse<VornySettings>(unavailable(QStringLiteral("vorny_unavailable")));
}

QCoro::Task<AccountProfile> UnavailableAccountService::profile()
{
    return refuse<AccountProfile>(notFound());
}

QCoro::Task<ThemePreference> UnavailableAccountService::themePreference()
{
    return refuse<ThemePreference>(notFound());
}

QCoro::Task<> UnavailableAccountService::setTheme(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableAccountService::updateProfile(std::optional<QString>, std::optional<QString>)
{
    return refuse<void>(notFound());
}

QCoro::Task<QList<SupportRequest>> UnavailableAccountService::submitSupport(QString, QString, QString)
{
    return refuse<QList<SupportRequest>>(notFound());
}

QCoro::Task<DocsSettings> UnavailableAccountService::docsSettings()
{
    // Replaces the base refusal, so callers see not found here instead of
    // "docs_settings_unavailable".
    return refuse<DocsSettings>(notFound());
}

QCoro::Task<DocsSettings> UnavailableAccountService::setDocsNewLocation(QString)
{
    return refuse<DocsSettings>(notFound());
}

QCoro::Task<std::optional<VornySettings>> UnavailableAccountService::vorny()
{
    return refuse<std::optional<VornySettings>>(notFound());
}

QCoro::Task<VornySettings> UnavailableAccountService::setVorny(VornySettingsPatch)
{
    return refuse<VornySettings>(notFound());
}

} // namespace VornAPIKit
